#pragma once
// The steps of Add Data one by one on a window's state, each step's seconds as a counter,
// with the memory held and the peak after it: where the time and the memory go.

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>

#include "core/import/LogImporter.h"
#include "core/maintenance/MergeNetworks.h"
#include "core/maintenance/NetworkMenu.h"
#include "core/maintenance/Orphans.h"
#include "core/networks/BuildNetworks.h"
#include "core/networks/BuildNetworksByFrequency.h"
#include "core/shell/AppServices.h"
#include "core/state/WindowState.h"
#include "core/tables/FinalizeTables.h"
#include "core/tables/UpdateTables.h"
#include "support/ProcessMemory.h"

namespace skein::bench {

inline void RunChainSteps(benchmark::State& bench, WindowState& state, const std::string& path) {
  auto step = [&](const char* name, const std::function<void()>& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    bench.counters[name] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Held and peak memory after each step, to see which step leaves or passes through what.
    bench.counters[std::string(name) + "MB"] = StatusMegabytes("VmRSS:");
    bench.counters[std::string(name) + "PeakMB"] = PeakMegabytes();
  };
  step("import", [&] { ImportLogFiles(state.Project(), {path}, state.app.changes); });
  step("update", [&] { UpdateTables(state); });
  if (state.CheckBoxAddFrequencyNets.Value()) {
    step("build", [&] { BuildNetworksByFrequency(state); });
    step("finalize", [&] { FinalizeTables(state); });
    step("orphans", [&] { CheckForOrphanCallsigns(state); });
  } else {
    step("build", [&] { BuildNetworks(state); });
    step("finalize", [&] { FinalizeTables(state); });
    step("orphans", [&] { CheckForOrphanCallsigns(state); });
    const auto before = static_cast<double>(state.theDataSet->networks.size());
    step("combine", [&] { LookForNetworksToCombineAfterFinalizing(state); });
    bench.counters["mergedAway"] = before - static_cast<double>(state.theDataSet->networks.size());
  }
  step("menu", [&] { SetNetworkPopupMenu(state); });
  step("changes", [&] { ShowChangesWindow(state.app); });
  bench.counters["peakMB"] = PeakMegabytes();
}

}  // namespace skein::bench
