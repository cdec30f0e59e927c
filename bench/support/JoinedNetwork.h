#pragma once
// Messages that join n callsigns into one network when networks are built by connectivity:
// a random tree of messages and about as many more between random pairs, about two links a
// callsign. Shared by the benchmarks of large diagrams.

#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "core/model/Records.h"

namespace skein::bench {

inline void AddJoiningMessages(DataSetClass& project, int n) {
  std::mt19937_64 random(static_cast<uint64_t>(n));
  auto message = [&](int to, int from) {
    auto m = std::make_shared<MessageClass>();
    m->toCallsign = "S" + std::to_string(to);
    m->fromCallsign = "S" + std::to_string(from);
    m->frequency = 7102.5;
    m->mode = "USB";
    project.messages.push_back(m);
  };
  for (int i = 1; i < n; ++i) message(static_cast<int>(random() % static_cast<uint64_t>(i)), i);
  for (int e = 0; e < n; ++e) {
    const int a = static_cast<int>(random() % static_cast<uint64_t>(n));
    const int b = static_cast<int>(random() % static_cast<uint64_t>(n));
    if (a != b) message(a, b);
  }
}

}  // namespace skein::bench
