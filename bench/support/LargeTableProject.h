/*
 * Builds a synthetic project from a fixed-seed generator, so every build with the same sizes gives
 * the same records. Messages, soundings and lone TOs draw their callsigns, frequencies and modes
 * from shared pools. LargeProject builds the full-size project once and returns that same object
 * to every caller.
 */
#pragma once
// A project of the size users load, made alike for the table benchmarks: 1,000,000 messages
// among 20,000 callsigns on a few hundred channels, 50,000 soundings and 20,000 lone TOs.

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/model/Records.h"
#include "core/shell/Timestamp.h"

namespace skein::bench {

inline std::shared_ptr<DataSetClass> MakeLargeProject(size_t messages, size_t callsigns, size_t soundings, size_t loneTos) {
  // The fixed seed makes each run load identical data, so timings from different runs can be
  // compared.
  std::mt19937_64 random(20240506);
  // Gives a value from 0 to n-1 by modulo, so n must be above zero; callsigns therefore cannot be
  // 0.
  auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
  std::vector<std::string> names;
  // Numbers step by 7, so every name is distinct: i=0 gives K1000 and i=1 gives K1007.
  for (size_t i = 0; i < callsigns; ++i) names.push_back("K" + std::to_string(1000 + i * 7));
  // A few hundred channels, as decoders scan them; some frequencies have a finer fraction.
  std::vector<double> frequencies;
  // For example, i=0 gives 2000.04, i=1 gives 2093.5 and i=7 gives 2654.54.
  for (int i = 0; i < 300; ++i) frequencies.push_back(2000.0 + i * 93.5 + (i % 7 == 0 ? 0.04 : 0.0));
  // USB appears twice, so about two draws in three are USB.
  const char* modes[] = {"USB", "LSB", "USB"};

  auto project = MakeNewDataSet();
  double time = TimestampFromParts(2024, 1, 1, 0, 0, 0);
  project->messages.reserve(messages);
  for (size_t i = 0; i < messages; ++i) {
    auto m = std::make_shared<MessageClass>();
    // Each message is 0 to 59 seconds after the one before, so the messages are in non-decreasing
    // time order.
    time += static_cast<double>(pick(60));
    m->timestamp = time;
    // The sender and receiver are drawn independently, so a message can go from a callsign to
    // itself.
    m->toCallsign = names[pick(callsigns)];
    m->fromCallsign = names[pick(callsigns)];
    m->frequency = frequencies[pick(frequencies.size())];
    m->mode = modes[pick(3)];
    project->messages.push_back(std::move(m));
  }
  for (size_t i = 0; i < soundings; ++i) {
    auto s = std::make_shared<SoundingClass>();
    s->fromCallsign = names[pick(callsigns)];
    s->frequency = frequencies[pick(frequencies.size())];
    s->mode = modes[pick(3)];
    // Counts run from 1 to 5.
    s->count = static_cast<int64_t>(1 + pick(5));
    project->soundings.push_back(std::move(s));
  }
  for (size_t i = 0; i < loneTos; ++i) {
    auto l = std::make_shared<LoneToClass>();
    l->toCallsign = names[pick(callsigns)];
    l->frequency = frequencies[pick(frequencies.size())];
    l->mode = modes[pick(3)];
    l->count = static_cast<int64_t>(1 + pick(5));
    project->loneTos.push_back(std::move(l));
  }
  return project;
}

inline const std::shared_ptr<DataSetClass>& LargeProject() {
  // A function-local static is built once, on the first call, and every caller shares it until the
  // program exits.
  static const auto project = MakeLargeProject(1000000, 20000, 50000, 20000);
  return project;
}

}  // namespace skein::bench
