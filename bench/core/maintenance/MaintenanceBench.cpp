// Network maintenance on a large project: 1,000,000 messages among 20,000 callsigns in
// 2,000 networks of 10 members. Half of the networks are joined to a neighbour by one
// message, so a merge pass makes 1,000 merges.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/maintenance/MergeNetworks.h"
#include "core/maintenance/PruneNetworks.h"
#include "core/maintenance/RemoveUnused.h"
#include "core/model/Records.h"
#include "core/platform/Random.h"
#include "core/shell/AppState.h"
#include "core/state/WindowState.h"
#include "core/tables/UpdateTables.h"

namespace skein {
namespace {

// Two thousand networks of ten members give 20,000 distinct callsigns, C0 to C19999.
constexpr int kNetworks = 2000;
constexpr int kMembers = 10;
constexpr int kMessages = 1000000;

// The number is network × 10 + member. For example, (3, 4) gives "C34" and (7, 0) gives "C70".
std::string Callsign(int network, int member) { return "C" + std::to_string(network * kMembers + member); }

std::vector<std::shared_ptr<MessageClass>> MakeMessages() {
  std::vector<std::shared_ptr<MessageClass>> messages;
  messages.reserve(kMessages);
  // This is a xorshift generator with a fixed starting state, so every run builds the same log.
  uint64_t x = 88172645463325252ull;
  auto next = [&x] {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    return x;
  };
  for (int i = 0; i < kMessages; ++i) {
    auto m = std::make_shared<MessageClass>();
    // Each message picks one network and then draws both its members from it. Apart from the joins
    // below, no message crosses networks.
    const int net = static_cast<int>(next() % kNetworks);
    m->fromCallsign = Callsign(net, static_cast<int>(next() % kMembers));
    m->toCallsign = Callsign(net, static_cast<int>(next() % kMembers));
    // Only 50 frequencies exist, 3000 to 7900 in steps of 100, so networks 0, 50, 100 and so on
    // share one.
    m->frequency = 3000 + static_cast<double>(net % 50) * 100;
    m->mode = "USB";
    m->networkNumber = net;
    messages.push_back(std::move(m));
  }
  // The joins: network 2k+1 to network 2k, spread through the log.
  for (int k = 0; k < kNetworks / 2; ++k) {
    // The index is k × (1,000,000 / 1,000) = k × 1000, so messages 0, 1000, …, 999,000 are
    // overwritten. For example, k = 3 makes message 3000 go from C70 to C60, linking member 0 of
    // networks 7 and 6.
    auto& m = messages[static_cast<size_t>(k) * (kMessages / (kNetworks / 2))];
    m->fromCallsign = Callsign(2 * k + 1, 0);
    m->toCallsign = Callsign(2 * k, 0);
  }
  return messages;
}

// Even networks get all ten members, and odd networks get membersOfOddNetworks. With 9, members 0
// to 8 are listed and member 9's callsign is left out. Each member gets one node, keeping members
// and nodes the same length.
std::vector<std::shared_ptr<NetworkClass>> MakeNetworks(int membersOfOddNetworks) {
  std::vector<std::shared_ptr<NetworkClass>> networks;
  for (int n = 0; n < kNetworks; ++n) {
    auto net = std::make_shared<NetworkClass>();
    net->number = n;
    net->name = "Network " + std::to_string(n);
    const int members = n % 2 ? membersOfOddNetworks : kMembers;
    for (int j = 0; j < members; ++j) {
      net->members.push_back(Callsign(n, j));
      net->nodes.push_back(std::make_shared<NetworkDiagramNodeClass>());
    }
    // The string repeats the network's message frequency. For example, network 57 gets " 3700.0
    // USB".
    net->frequencyStrings.push_back(" " + std::to_string(3000 + (n % 50) * 100) + ".0 USB");
    networks.push_back(std::move(net));
  }
  return networks;
}

struct Fixture {
  // The initializer passes app to state. This is sound only because app is declared before state
  // and so is constructed first.
  Fixture() : state(app) {
    state.theDataSet = MakeNewDataSet();
    state.theDataSet->messages = MakeMessages();
    state.theDataSet->lastNetworkNumber = kNetworks - 1;
    // The random source has a fixed seed, so runs repeat.
    state.rand = std::make_shared<RandomSource>(1);
  }
  AppState app;
  WindowState state;
};

// The fixture is built on the first call, before any timed loop. It is then shared by every
// benchmark in this file, so each benchmark resets the networks (and the messages, if it deletes
// them) itself.
Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_LookForNetworksToCombine(benchmark::State& bench) {
  Fixture& f = Shared();
  for (auto _ : bench) {
    bench.PauseTiming();
    f.state.theDataSet->networks = MakeNetworks(kMembers);
    // The app's changes are taken before each timed call, outside the timing.
    f.app.changes.Take();
    bench.ResumeTiming();
    LookForNetworksToCombine(f.state);
  }
  bench.counters["networks left"] = static_cast<double>(f.state.theDataSet->networks.size());
}
BENCHMARK(BM_LookForNetworksToCombine)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5);

void BM_PruneNetworksLessThanMembers(benchmark::State& bench) {
  Fixture& f = Shared();
  // This copies the vector of shared pointers, so pruned messages can be restored before each run.
  // They are restored once more afterwards for the benchmarks that follow.
  const auto all = f.state.theDataSet->messages;
  for (auto _ : bench) {
    bench.PauseTiming();
    f.state.theDataSet->networks = MakeNetworks(kMembers - 1);  // every odd network is small
    f.state.theDataSet->messages = all;
    bench.ResumeTiming();
    // With odd networks at 9 members and a threshold of 10, all 1,000 odd networks fall below it.
    PruneNetworksLessThanMembers(f.state, kMembers);
  }
  bench.counters["messages left"] = static_cast<double>(f.state.theDataSet->messages.size());
  f.state.theDataSet->messages = all;
}
BENCHMARK(BM_PruneNetworksLessThanMembers)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5);

