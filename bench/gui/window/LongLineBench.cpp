// File > Add Data of a damaged log: one line whose callsign is 50 MB with no blank in it,
// through the real window offscreen. Steps, each a counter in seconds: reading and the
// analysis chain with the changes window opened (addData); the events that follow, with the
// first layout and paint of both windows (events); a full render of the changes window
// (changesPaint) and of the message table (tablePaint); and scrolling
// that table from top to bottom and back, a page a paint (tableScroll). None may take 2 s.
// For scale, oneCopy is the time of one plain copy of a 50 MB string in the same process:
// where fresh memory is slow to fault in, the chain's copies of the callsign dominate.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "core/shell/AppState.h"
#include "core/window/ProjectCommands.h"
#include "gui/app/App.h"
#include "gui/platform/Command.h"
#include "gui/platform/ListBoxView.h"
#include "gui/window/Window1.h"
#include "support/TempFolder.h"

namespace skein {
namespace {

using bench::Seconds;

constexpr size_t kCallsignBytes = 50u << 20;

struct Folder : bench::TempFolder {
  Folder() : TempFolder("longline") {
    std::ofstream(Log(), std::ios::binary)
        << "[2024-03-01 14:05:09 7850.0] [From: " << std::string(kCallsignBytes, 'X') << "] [To: STN2]";
  }
  std::string Log() const { return File("long.txt"); }
};

void BM_AddDataOfAFiftyMegabyteLine(benchmark::State& bench) {
  const Folder folder;
  for (auto _ : bench) {
    bench.PauseTiming();
    AppState appState;
    auto app = std::make_unique<App>(appState, folder.Data());
    app->Event_Open();
    Window1& window = *app->MainWindow();
    window.State().CheckBoxAddFrequencyNets.SetValue(false);
    QApplication::processEvents();
    bench.ResumeTiming();

    auto start = std::chrono::steady_clock::now();
    RunCommand([&] { AddData(window.State(), {folder.Log()}); });
    bench.counters["addData"] = Seconds(start);

    start = std::chrono::steady_clock::now();
    QApplication::processEvents();  // the pending layout and paint of both windows
    bench.counters["events"] = Seconds(start);

    start = std::chrono::steady_clock::now();
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() == "ChangesWindow" && w->isVisible()) benchmark::DoNotOptimize(w->grab());
    }
    bench.counters["changesPaint"] = Seconds(start);

    ListBoxView* table = window.ListView("ListboxInput");
    start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(table->grab());
    bench.counters["tablePaint"] = Seconds(start);

    start = std::chrono::steady_clock::now();
    QScrollBar* bar = table->verticalScrollBar();
    for (int v = bar->minimum(); v <= bar->maximum(); v += std::max(bar->pageStep(), 1)) {
      bar->setValue(v);
      table->viewport()->repaint();
    }
    bar->setValue(bar->minimum());
    table->viewport()->repaint();
    table->horizontalScrollBar()->setValue(table->horizontalScrollBar()->maximum());
    table->viewport()->repaint();
    bench.counters["tableScroll"] = Seconds(start);

    bench.PauseTiming();
    {
      const std::string& callsign = window.State().theDataSet->messages.at(0)->fromCallsign;
      start = std::chrono::steady_clock::now();
      const std::string copy = callsign;
      bench.counters["oneCopy"] = Seconds(start);
      benchmark::DoNotOptimize(copy.data());
    }
    window.State().theDataSet->dirty = false;  // no save prompt on the way out
    app.reset();
    QApplication::processEvents();
    bench.ResumeTiming();
  }
}
BENCHMARK(BM_AddDataOfAFiftyMegabyteLine)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace skein
