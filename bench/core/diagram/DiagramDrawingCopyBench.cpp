// The copy of what a drawing reads, which the window's thread takes for every picture of a
// large network drawn beside it (the diagram's and Copy Image's): 30,000 and 200,000 nodes,
// each with its own allocation as a network build leaves them, two links a node.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "core/diagram/DiagramDrawing.h"
#include "core/model/Records.h"

namespace {

using namespace skein;

NetworkClass Network(int nodes) {
  NetworkClass network;
  std::mt19937_64 random(static_cast<uint64_t>(nodes));
  std::uniform_real_distribution<double> at(0, 4000);
  for (int i = 0; i < nodes; ++i) {
    network.members.push_back("S" + std::to_string(i));
    auto node = std::make_shared<NetworkDiagramNodeClass>();
    node->x = at(random);
    node->y = at(random);
    network.nodes.push_back(std::move(node));
  }
  for (int to = 0; to < nodes; ++to) {
    for (int from : {to - 1, to + 1}) {
      if (from >= 0 && from < nodes) network.toFromSparse.push_back({to, from, 1});
    }
  }
  return network;
}

void BM_DrawingCopy(benchmark::State& s) {
  const NetworkClass network = Network(static_cast<int>(s.range(0)));
  for (auto _ : s) {
    NetworkClass copy = DrawingCopyOf(network);
    benchmark::DoNotOptimize(copy);
    s.PauseTiming();
    copy = NetworkClass();
    s.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(BM_DrawingCopy)->Arg(30000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);
