// Add Data at scale, each case as the user runs it after the file dialog, on the main
// window's state without a display:
//  - BusyBand: 1,000,000 message lines (tab layout 2) between any two of 20,000 stations
//    on any of 200 frequencies, networks by frequency: every station is heard on about 80
//    frequencies, so each frequency network has thousands of members.
//  - ManyCallsigns: 1,000,000 KiwiSDR lines from 200,000 stations in networks of ten
//    (60% messages, 30% soundings, 10% lone TOs), by connectivity; then the project is saved
//    and opened again, and Edit > Update Networks runs on it.
//  - AddToLarge: 1,000 new lines added to a project of 1,000,000 messages among 300 stations.
//
// Run one case alone (--benchmark_filter) in a fresh process: its first repetition is the
// first command of a fresh program, and peakMB (VmHWM) is the peak of that process so far.
// The step-by-step cases also give, after each step, the memory held (<step>MB, VmRSS) and
// the peak so far (<step>PeakMB).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/import/LogImporter.h"
#include "core/maintenance/MergeNetworks.h"
#include "core/maintenance/NetworkMenu.h"
#include "core/maintenance/Orphans.h"
#include "core/maintenance/RecomputeChains.h"
#include "core/networks/BuildNetworks.h"
#include "core/networks/BuildNetworksByFrequency.h"
#include "core/shell/AppServices.h"
#include "core/shell/AppState.h"
#include "core/shell/Timestamp.h"
#include "core/state/WindowState.h"
#include "core/tables/FinalizeTables.h"
#include "core/tables/UpdateTables.h"
#include "core/window/ControlHandlers.h"
#include "core/window/ProjectCommands.h"
#include "support/BusyBandLog.h"
#include "support/ChainSteps.h"
#include "support/ProcessMemory.h"

