// File > Add Data of large generated logs through the real window offscreen, each against
// a 3,000-line log of the same kind taken through the same steps, with the peak memory.
//  - Kiwi: 1,000,000 KiwiSDR lines from 300 stations in networks of ten (see KiwiLog.h),
//    networks by connectivity; KiwiByFrequency the same log by frequency.
//  - BusyBand: 1,000,000 message lines among 20,000 stations on 200 frequencies (see
//    BusyBandLog.h), by frequency.
//  - BusyBand<stations>On<frequencies>: busy bands of other shapes, by frequency.
//
// Run each case alone in a fresh process, e.g. --benchmark_filter='BM_ScaleWindow/Kiwi/':
// the large log is then the first command of a fresh program, and peakMB (VmHWM) the peak
// of that process (with the program's own heap: jemalloc on huge pages where installed,
// which by itself raises the peak). The short log follows in a new window of the same
// process; its time (smallTotal) has no first-use costs of the program left in it, so
// moreThanSmall reads a little high against a short log taken first in a fresh process;
// BM_SmallLog/<case> gives the short log first (smallFirstTotal) and again
// (smallAgainTotal) to size that.
//
// Counters, in seconds: total (the command and its pending events, what the user waits
// for), core (reading and the analysis chain), changesWindow (opening and filling the
// changes window), sync (the window's views taking up the new tables), events (the pending
// layout and first paint); idlePeakMB is the peak with the window open before the command.
// BM_ScaleSteps/<case> takes the large log through the steps of the command one by one on
// the window's state (see ChainSteps.h, which runs the chain without its overlap), for the
// seconds of each step, the memory held after it (<step>MB) and the peak so far
// (<step>PeakMB), then the window's views taking up the tables (syncMB, syncPeakMB).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "core/shell/AppState.h"
#include "core/state/WindowState.h"
#include "core/window/ProjectCommands.h"
#include "gui/app/App.h"
#include "gui/platform/Command.h"
#include "gui/window/Window1.h"
#include "support/BusyBandLog.h"
#include "support/ChainSteps.h"
#include "support/KiwiLog.h"
#include "support/ProcessMemory.h"
#include "support/TempFolder.h"
#include "support/TimedDialogs.h"

