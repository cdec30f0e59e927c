// File > Add Data of the busy-band log (see BusyBandLog.h), networks by frequency, through
// the real window offscreen, against the same command on the window's state alone.
//
// Run each benchmark alone in a fresh process (--benchmark_filter): the first repetition is
// then the first command of a fresh program, and peakMB (VmHWM) the peak of that process.
//  - BM_BusyBandCore: the command with no window, for the core's share.
//  - BM_BusyBandWindow: the command as the user gives it. Counters, in seconds: core (reading
//    and the analysis chain), changesWindow (opening and filling the changes window),
//    sync (the window's views taking up the new tables), events (the pending layout and
//    first paint of both windows), changesPaint (a full render of the changes window),
//    changesScroll1000 (the changes window scrolled from top to bottom, every thousandth page painted), and
//    total (the command and its events, what the user waits for); changesLines counts the
//    lines of the changes log shown.

#include <benchmark/benchmark.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "core/shell/AppState.h"
#include "core/shell/Dialogs.h"
#include "core/state/WindowState.h"
#include "core/window/ControlHandlers.h"
#include "core/window/ProjectCommands.h"
#include "gui/app/App.h"
#include "gui/platform/Command.h"
#include "gui/shell/ChangesWindow.h"
#include "gui/window/Window1.h"
#include "support/BusyBandLog.h"
#include "support/ProcessMemory.h"
#include "support/TempFolder.h"
#include "support/TimedDialogs.h"

namespace skein {
using bench::PeakMegabytes;
using bench::Seconds;
using bench::TimedDialogs;
namespace {

struct Folder : bench::TempFolder {
  Folder() : TempFolder("busyband") { busyband::WriteBusyBandLog(Log()); }
  std::string Log() const { return File("busy-band.txt"); }
};

const Folder& TheFolder() {
  static Folder folder;
  return folder;
}

void BM_BusyBandCore(benchmark::State& bench) {
  const std::string log = TheFolder().Log();
  for (auto _ : bench) {
    bench.PauseTiming();
    auto app = std::make_unique<AppState>();
    auto state = std::make_unique<WindowState>(*app);
    BindControlHandlers(*state);
    state->theDataSet = MakeNewDataSet();
    state->rand = std::make_shared<RandomSource>(1);
    state->removeUnusedNodesDict =
        std::make_shared<std::unordered_map<std::string, std::shared_ptr<NetworkDiagramNodeClass>>>();
    state->CheckBoxAddFrequencyNets.SetValue(true);
    bench.ResumeTiming();
    AddData(*state, {log});
    bench.PauseTiming();
    bench.counters["peakMB"] = PeakMegabytes();
    state.reset();
    app.reset();
    bench.ResumeTiming();
  }
}

void BM_BusyBandWindow(benchmark::State& bench) {
  const Folder& folder = TheFolder();
  for (auto _ : bench) {
    bench.PauseTiming();
    AppState appState;
    auto app = std::make_unique<App>(appState, folder.Data());
    app->Event_Open();
    auto timed = std::make_shared<TimedDialogs>(appState.dialogs);
    appState.dialogs = timed;
    Window1& window = *app->MainWindow();
    window.State().CheckBoxAddFrequencyNets.SetValue(true);
    QApplication::processEvents();
    bench.ResumeTiming();

    const auto start = std::chrono::steady_clock::now();
    double inner = 0;
    RunCommand([&] {
      const auto innerStart = std::chrono::steady_clock::now();
      AddData(window.State(), {folder.Log()});
      inner = Seconds(innerStart);
    });
    const double command = Seconds(start);
    auto phase = std::chrono::steady_clock::now();
    QApplication::processEvents();
    bench.counters["events"] = Seconds(phase);
    bench.counters["total"] = Seconds(start);
    bench.counters["core"] = inner - timed->seconds - timed->countingSeconds;
    bench.counters["changesWindow"] = timed->seconds;
    bench.counters["sync"] = command - inner;
    bench.counters["changesLines"] = timed->lines;
    bench.counters["peakMB"] = PeakMegabytes();

    bench.PauseTiming();
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() != "ChangesWindow" || !w->isVisible()) continue;
      phase = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(w->grab());
      bench.counters["changesPaint"] = Seconds(phase);
      auto* area = w->findChild<QAbstractScrollArea*>("TextArea1");
      if (!area) continue;
      phase = std::chrono::steady_clock::now();
      QScrollBar* bar = area->verticalScrollBar();
      for (int v = bar->minimum(); v <= bar->maximum(); v += std::max(bar->pageStep(), 1) * 1000) {
        bar->setValue(v);
        area->viewport()->repaint();
      }
      bench.counters["changesScroll1000"] = Seconds(phase);
    }
    window.State().theDataSet->dirty = false;  // no save prompt on the way out
    app.reset();
    QApplication::processEvents();
    bench.ResumeTiming();
  }
}

BENCHMARK(BM_BusyBandCore)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);
BENCHMARK(BM_BusyBandWindow)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(2);

}  // namespace
}  // namespace skein
