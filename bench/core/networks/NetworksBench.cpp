// Network building and table finishing on a large project: 1,000,000 messages among
// 20,000 callsigns in 2,000 groups of ten, each group on two frequencies of a shared pool,
// plus soundings and lone TOs.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <unordered_set>

#include "core/model/FrequencyTexts.h"
#include "core/networks/BuildNetworks.h"
#include "core/networks/BuildNetworksByFrequency.h"
#include "core/shell/AppState.h"
#include "core/shell/Timestamp.h"
#include "core/state/WindowState.h"
#include "core/tables/FinalizeTables.h"

namespace skein {
namespace {

// There are 2,000 groups of ten, giving 20,000 callsigns, and a pool of 500 frequencies.
constexpr int kGroups = 2000;
constexpr int kGroupSize = 10;
constexpr int kMessages = 1000000;
constexpr int kFrequencies = 500;

struct BigProject {
  AppState app;
  // state is built from app, which requires app to be declared first, as it is.
  WindowState state{app};

  // `channels` frequencies shared by every group when above 0 (busy channels: by-frequency
  // networks of thousands of members); otherwise two of a pool of 500 per group.
  explicit BigProject(int channels = 0) {
    state.theDataSet = MakeNewDataSet();
    state.rand = std::make_shared<RandomSource>(7);
    // The dictionary starts as an empty map rather than a null pointer.
    state.removeUnusedNodesDict =
        std::make_shared<std::unordered_map<std::string, std::shared_ptr<NetworkDiagramNodeClass>>>();
    DataSetClass& p = *state.theDataSet;
    std::mt19937_64 rng(12345);
    // Returns a value in [0, n) by taking the generator's output modulo n.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); };
    // For example, group 12, member 3 gives "K12X3".
    auto callsign = [](int group, int member) { return "K" + std::to_string(group) + "X" + std::to_string(member); };
    // Index 0 gives 2000.0 and index 499 gives 20712.5.
    auto frequency = [](int k) { return 2000.0 + 37.5 * k; };
    std::vector<std::array<int, 2>> groupFrequencies(kGroups);
    // Each group draws two indices from the pool. The two may be the same, and groups may share
    // them.
    for (auto& f : groupFrequencies) f = {pick(kFrequencies), pick(kFrequencies)};
    const double t0 = TimestampFromParts(2024, 1, 1, 0, 0, 0);
    p.messages.reserve(kMessages);
    for (int i = 0; i < kMessages; ++i) {
      const int g = pick(kGroups);
      auto m = std::make_shared<MessageClass>();
      m->fromCallsign = callsign(g, pick(kGroupSize));
      m->toCallsign = callsign(g, pick(kGroupSize));
      // With channels above 0, any message may use any of those channels. Otherwise it uses one of
      // its group's two frequencies.
      const int k = channels > 0 ? pick(channels) : groupFrequencies[static_cast<size_t>(g)][static_cast<size_t>(pick(2))];
      m->frequency = frequency(k);
      // The mode follows the index's parity, so each frequency index always carries the same mode.
      m->mode = k % 2 ? "USB" : "LSB";
      // Messages are 2.5 seconds apart, so the log spans 2,500,000 seconds. That matches the range
      // used for the sounding and lone-TO stamps.
      m->timestamp = t0 + i * 2.5;
      p.messages.push_back(std::move(m));
    }
    for (int i = 0; i < 20000; ++i) {
      auto s = std::make_shared<SoundingClass>();
      const int g = pick(kGroups);
      s->fromCallsign = callsign(g, pick(kGroupSize));
      // Soundings always use their group's first frequency with USB, even when the channels
      // argument is given.
      s->frequency = frequency(groupFrequencies[static_cast<size_t>(g)][0]);
      s->mode = "USB";
      for (int j = 0; j < 5; ++j) s->timestamps.push_back(t0 + pick(2500000));
      s->count = 5;
      p.soundings.push_back(std::move(s));
    }
    for (int i = 0; i < 5000; ++i) {
      auto l = std::make_shared<LoneToClass>();
      // Lone TOs take any callsign and any of the 500 frequencies.
      l->toCallsign = callsign(pick(kGroups), pick(kGroupSize));
      l->frequency = frequency(pick(kFrequencies));
      l->mode = "LSB";
      l->timestamps = {t0 + pick(2500000), t0 + pick(2500000)};
      l->count = 2;
      p.loneTos.push_back(std::move(l));
    }
    // What the table rebuild leaves: the callsign list and the message table.
    std::unordered_set<std::string> seen;
    for (const auto& m : p.messages) {
      // Pointers are taken so both callsigns can be visited without copying the strings.
      for (const std::string* c : {&m->toCallsign.str(), &m->fromCallsign.str()})
        if (seen.insert(*c).second) p.callsignsInDataSet.push_back(*c);
    }
    state.ListboxInput.Reserve(kMessages);
    // One row is added per message, in log order, with an empty network cell.
    for (const auto& m : p.messages)
      state.ListboxInput.AddRow({FrequencyCellText(m->frequency, m->mode), StringFromTimestamp(m->timestamp),
                                 m->toCallsign, m->fromCallsign, ""},
                                m);
  }

