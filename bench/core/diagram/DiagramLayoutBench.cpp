// One tick of the layout timer (75 steps) on the selected network of 200, 500 and 1,000
// nodes with about two springs per node, as the timer runs it: up to 512 nodes the tick
// runs its steps itself; above, the background layout runs them, and "Tick" then counts
// the tick that allows them, the wait for them and the tick that hands them over.
// "FirstTick" is the first tick of the process (workers not yet started; run each size in
// a fresh process with --benchmark_filter); "Tick" the median of repetitions;
// "TickOneThread" the steps alone on one thread.
// "TickOnWindow": what a tick of a large network costs the window's thread while the
// worker runs: with no step finished (handOver=0), or handing a finished step over to the
// nodes (handOver=1), which looks for changes made meanwhile first.
// "GatherCounted": the layout's gathering of the springs of a busy by-frequency network
// (7,850 members, about 20 messages from each) just counted: with every list filled by the
// count (filled=1), and with the lists left for their first read, which the gathering then
// pays for (filled=0). The count's own seconds are the "count" counter.

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

#include "core/diagram/DiagramLayout.h"
#include "core/networks/NetworkMatrices.h"
#include "core/shell/AppState.h"
#include "core/state/BackgroundLayout.h"
#include "core/state/ForceLayout.h"
#include "core/state/WindowState.h"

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

// The tick, and for a large network the steps it allowed and the tick that shows them.
void TickAndItsSteps(WindowState& state) {
  TimerComputeForces_Action(state);
  if (!BackgroundLayoutOf(state).Running()) return;
  BackgroundLayoutOf(state).WaitForAllowedSteps();
  TimerComputeForces_Action(state);
}

void BM_FirstTick(benchmark::State& s) {
  for (auto _ : s) {
    s.PauseTiming();
    Layout layout(static_cast<int>(s.range(0)));
    s.ResumeTiming();
    TickAndItsSteps(layout.state);
  }
}

void BM_Tick(benchmark::State& s) {
  Layout layout(static_cast<int>(s.range(0)));
  TimerComputeForces_Action(layout.state);
  for (auto _ : s) {
    BackgroundLayoutOf(layout.state).WaitForAllowedSteps();
    TimerComputeForces_Action(layout.state);
  }
}

// The tick as the timer runs it, but allowing one step, so that a hand-over of a network
// of 200,000 nodes comes within seconds.
void BM_TickOnWindow(benchmark::State& s) {
  Layout layout(static_cast<int>(s.range(0)));
  const bool handOver = s.range(1) != 0;
  const std::shared_ptr<NetworkClass> network = layout.state.theDataSet->networks[0];
  const LayoutConstants c = LayoutConstants::FromSliders(50, 100, 150);
  BackgroundLayout& background = BackgroundLayoutOf(layout.state);
  background.Tick(network, c, 1);
  bool handed = false;
  for (auto _ : s) {
    if (handOver) {
      s.PauseTiming();
      background.WaitForAllowedSteps();
      s.ResumeTiming();
    }
    handed = background.Tick(network, c, 1).has_value() || handed;
  }
  if (handOver && !handed) s.SkipWithError("no step was handed over");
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

struct CountedNetwork {
  NetworkClass network;
  std::vector<std::shared_ptr<MessageClass>> messages;

  CountedNetwork() {
    constexpr int kMembers = 7850;
    std::mt19937_64 random(17);
    for (int i = 0; i < kMembers; ++i) {
      network.members.push_back("N" + std::to_string(i));
      network.nodes.push_back(std::make_shared<NetworkDiagramNodeClass>());
    }
    for (int from = 0; from < kMembers; ++from) {
      for (int m = 0; m < 20; ++m) {
        auto message = std::make_shared<MessageClass>();
        message->fromCallsign = network.members[static_cast<size_t>(from)];
        message->toCallsign = network.members[random() % kMembers];
        messages.push_back(message);
      }
    }
  }
};

void BM_GatherCounted(benchmark::State& s) {
  const bool filled = s.range(0) != 0;
  CountedNetwork counted;
  // A second pointer to every node makes the count fill every list at once.
  const std::vector<std::shared_ptr<NetworkDiagramNodeClass>> held =
      filled ? counted.network.nodes : std::vector<std::shared_ptr<NetworkDiagramNodeClass>>{};
  double countSeconds = 0;
  for (auto _ : s) {
    s.PauseTiming();
    const auto start = std::chrono::steady_clock::now();
    RecountNetworkMatrix(counted.network, counted.messages);
    countSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    s.ResumeTiming();
    LayoutArrays arrays;
    arrays.Gather(counted.network.nodes);
    benchmark::DoNotOptimize(arrays.springTo.data());
  }
  s.counters["count"] = countSeconds / static_cast<double>(s.iterations());
}

}  // namespace

BENCHMARK(BM_GatherCounted)->ArgName("filled")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);
BENCHMARK(BM_TickOneThread)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_FirstTick)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Tick)->Arg(200)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TickOnWindow)
    ->ArgNames({"nodes", "handOver"})
    ->ArgsProduct({{10000, 30000, 200000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
