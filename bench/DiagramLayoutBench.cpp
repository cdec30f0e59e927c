// One tick of the layout timer (75 steps) on the selected network of 200, 500 and 1,000
// nodes with about two springs per node, as the timer runs it. "FirstTick" is the first
// tick of the process (workers not yet started; run each size in a fresh process with
// --benchmark_filter); "Tick" the median of repetitions;
// "TickOneThread" the steps alone on one thread.

#include <benchmark/benchmark.h>

#include <random>

#include "app/AppState.h"
#include "ui/diagram/DiagramLayout.h"
#include "ui/diagram/ForceLayout.h"
#include "ui/mainwindow/WindowState.h"

namespace {

using namespace skein;

struct Layout {
  AppState app;
  WindowState state{app};

  explicit Layout(int n) {
    state.theDataSet = MakeNewDataSet();
    auto network = std::make_shared<NetworkClass>();
    std::mt19937_64 random(static_cast<uint64_t>(n));
    std::uniform_real_distribution<double> near(1898, 2198);
    for (int i = 0; i < n; ++i) {
      network->members.push_back("N" + std::to_string(i));
      auto node = std::make_shared<NetworkDiagramNodeClass>();
      node->x = near(random);
      node->y = near(random);
      network->nodes.push_back(node);
    }
    for (int e = 0; e < 2 * n; ++e) {
      const auto a = static_cast<int32_t>(random() % static_cast<uint64_t>(n));
      const auto b = static_cast<int32_t>(random() % static_cast<uint64_t>(n));
      if (a == b) continue;
      network->nodes[static_cast<size_t>(a)]->neighbors.push_back(b);
      network->nodes[static_cast<size_t>(b)]->neighbors.push_back(a);
    }
    state.theDataSet->networks.push_back(network);
    state.PopupMenuNetworks.AddRow("Network");
    state.PopupMenuNetworks.SetListIndex(0);
  }
};

void BM_FirstTick(benchmark::State& s) {
  for (auto _ : s) {
    s.PauseTiming();
    Layout layout(static_cast<int>(s.range(0)));
    s.ResumeTiming();
    TimerComputeForces_Action(layout.state);
  }
}

void BM_Tick(benchmark::State& s) {
  Layout layout(static_cast<int>(s.range(0)));
  for (auto _ : s) TimerComputeForces_Action(layout.state);
}

// The same 75 steps on one thread: what the tick costs without the workers.
void BM_TickOneThread(benchmark::State& s) {
  Layout layout(static_cast<int>(s.range(0)));
  const LayoutConstants c = LayoutConstants::FromSliders(50, 100, 150);
  LayoutArrays arrays;
  arrays.Gather(layout.state.theDataSet->networks[0]->nodes);
  for (auto _ : s) {
    for (int step = 0; step < kLayoutStepsPerTick; ++step) LayoutStep(arrays, c, 1);
  }
}

}  // namespace

BENCHMARK(BM_TickOneThread)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_FirstTick)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Tick)->Arg(200)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