  // Returns the project to having no networks: an empty list, last number −1, an empty menu and
  // the changes taken. Each build then starts from nothing.
  void ForgetNetworks() {
    state.theDataSet->networks.clear();
    state.theDataSet->lastNetworkNumber = -1;
    state.PopupMenuNetworks.DeleteAllRows();
    app.changes.Take();
  }
};

BigProject& Project() {
  // The project is built once on first use, outside every timed loop, and shared by all the
  // benchmarks except the busy-channel one.
  static BigProject project;
  return project;
}

void BM_BuildNetworks(benchmark::State& s) {
  BigProject& p = Project();
  for (auto _ : s) {
    s.PauseTiming();
    p.ForgetNetworks();
    s.ResumeTiming();
    BuildNetworks(p.state);
  }
  s.counters["networks"] = static_cast<double>(p.state.theDataSet->networks.size());
}

void BM_FinalizeTables(benchmark::State& s) {
  BigProject& p = Project();
  // Networks are built once untimed. Each iteration then finishes the tables over that same set.
  p.ForgetNetworks();
  BuildNetworks(p.state);
  for (auto _ : s) FinalizeTables(p.state);
}

void BM_BuildNetworksAndFinalizeTables(benchmark::State& s) {
  BigProject& p = Project();
  for (auto _ : s) {
    s.PauseTiming();
    // Only the forgetting is paused here. The build and the finishing are timed together.
    p.ForgetNetworks();
    s.ResumeTiming();
    BuildNetworks(p.state);
    FinalizeTables(p.state);
  }
}

void BM_BuildNetworksByFrequency(benchmark::State& s) {
  BigProject& p = Project();
  for (auto _ : s) {
    s.PauseTiming();
    p.ForgetNetworks();
    s.ResumeTiming();
    BuildNetworksByFrequency(p.state);
  }
  s.counters["networks"] = static_cast<double>(p.state.theDataSet->networks.size());
}

// A second run over networks already built: nothing to add, everything to look up.
void BM_BuildNetworksByFrequencyAgain(benchmark::State& s) {
  BigProject& p = Project();
  p.ForgetNetworks();
  BuildNetworksByFrequency(p.state);
  // Networks are not forgotten between iterations, so every run after the setup meets networks
  // already built.
  for (auto _ : s) BuildNetworksByFrequency(p.state);
}

// Four busy channels: networks of 20,000 members, whose counts must stay sparse.
void BM_BuildNetworksByFrequencyBusyChannels(benchmark::State& s) {
  // This separate static project is built on first use with 4 channels. Every message then lies on
  // frequency index 0, 1, 2 or 3, alternating LSB and USB. Soundings and lone TOs still use the
  // 500-frequency pool.
  static BigProject busy(4);
  for (auto _ : s) {
    s.PauseTiming();
    busy.ForgetNetworks();
    s.ResumeTiming();
    BuildNetworksByFrequency(busy.state);
  }
  // Reports the member count of the first network in the list after the last run.
  s.counters["largest"] = static_cast<double>(busy.state.theDataSet->networks.front()->members.size());
}

BENCHMARK(BM_BuildNetworks)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_FinalizeTables)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BuildNetworksAndFinalizeTables)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BuildNetworksByFrequency)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BuildNetworksByFrequencyAgain)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
// Only three repetitions are run for the busy-channel case.
BENCHMARK(BM_BuildNetworksByFrequencyBusyChannels)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace
}  // namespace skein
