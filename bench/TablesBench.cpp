// The table rebuild on a project of the size users load: 1,000,000 messages among
// 20,000 callsigns, 50,000 soundings and 20,000 lone TOs.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "app/AppState.h"
#include "app/Timestamp.h"
#include "tables/UpdateTables.h"
#include "ui/mainwindow/WindowState.h"

using namespace skein;

namespace {

double ResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

std::shared_ptr<DataSetClass> MakeLargeProject(size_t messages, size_t callsigns, size_t soundings, size_t loneTos) {
  std::mt19937_64 random(20240506);
  auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
  std::vector<std::string> names;
  for (size_t i = 0; i < callsigns; ++i) names.push_back("K" + std::to_string(1000 + i * 7));
  // A few hundred channels, as decoders scan them; some frequencies have a finer fraction.
  std::vector<double> frequencies;
  for (int i = 0; i < 300; ++i) frequencies.push_back(2000.0 + i * 93.5 + (i % 7 == 0 ? 0.04 : 0.0));
  const char* modes[] = {"USB", "LSB", "USB"};

  auto project = MakeNewDataSet();
  double time = TimestampFromParts(2024, 1, 1, 0, 0, 0);
  project->messages.reserve(messages);
  for (size_t i = 0; i < messages; ++i) {
    auto m = std::make_shared<MessageClass>();
    time += static_cast<double>(pick(60));
    m->timestamp = time;
    m->toCallsign = names[pick(callsigns)];
    m->fromCallsign = names[pick(callsigns)];
    m->frequency = frequencies[pick(frequencies.size())];
    m->mode = modes[pick(3)];
    project->messages.push_back(std::move(m));
  }
  for (size_t i = 0; i < soundings; ++i) {
    auto s = std::make_shared<SoundingClass>();
    s->fromCallsign = names[pick(callsigns)];
    s->frequency = frequencies[pick(frequencies.size())];
    s->mode = modes[pick(3)];
    s->count = static_cast<int64_t>(1 + pick(5));
    project->soundings.push_back(std::move(s));
  }
  for (size_t i = 0; i < loneTos; ++i) {
    auto l = std::make_shared<LoneToClass>();
    l->toCallsign = names[pick(callsigns)];
    l->frequency = frequencies[pick(frequencies.size())];
    l->mode = modes[pick(3)];
    l->count = static_cast<int64_t>(1 + pick(5));
    project->loneTos.push_back(std::move(l));
  }
  return project;
}

const std::shared_ptr<DataSetClass>& LargeProject() {
  static const auto project = MakeLargeProject(1000000, 20000, 50000, 20000);
  return project;
}

// The first run into empty tables, with the resident memory that the filled tables and
// the callsign lists add (rss_growth_MB).
void BM_UpdateTablesFirstRun(benchmark::State& state) {
  AppState app;
  std::vector<std::unique_ptr<WindowState>> windows;  // freed after the timing
  for (auto _ : state) {
    state.PauseTiming();
    windows.push_back(std::make_unique<WindowState>(app));
    windows.back()->theDataSet = LargeProject();
    const double before = ResidentMegabytes();
    state.ResumeTiming();
    UpdateTables(*windows.back());
    state.counters["rss_growth_MB"] = ResidentMegabytes() - before;
  }
}
BENCHMARK(BM_UpdateTablesFirstRun)->Unit(benchmark::kMillisecond)->Iterations(1);

// Every iteration replaces the full tables of the one before, as a repeated analysis
// run does.
void BM_UpdateTables(benchmark::State& state) {
  AppState app;
  WindowState window(app);
  window.theDataSet = LargeProject();
  UpdateTables(window);
  for (auto _ : state) {
    UpdateTables(window);
    benchmark::DoNotOptimize(window.ListboxInput.RowCount());
  }
  state.counters["rows"] = static_cast<double>(window.ListboxInput.RowCount());
}
BENCHMARK(BM_UpdateTables)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);

}  // namespace
