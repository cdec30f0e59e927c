// Choosing a network in a project of 1,000,000 messages, 20,000 callsigns and 2,000
// networks (plus one large one): the whole change handler of the network menu.

#include <benchmark/benchmark.h>

#include <random>
#include <unordered_map>

#include "core/maintenance/NetworkMenu.h"
#include "core/model/FrequencyTexts.h"
#include "core/networkview/NetworkView.h"
#include "core/shell/AppState.h"
#include "core/state/WindowState.h"

namespace {

using namespace skein;

constexpr int kNetworks = 2000;
constexpr int kMembers = 10;
constexpr int kMessages = 1000000;
// Each network's messages use 8 of the 400 frequencies, chosen by the formula below.
constexpr int kFrequencies = 400;

struct Project {
  AppState app;
  // state is built from app, which is declared first and so is already constructed.
  WindowState state{app};

  Project() {
    state.theDataSet = MakeNewDataSet();
    // The network view is connected to this state once, before the records are filled.
    ConnectNetworkView(state);
    DataSetClass& project = *state.theDataSet;
    std::mt19937_64 random(7);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<uint64_t>(n)); };
    auto callsign = [](int network, int member) { return "N" + std::to_string(network) + "M" + std::to_string(member); };
    auto frequency = [](int f) { return 2000.0 + 37.5 * f; };
    const char* modes[] = {"USB", "LSB"};

    std::vector<std::unordered_map<std::string, bool>> frequenciesOfNetwork(kNetworks);
    project.messages.reserve(kMessages);
    for (int i = 0; i < kMessages; ++i) {
      // Most traffic stays within a network, on a few frequencies of its own.
      const int n = pick(kNetworks);
      // One message in 20 takes its sender from a random network, so some traffic crosses
      // networks.
      const int other = pick(20) == 0 ? pick(kNetworks) : n;
      // The index is (13n + pick(8)) mod 400. For example, network 5 uses 65 to 72. Network 31
      // wraps to 3 to 10, which overlaps network 0's 0 to 7.
      const int f = (n * 13 + pick(8)) % kFrequencies;
      auto message = std::make_shared<MessageClass>();
      message->toCallsign = callsign(n, pick(kMembers));
      message->fromCallsign = callsign(other, pick(kMembers));
      message->frequency = frequency(f);
      message->mode = modes[pick(2)];
      // The map serves as a set of the frequency texts seen for the receiving network n.
      frequenciesOfNetwork[size_t(n)][FrequencyCellText(message->frequency, message->mode)] = true;
      project.messages.push_back(std::move(message));
    }
    // Each pass adds one sounding and one lone TO, so there are 100,000 of each, on the same
    // frequency range as their network's messages.
    for (int i = 0; i < 100000; ++i) {
      const int n = pick(kNetworks);
      auto sounding = std::make_shared<SoundingClass>();
      sounding->fromCallsign = callsign(n, pick(kMembers));
      sounding->frequency = frequency((n * 13 + pick(8)) % kFrequencies);
      sounding->mode = modes[pick(2)];
      // Counts run from 1 to 5.
      sounding->count = 1 + pick(5);
      project.soundings.push_back(std::move(sounding));
      auto loneTo = std::make_shared<LoneToClass>();
      loneTo->toCallsign = callsign(n, pick(kMembers));
      loneTo->frequency = frequency((n * 13 + pick(8)) % kFrequencies);
      loneTo->mode = modes[pick(2)];
      loneTo->count = 1 + pick(5);
      project.loneTos.push_back(std::move(loneTo));
    }
    for (int n = 0; n < kNetworks; ++n) {
      auto network = std::make_shared<NetworkClass>();
      network->name = "Network " + std::to_string(n);
      network->number = n;
      network->didAutoCenter = true;
      for (int m = 0; m < kMembers; ++m) {
        network->members.push_back(callsign(n, m));
        network->nodes.push_back(std::make_shared<NetworkDiagramNodeClass>());
      }
      // The texts are copied out of the map and then sorted, because unordered_map iteration order
      // is unspecified.
      for (const auto& [text, unused] : frequenciesOfNetwork[size_t(n)]) network->frequencyStrings.push_back(text);
      SortFrequencyStrings(network->frequencyStrings);
      project.networks.push_back(std::move(network));
    }
    // One large network at the end, made of the members of the first 200 networks, with
    // all their frequencies: the table then holds 2,000 rows of many columns.
    auto large = std::make_shared<NetworkClass>();
    large->name = "Large";
    large->number = kNetworks;
    large->didAutoCenter = true;
    std::unordered_map<std::string, bool> largeFrequencies;
    for (int n = 0; n < 200; ++n) {
      const auto& network = *project.networks[size_t(n)];
      large->members.insert(large->members.end(), network.members.begin(), network.members.end());
      for (const auto& text : network.frequencyStrings) largeFrequencies[text] = true;
    }
    // resize fills the node list with 2,000 null shared pointers, one per member.
    large->nodes.resize(large->members.size());
    for (const auto& [text, unused] : largeFrequencies) large->frequencyStrings.push_back(text);
    SortFrequencyStrings(large->frequencyStrings);
    project.networks.push_back(large);

