#pragma once
// What the tests of large diagrams share: a network too large for the diagram to draw in
// its paint, and a wait on the event loop for work done beside the window.

#include <QApplication>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "core/model/Records.h"

namespace skein::test {

// `nodes` members spread over the canvas's part of the diagram, each sending to the next
// one message (counts kept sparse, as a network of this size keeps them).
inline std::shared_ptr<NetworkClass> LargeNetwork(int nodes, uint64_t seed, std::string name) {
  auto n = std::make_shared<NetworkClass>();
  n->name = std::move(name);
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> x(1500, 2600), y(1300, 1800);
  for (int i = 0; i < nodes; ++i) {
    n->members.push_back("K" + std::to_string(i));
    auto node = std::make_shared<NetworkDiagramNodeClass>();
    node->x = x(random);
    node->y = y(random);
    n->nodes.push_back(node);
  }
  for (int to = 1; to < nodes; ++to) {
    n->toFromSparse.push_back({to, to - 1, static_cast<uint32_t>(to % 5 + 1)});
    n->nodes[static_cast<size_t>(to)]->neighbors.push_back(to - 1);
    n->nodes[static_cast<size_t>(to - 1)]->neighbors.push_back(to);
  }
  return n;
}

// Runs the event loop until `done` holds, or gives up after a minute.
inline bool EventsUntil(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace skein::test
