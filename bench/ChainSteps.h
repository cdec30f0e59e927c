#pragma once
// The steps of Add Data one by one on a window's state, each step's seconds as a counter,
// with the memory held and the peak after it: where the time and the memory go.

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>

#include "app/AppServices.h"
#include "import/LogImporter.h"
#include "networks/BuildNetworks.h"
#include "networks/BuildNetworksByFrequency.h"
#include "networks/MergeNetworks.h"
#include "networks/NetworkMenu.h"
#include "networks/Orphans.h"
#include "tables/FinalizeTables.h"
#include "tables/UpdateTables.h"
#include "ui/mainwindow/WindowState.h"
#include "ProcessMemory.h"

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