    // Maps each callsign to its position. callsignsInDataSet and the two count vectors grow
    // together, so one index serves all three.
    std::unordered_map<std::string, size_t> indexOf;
    for (const auto& m : project.messages) {
      for (const std::string* c : {&m->toCallsign.str(), &m->fromCallsign.str()}) {
        // try_emplace stores the next position only when the callsign is new. The added flag then
        // grows the parallel vectors.
        auto [it, added] = indexOf.try_emplace(*c, project.callsignsInDataSet.size());
        if (added) {
          project.callsignsInDataSet.push_back(*c);
          project.numberSentToCallsign.push_back(0);
          project.numberSentFromCallsign.push_back(0);
        }
      }
      ++project.numberSentToCallsign[indexOf[m->toCallsign]];
      ++project.numberSentFromCallsign[indexOf[m->fromCallsign]];
    }
    // The popup menu is set only after all 2,001 networks exist.
    SetNetworkPopupMenu(state);
  }
};

Project& TheProject() {
  static Project project;
  return project;
}

// The index is built once; each choice reads only the chosen network's counts.
void BM_ChooseNetwork(benchmark::State& s) {
  Project& p = TheProject();
  // Stepping by 997 modulo 2000 gives 997, 1994, 991, and so on. Because 997 and 2000 share no
  // factor, all indices 0 to 1999 are visited before any repeats, and index 2000 (the large
  // network) is never reached.
  int64_t i = 0;
  for (auto _ : s) {
    i = (i + 997) % kNetworks;
    p.state.PopupMenuNetworks.SetListIndex(i);
  }
  s.counters["matrixRows"] = static_cast<double>(p.state.ListboxNetworkMatrix.RowCount());
}
BENCHMARK(BM_ChooseNetwork)->Unit(benchmark::kMillisecond);

// The first choice after the records changed, which rebuilds the index.
void BM_ChooseNetworkAfterRecordsChanged(benchmark::State& s) {
  Project& p = TheProject();
  int64_t i = 0;
  for (auto _ : s) {
    // The generation is raised before every choice, so each timed choice follows a change of
    // records.
    ++p.state.projectGeneration;
    i = (i + 997) % kNetworks;
    p.state.PopupMenuNetworks.SetListIndex(i);
  }
}
BENCHMARK(BM_ChooseNetworkAfterRecordsChanged)->Unit(benchmark::kMillisecond);

// The large network: its rows and columns are the cost, not the records.
void BM_ChooseLargeNetwork(benchmark::State& s) {
  Project& p = TheProject();
  for (auto _ : s) {
    // Each iteration times two choices: index 0, then index 2000, the large network.
    p.state.PopupMenuNetworks.SetListIndex(0);
    p.state.PopupMenuNetworks.SetListIndex(kNetworks);
  }
  // The row and column counts are read from the matrix after the last choice, which was the large
  // network.
  s.counters["rows"] = static_cast<double>(p.state.ListboxNetworkMatrix.RowCount());
  s.counters["columns"] = static_cast<double>(p.state.ListboxNetworkMatrix.ColumnCount());
}
BENCHMARK(BM_ChooseLargeNetwork)->Unit(benchmark::kMillisecond);

}  // namespace
