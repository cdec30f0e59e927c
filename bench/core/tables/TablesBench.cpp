// The table rebuild on a project of the size users load: 1,000,000 messages among
// 20,000 callsigns, 50,000 soundings and 20,000 lone TOs.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "core/shell/AppState.h"
#include "core/shell/Timestamp.h"
#include "core/state/WindowState.h"
#include "core/tables/UpdateTables.h"
#include "support/LargeTableProject.h"
#include "support/ProcessMemory.h"

using namespace skein;
using skein::bench::ResidentMegabytes;
using skein::bench::LargeProject;

namespace {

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