namespace skein {
using bench::PeakMegabytes;
using bench::StatusMegabytes;
namespace {

// The generated logs and project live in one folder, removed when the program ends.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "skeinmap-scale-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

const std::filesystem::path& TempDir() {
  static TempFolder folder;
  return folder.Path();
}

std::string Station(const char* prefix, size_t i) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%s%06zu", prefix, i);
  return buf;
}

void WriteKiwi(std::ofstream& out, Timestamp t, double frequency, const std::string& to, const std::string& from) {
  char freq[32];
  std::snprintf(freq, sizeof freq, "%.1f", frequency);
  out << '[' << StringFromTimestamp(t) << ' ' << freq << ']';
  if (!from.empty()) out << " [From: " << from << ']';
  if (!to.empty()) out << " [To: " << to << ']';
  out << '\n';
}

std::string BusyBandLog() {
  static const std::string path = [] {
    const std::string file = (TempDir() / "busy-band.txt").string();
    busyband::WriteBusyBandLog(file);
    return file;
  }();
  return path;
}

// Stations in `networks` networks of ten, each network on two of 2,000 frequencies; with
// `messagesOnly` every line is a message, otherwise 60% messages, 30% soundings and 10% lone TOs.
void WriteNetworksOfTen(const std::string& file, size_t lines, uint64_t seed, Timestamp start, size_t networks = 20000,
                        bool messagesOnly = false) {
  std::ofstream out(file, std::ios::binary);
  std::mt19937_64 rng(seed);
  std::uniform_int_distribution<size_t> network(0, networks - 1);
  std::uniform_int_distribution<size_t> member(0, 9);
  std::uniform_int_distribution<int> percent(0, 99);
  std::uniform_int_distribution<int> step(0, 2);
  Timestamp t = start;
  for (size_t i = 0; i < lines; ++i) {
    t += step(rng);
    const size_t net = network(rng);
    const double f = 2000.0 + 7.5 * static_cast<double>((net * 2 + static_cast<size_t>(percent(rng) % 2)) % 2000);
    const std::string from = Station("K", net * 10 + member(rng));
    const int kind = messagesOnly ? 0 : percent(rng);
    if (kind < 60) {
      WriteKiwi(out, t, f, Station("K", net * 10 + member(rng)), from);
    } else if (kind < 90) {
      WriteKiwi(out, t, f, "", from);
    } else {
      WriteKiwi(out, t, f, from, "");
    }
  }
}

std::string ManyCallsignsLog() {
  static const std::string path = [] {
    const std::string file = (TempDir() / "many-callsigns.txt").string();
    WriteNetworksOfTen(file, 1000000, 4242, StringToTimestamp("2024-03-01 00:00:00"));
    return file;
  }();
  return path;
}

// 1,000,000 messages among 300 stations, and 1,000 lines of a later day of the same stations.
std::string LargeProjectLog() {
  static const std::string path = [] {
    const std::string file = (TempDir() / "large.txt").string();
    WriteNetworksOfTen(file, 1000000, 77, StringToTimestamp("2024-03-01 00:00:00"), 30, true);
    return file;
  }();
  return path;
}

std::string SmallLaterLog() {
  static const std::string path = [] {
    const std::string file = (TempDir() / "later.txt").string();
    WriteNetworksOfTen(file, 1000, 99, StringToTimestamp("2024-04-01 00:00:00"), 30);
    return file;
  }();
  return path;
}

struct Session {
  AppState app;
  WindowState state{app};
  explicit Session(bool byFrequency) {
    BindControlHandlers(state);
    state.theDataSet = MakeNewDataSet();
    state.rand = std::make_shared<RandomSource>(1);
    state.removeUnusedNodesDict =
        std::make_shared<std::unordered_map<std::string, std::shared_ptr<NetworkDiagramNodeClass>>>();
    state.CheckBoxAddFrequencyNets.SetValue(byFrequency);
  }
};

void Report(benchmark::State& bench, const WindowState& state) {
  const DataSetClass& p = *state.theDataSet;
  bench.counters["messages"] = static_cast<double>(p.messages.size());
  bench.counters["networks"] = static_cast<double>(p.networks.size());
  bench.counters["callsigns"] = static_cast<double>(p.callsignsInDataSet.size());
  bench.counters["peakMB"] = PeakMegabytes();
}

void AddDataCase(benchmark::State& bench, const std::string& path, bool byFrequency) {
  for (auto _ : bench) {
    bench.PauseTiming();
    auto session = std::make_unique<Session>(byFrequency);
    bench.ResumeTiming();
    AddData(session->state, {path});
    bench.PauseTiming();
    Report(bench, session->state);
    session.reset();
    bench.ResumeTiming();
  }
}

void BM_BusyBandAddData(benchmark::State& bench) {
  const std::string path = BusyBandLog();
  AddDataCase(bench, path, true);
}


void StepsCase(benchmark::State& bench, const std::string& path, bool byFrequency) {
  for (auto _ : bench) {
    Session session(byFrequency);
    bench::RunChainSteps(bench, session.state, path);
  }
}

void BM_BusyBandSteps(benchmark::State& bench) {
  const std::string path = BusyBandLog();
  StepsCase(bench, path, true);
}

void BM_ManyCallsignsSteps(benchmark::State& bench) {
  const std::string path = ManyCallsignsLog();
  StepsCase(bench, path, false);
}

void BM_ManyCallsignsAddData(benchmark::State& bench) {
  const std::string path = ManyCallsignsLog();
  AddDataCase(bench, path, false);
}

// The project of the many-callsigns case, saved once.
std::string ManyCallsignsProject() {
  static const std::string path = [] {
    Session session(false);
    AddData(session.state, {ManyCallsignsLog()});
    const std::string file = (TempDir() / "many-callsigns.prj").string();
    session.state.theDataSet->ourFolderItem = file;
    SaveDataSet(session.state);
    return file;
  }();
  return path;
}

void BM_ManyCallsignsOpen(benchmark::State& bench) {
  const std::string project = ManyCallsignsProject();
  for (auto _ : bench) {
    bench.PauseTiming();
    auto session = std::make_unique<Session>(false);
    bench.ResumeTiming();
    LoadDataSet(session->state, project);
    RunProjectChain(session->state);
    bench.PauseTiming();
    Report(bench, session->state);
    session.reset();
    bench.ResumeTiming();
  }
}

void BM_ManyCallsignsUpdateNetworks(benchmark::State& bench) {
  Session session(false);
  AddData(session.state, {ManyCallsignsLog()});
  for (auto _ : bench) DoUpdateNetworks(session.state);
  Report(bench, session.state);
}

void BM_AddToLargeProject(benchmark::State& bench) {
  Session session(false);
  AddData(session.state, {LargeProjectLog()});
  const std::string later = SmallLaterLog();
  for (auto _ : bench) AddData(session.state, {later});
  Report(bench, session.state);
}

// The import alone of the same 1,000 lines, where the duplicate index shows: it is made
// from the million records for each command.
void BM_ImportToLargeProject(benchmark::State& bench) {
  Session session(false);
  AddData(session.state, {LargeProjectLog()});
  const std::string later = SmallLaterLog();
  for (auto _ : bench) {
    ImportLogFiles(session.state.Project(), {later}, session.state.app.changes);
    ++session.state.projectGeneration;
  }
  Report(bench, session.state);
}

}  // namespace

BENCHMARK(BM_BusyBandAddData)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_BusyBandSteps)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);
BENCHMARK(BM_ManyCallsignsSteps)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);
BENCHMARK(BM_ManyCallsignsAddData)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_ManyCallsignsOpen)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_ManyCallsignsUpdateNetworks)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_AddToLargeProject)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_ImportToLargeProject)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

}  // namespace skein