namespace skein {
using bench::PeakMegabytes;
using bench::Seconds;
using bench::TimedDialogs;
namespace {

constexpr size_t kSmallLines = 3000;

struct Case {
  const char* name;
  bool byFrequency;
  std::function<void(const std::string& file, size_t lines)> write;
};

void Kiwi(const std::string& file, size_t lines) { kiwilog::WriteKiwiLog(file, {lines, 30}); }

std::function<void(const std::string&, size_t)> BusyBand(size_t stations, size_t frequencies) {
  return [=](const std::string& file, size_t lines) {
    busyband::WriteBusyBandLog(file, {lines, stations, frequencies});
  };
}

const Case kCases[] = {
    {"Kiwi", false, Kiwi},
    {"KiwiByFrequency", true, Kiwi},
    {"BusyBand", true, BusyBand(20000, 200)},
    {"BusyBand200000On400", true, BusyBand(200000, 400)},
    {"BusyBand50000On400", true, BusyBand(50000, 400)},
    {"BusyBand100000On100", true, BusyBand(100000, 100)},
};

// The case's large and short logs, written before anything is timed; removed at exit.
struct Folder : bench::TempFolder {
  explicit Folder(const Case& c) : TempFolder("scalewindow") {
    c.write(Large(), 1000000);
    c.write(Small(), kSmallLines);
  }
  std::string Large() const { return File("large.txt"); }
  std::string Small() const { return File("small.txt"); }
};

struct Figures {
  double total = 0, core = 0, changesWindow = 0, sync = 0, events = 0, changesLines = 0;
  double idlePeakMB = 0, peakMB = 0;
};

// File > Add Data of `log` in a newly opened main window, as the user gives it after the
// file dialog, closed again afterwards.
Figures AddDataThroughWindow(benchmark::State& bench, const Folder& folder, const std::string& log,
                             bool byFrequency) {
  Figures f;
  AppState appState;
  auto app = std::make_unique<App>(appState, folder.Data());
  app->Event_Open();
  auto timed = std::make_shared<TimedDialogs>(appState.dialogs);
  appState.dialogs = timed;
  Window1& window = *app->MainWindow();
  window.State().CheckBoxAddFrequencyNets.SetValue(byFrequency);
  QApplication::processEvents();
  f.idlePeakMB = PeakMegabytes();
  bench.ResumeTiming();

  const auto start = std::chrono::steady_clock::now();
  double inner = 0;
  RunCommand([&] {
    const auto innerStart = std::chrono::steady_clock::now();
    AddData(window.State(), {log});
    inner = Seconds(innerStart);
  });
  const double command = Seconds(start);
  const auto phase = std::chrono::steady_clock::now();
  QApplication::processEvents();
  f.events = Seconds(phase);
  f.total = Seconds(start);
  bench.PauseTiming();
  f.core = inner - timed->seconds - timed->countingSeconds;
  f.changesWindow = timed->seconds;
  f.sync = command - inner;
  f.changesLines = timed->lines;
  f.peakMB = PeakMegabytes();

  window.State().theDataSet->dirty = false;  // no save prompt on the way out
  app.reset();
  QApplication::processEvents();
  return f;
}

void BM_ScaleWindow(benchmark::State& bench, const Case& c) {
  const Folder folder(c);
  for (auto _ : bench) {
    bench.PauseTiming();
    const Figures large = AddDataThroughWindow(bench, folder, folder.Large(), c.byFrequency);
    const Figures small = AddDataThroughWindow(bench, folder, folder.Small(), c.byFrequency);
    bench.counters["total"] = large.total;
    bench.counters["core"] = large.core;
    bench.counters["changesWindow"] = large.changesWindow;
    bench.counters["sync"] = large.sync;
    bench.counters["events"] = large.events;
    bench.counters["changesLines"] = large.changesLines;
    bench.counters["idlePeakMB"] = large.idlePeakMB;
    bench.counters["peakMB"] = large.peakMB;
    bench.counters["smallTotal"] = small.total;
    bench.counters["moreThanSmall"] = large.total - small.total;
    bench.ResumeTiming();
  }
}

// The short log first in a fresh process, then again: what first use of the program adds.
void BM_SmallLog(benchmark::State& bench, const Case& c) {
  const Folder folder(c);
  for (auto _ : bench) {
    bench.PauseTiming();
    const Figures first = AddDataThroughWindow(bench, folder, folder.Small(), c.byFrequency);
    const Figures again = AddDataThroughWindow(bench, folder, folder.Small(), c.byFrequency);
    bench.counters["smallFirstTotal"] = first.total;
    bench.counters["smallAgainTotal"] = again.total;
    bench.counters["peakMB"] = first.peakMB;
    bench.ResumeTiming();
  }
}

// Where the large log's time and memory go, step by step, in the real window.
void BM_ScaleSteps(benchmark::State& bench, const Case& c) {
  const Folder folder(c);
  for (auto _ : bench) {
    bench.PauseTiming();
    AppState appState;
    auto app = std::make_unique<App>(appState, folder.Data());
    app->Event_Open();
    Window1& window = *app->MainWindow();
    window.State().CheckBoxAddFrequencyNets.SetValue(c.byFrequency);
    QApplication::processEvents();
    bench.counters["idlePeakMB"] = PeakMegabytes();
    bench.ResumeTiming();
    RunCommand([&] { bench::RunChainSteps(bench, window.State(), folder.Large()); });
    QApplication::processEvents();
    bench.PauseTiming();
    bench.counters["syncMB"] = bench::ResidentMegabytes();
    bench.counters["syncPeakMB"] = PeakMegabytes();
    window.State().theDataSet->dirty = false;  // no save prompt on the way out
    app.reset();
    QApplication::processEvents();
    bench.ResumeTiming();
  }
}

const bool kRegistered = [] {
  for (const Case& c : kCases) {
    benchmark::RegisterBenchmark((std::string("BM_ScaleWindow/") + c.name).c_str(), BM_ScaleWindow, c)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark((std::string("BM_SmallLog/") + c.name).c_str(), BM_SmallLog, c)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark((std::string("BM_ScaleSteps/") + c.name).c_str(), BM_ScaleSteps, c)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  }
  return true;
}();

}  // namespace
}  // namespace skein
