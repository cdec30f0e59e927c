// File > Add Data as the user runs it, after the file dialog: one generated log of
// 1,000,000 lines in tab layout (2) (60% messages, 30% soundings, 10% lone TOs, one
// line in twenty repeating a recent one within 30 s) from 20,000 stations in 2,000
// networks of ten, each network on two of 200 frequencies. Reading, the analysis chain
// (by connectivity, and by frequency), the changes window and the network view are all
// in the time; then the same step by step. Then Edit > Update Networks on the imported
// project.
//
// The counter peakMB is the process's peak resident memory so far (VmHWM); run one
// benchmark alone with a filter to read the peak of that import.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/maintenance/RecomputeChains.h"
#include "core/shell/AppState.h"
#include "core/shell/Timestamp.h"
#include "core/state/WindowState.h"
#include "core/window/ControlHandlers.h"
#include "core/window/ProjectCommands.h"
#include "support/ChainSteps.h"
#include "support/ProcessMemory.h"

namespace skein {
using bench::PeakMegabytes;
namespace {

constexpr size_t kLines = 1000000;
constexpr size_t kNetworks = 2000;
constexpr size_t kMembers = 10;
constexpr size_t kFrequencies = 200;

std::string Station(size_t i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "S%05zu", i);
  return buf;
}

double FrequencyOf(size_t i) { return 2000.0 + static_cast<double>(i) * 135.5; }

// Written line by line, so the generator holds no copy of the log.
std::string WriteLog(const std::filesystem::path& path) {
  std::mt19937_64 rng(20240301);
  std::uniform_int_distribution<size_t> network(0, kNetworks - 1);
  std::uniform_int_distribution<size_t> member(0, kMembers - 1);
  std::uniform_int_distribution<int> percent(0, 99);
  std::uniform_int_distribution<int> step(0, 2);
  std::uniform_int_distribution<int> back(1, 20);
  std::ofstream out(path, std::ios::binary);
  out << "Channel\tFrequency\tDate\tTime\tX\tCalls\n";
  std::vector<std::string> recent;  // the last lines, to repeat a few seconds later
  Timestamp t = StringToTimestamp("2024-03-01 00:00:00");
  char freq[32];
  for (size_t i = 0; i < kLines; ++i) {
    t += step(rng);
    const std::string time = StringFromTimestamp(t);
    const std::string when = time.substr(0, 10) + "\t" + time.substr(11);
    std::string calls;
    double frequency = 0;
    if (recent.size() == 32 && percent(rng) < 5) {
      // A repeat: the same station pair and frequency, heard again moments later.
      const std::string& again = recent[recent.size() - static_cast<size_t>(back(rng))];
      out << again.substr(0, again.find('|')) << '\t' << when << "\t27" << again.substr(again.find('|') + 1) << '\n';
      continue;
    }
    const size_t net = network(rng);
    frequency = FrequencyOf((net * 2 + static_cast<size_t>(percent(rng) % 2)) % kFrequencies);
    const std::string from = Station(net * kMembers + member(rng));
    const int kind = percent(rng);
    if (kind < 60) {
      calls = "\tTO " + Station(net * kMembers + member(rng)) + "\tTIS " + from;
    } else if (kind < 90) {
      calls = "\tTIS " + from;
    } else {
      calls = "\tTO " + from;
    }
    std::snprintf(freq, sizeof freq, "3\t%.1f ALE", frequency);
    out << freq << '\t' << when << "\t27" << calls << '\n';
    if (recent.size() == 32) recent.erase(recent.begin());
    recent.push_back(std::string(freq) + "|" + calls);
  }
  return path.string();
}

class GeneratedLog {
 public:
  GeneratedLog() {
    std::string pattern = (std::filesystem::temp_directory_path() / "skeinmap-adddata-XXXXXX").string();
    if (mkdtemp(pattern.data())) dir_ = pattern;
    path_ = WriteLog(dir_ / "generated.txt");
  }
  ~GeneratedLog() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::string& Path() const { return path_; }

 private:
  std::filesystem::path dir_;
  std::string path_;
};

const std::string& LogPath() {
  static GeneratedLog log;
  return log.Path();
}

// A main window's state as it opens, with the handlers the window binds.
struct Session {
  AppState app;
  WindowState state{app};
  Session() {
    BindControlHandlers(state);
    state.theDataSet = MakeNewDataSet();
    state.rand = std::make_shared<RandomSource>(1);
    state.removeUnusedNodesDict =
        std::make_shared<std::unordered_map<std::string, std::shared_ptr<NetworkDiagramNodeClass>>>();
  }
};

void Report(benchmark::State& bench, const WindowState& state) {
  const DataSetClass& p = *state.theDataSet;
  bench.counters["messages"] = static_cast<double>(p.messages.size());
  bench.counters["soundings"] = static_cast<double>(p.soundings.size());
  bench.counters["loneTos"] = static_cast<double>(p.loneTos.size());
  bench.counters["networks"] = static_cast<double>(p.networks.size());
  bench.counters["callsigns"] = static_cast<double>(p.callsignsInDataSet.size());
  bench.counters["peakMB"] = PeakMegabytes();
}

void BM_AddDataCommand(benchmark::State& bench) {
  const std::string& path = LogPath();
  const bool byFrequency = bench.range(0) != 0;
  for (auto _ : bench) {
    bench.PauseTiming();
    auto session = std::make_unique<Session>();
    session->state.CheckBoxAddFrequencyNets.SetValue(byFrequency);
    bench.ResumeTiming();
    AddData(session->state, {path});
    bench.PauseTiming();
    Report(bench, session->state);
    session.reset();
    bench.ResumeTiming();
  }
}
BENCHMARK(BM_AddDataCommand)->ArgName("byFrequency")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same command step by step, with each step's seconds and memory.
void BM_AddDataSteps(benchmark::State& bench) {
  const std::string& path = LogPath();
  for (auto _ : bench) {
    Session session;
    session.state.CheckBoxAddFrequencyNets.SetValue(bench.range(0) != 0);
    bench::RunChainSteps(bench, session.state, path);
  }
}
BENCHMARK(BM_AddDataSteps)->ArgName("byFrequency")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_UpdateNetworksAfterAddData(benchmark::State& bench) {
  Session session;
  session.state.CheckBoxAddFrequencyNets.SetValue(false);
  AddData(session.state, {LogPath()});
  for (auto _ : bench) DoUpdateNetworks(session.state);
  Report(bench, session.state);
}
BENCHMARK(BM_UpdateNetworksAfterAddData)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace skein
