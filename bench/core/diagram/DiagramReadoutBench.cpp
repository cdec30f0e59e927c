// The diagram's pointer read-out over an edge: a network of 500 nodes with 2,000 drawn
// edges in a project of 1,000,000 messages among 20,000 callsigns. The edge under the
// pointer is the last drawn, so every node and every edge record is tested first.

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <string>

#include "core/diagram/DiagramReadout.h"
#include "core/shell/AppState.h"
#include "core/state/WindowState.h"

namespace {

using namespace skein;

constexpr int kNodes = 500;
constexpr int kEdges = 2000;
constexpr int kMessages = 1000000;
constexpr int kCallsigns = 20000;
constexpr int kColumns = 25;

struct Project {
  AppState app;
  WindowState state{app};
  std::shared_ptr<NetworkClass> network = std::make_shared<NetworkClass>();
  double firstMoveMs = 0;

  Project() {
    state.theDataSet = MakeNewDataSet();
    DataSetClass& project = *state.theDataSet;
    std::mt19937_64 random(13);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<uint64_t>(n)); };
    auto callsign = [](int i) { return "C" + std::to_string(i); };
    const char* modes[] = {"USB", "LSB"};

    project.messages.reserve(kMessages);
    for (int i = 0; i < kMessages; ++i) {
      // A third of the traffic within the network's 500 members, the rest elsewhere.
      const int span = pick(3) == 0 ? kNodes : kCallsigns;
      auto message = std::make_shared<MessageClass>();
      message->toCallsign = callsign(pick(span));
      message->fromCallsign = callsign(pick(span));
      message->frequency = 2000.0 + 37.5 * pick(40);
      message->mode = modes[pick(2)];
      project.messages.push_back(std::move(message));
    }

    // Nodes on a grid 150 apart; the measured edge joins the first two nodes of row 0,
    // every other edge lies below it, out of reach.
    for (int i = 0; i < kNodes; ++i) {
      network->members.push_back(callsign(i));
      auto node = std::make_shared<NetworkDiagramNodeClass>();
      node->x = 100.0 + 150.0 * (i % kColumns);
      node->y = 100.0 + 150.0 * (i / kColumns);
      node->neighbors = {(i + 1) % kNodes};
      network->nodes.push_back(node);
    }
    network->frequencyStrings = {"2000.0 USB", "2037.5 LSB"};
    project.networks.push_back(network);
    state.PopupMenuNetworks.AddRow("Network 1");
    state.PopupMenuNetworks.SetListIndex(0);

    auto record = [&](int to, int from) {
      const auto& a = *network->nodes[size_t(to)];
      const auto& b = *network->nodes[size_t(from)];
      state.lineCoordinates.edges.push_back({{a.x, a.y}, {b.x, b.y}, to, from});
    };
    for (int e = 0; e < kEdges - 1; ++e) record(kColumns + pick(kNodes - kColumns), kColumns + pick(kNodes - kColumns));
    record(0, 1);
    state.lineCoordinates.network = network;
    state.lineCoordinates.project = state.theDataSet;

    // The first read-out after the messages changed builds the pair index.
    const auto start = std::chrono::steady_clock::now();
    Canvas1_MouseMove(state, 175, 102);
    firstMoveMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
};

Project& TheProject() {
  static Project project;
  return project;
}

void BM_ReadoutOverEdge(benchmark::State& bench) {
  Project& p = TheProject();
  for (auto _ : bench) {
    Canvas1_MouseMove(p.state, 175, 102);
    benchmark::DoNotOptimize(p.state.LabelStatus.Text().data());
  }
  if (p.state.LabelStatus.Text().rfind("C0 C1 Frequencies: ", 0) != 0) bench.SkipWithError("not on the edge");
  bench.counters["first_move_ms"] = p.firstMoveMs;
}
BENCHMARK(BM_ReadoutOverEdge)->Unit(benchmark::kMicrosecond);

// Over empty canvas: every node and every edge record is tested, then the network line.
void BM_ReadoutOverNothing(benchmark::State& bench) {
  Project& p = TheProject();
  for (auto _ : bench) {
    Canvas1_MouseMove(p.state, 175, 30);
    benchmark::DoNotOptimize(p.state.LabelStatus.Text().data());
  }
}
BENCHMARK(BM_ReadoutOverNothing)->Unit(benchmark::kMicrosecond);

// The pointer over the edge right after the messages changed: the index of the network's
// pairs is rebuilt.
void BM_ReadoutAfterMessagesChanged(benchmark::State& bench) {
  Project& p = TheProject();
  for (auto _ : bench) {
    ++p.state.projectGeneration;
    Canvas1_MouseMove(p.state, 175, 102);
  }
}
BENCHMARK(BM_ReadoutAfterMessagesChanged)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