// The whole command: merge, delete, then the recompute with its table rebuild, network
// building and table finishing.
void BM_PruneNetworksLessThan(benchmark::State& bench) {
  Fixture& f = Shared();
  const auto all = f.state.theDataSet->messages;
  for (auto _ : bench) {
    bench.PauseTiming();
    f.state.theDataSet->networks = MakeNetworks(kMembers - 1);
    f.state.theDataSet->messages = all;
    // The tables are rebuilt untimed so the command starts from the state it would meet in the
    // window.
    UpdateTables(f.state);
    f.app.changes.Take();
    bench.ResumeTiming();
    PruneNetworksLessThan(f.state, int64_t{kMembers});
  }
  bench.counters["messages left"] = static_cast<double>(f.state.theDataSet->messages.size());
  f.state.theDataSet->messages = all;
}
// A single iteration per repetition is used because each run covers the whole command, including
// the recompute.
BENCHMARK(BM_PruneNetworksLessThan)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

void BM_RemoveUnusedCallsigns(benchmark::State& bench) {
  Fixture& f = Shared();
  for (auto _ : bench) {
    bench.PauseTiming();
    auto networks = MakeNetworks(kMembers);
    // The added names begin with "Z", for example "ZNetwork 5", while every message callsign
    // begins with "C". A node is added alongside each to keep members and nodes the same length.
    for (auto& net : networks) {  // one member per network that no message names
      net->members.push_back("Z" + net->name);
      net->nodes.push_back(std::make_shared<NetworkDiagramNodeClass>());
    }
    f.state.theDataSet->networks = std::move(networks);
    f.app.changes.Take();
    bench.ResumeTiming();
    // Both removals are timed together, callsigns first and then networks.
    RemoveUnusedCallsigns(f.state);
    RemoveUnusedNetworks(f.state);
  }
}
BENCHMARK(BM_RemoveUnusedCallsigns)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5);

}  // namespace
}  // namespace skein
