// The "Associated" page on a project of the size users load: 1,000,000 messages among
// 20,000 callsigns, 50,000 soundings and 20,000 lone TOs. The association step with 100
// chosen keys, and "Add All" over 2,000 listed callsigns, with the per-callsign index
// cold (the first press after an analysis run) and warm.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "core/model/FrequencyTexts.h"
#include "core/shell/AppState.h"
#include "core/shell/Timestamp.h"
#include "core/state/WindowState.h"
#include "core/tables/AssociationTable.h"
#include "core/tables/CallsignFrequencies.h"
#include "support/LargeTableProject.h"

using namespace skein;
using skein::bench::LargeProject;

namespace {

// 100 keys spread over the band, both modes.
void ChooseHundredKeys(WindowState& window) {
  for (int i = 0; i < 100; ++i) {
    const double frequency = 2000.0 + (i * 3) * 93.5 + ((i * 3) % 7 == 0 ? 0.04 : 0.0);
    window.ListboxAssociatedFreqs.AddRow({FrequencyKey(frequency, i % 2 ? "LSB" : "USB")});
  }
}

void BM_AssociationStep(benchmark::State& state) {
  AppState app;
  WindowState window(app);
  window.theDataSet = LargeProject();
  ChooseHundredKeys(window);
  for (auto _ : state) {
    window.ListboxAssociatedCallsigns.DeleteAllRows();
    UpdateAssociationTable(window);
    benchmark::DoNotOptimize(window.ListboxAssociatedCallsigns.RowCount());
  }
  state.counters["rows"] = static_cast<double>(window.ListboxAssociatedCallsigns.RowCount());
}
// A minimum no callsign reaches: the counting alone, without the 2,000,000 cells of the
// full table.
void BM_AssociationCountOnly(benchmark::State& state) {
  AppState app;
  WindowState window(app);
  window.theDataSet = LargeProject();
  ChooseHundredKeys(window);
  window.PopupMenuMinNumReqAssociated.AddRow("1000");
  window.PopupMenuMinNumReqAssociated.SelectRowWithValue("1000");
  for (auto _ : state) {
    window.ListboxAssociatedCallsigns.DeleteAllRows();
    UpdateAssociationTable(window);
  }
}
BENCHMARK(BM_AssociationCountOnly)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);
BENCHMARK(BM_AssociationStep)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);

// "Add All" into an empty chosen list with 2,000 callsigns listed. Cold: the project has
// just changed, so the press builds the records' per-callsign index first (in the window
// the analysis run has built it already, for the network view). Warm: it is built.
void AddAll(benchmark::State& state, bool cold) {
  AppState app;
  WindowState window(app);
  window.theDataSet = LargeProject();
  for (int i = 0; i < 2000; ++i) window.ListboxAssociatedCallsigns.AddRow({"K" + std::to_string(1000 + i * 70)});
  if (!cold) PushButton3_Action(window);
  for (auto _ : state) {
    state.PauseTiming();
    window.ListboxAssociatedFreqs.DeleteAllRows();
    if (cold) ++window.projectGeneration;
    state.ResumeTiming();
    PushButton3_Action(window);
  }
  state.counters["chosen"] = static_cast<double>(window.ListboxAssociatedFreqs.RowCount());
}
void BM_AddAllColdIndex(benchmark::State& state) { AddAll(state, true); }
void BM_AddAllWarmIndex(benchmark::State& state) { AddAll(state, false); }
BENCHMARK(BM_AddAllColdIndex)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);
BENCHMARK(BM_AddAllWarmIndex)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);

}  // namespace
