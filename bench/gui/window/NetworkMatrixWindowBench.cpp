// Add Data of a chained-stations log (see ChainedStationsLog.h), Edit > Update Networks,
// choosing the widest network and showing the "Matrix" page, through the real window
// offscreen.
//
// Run each benchmark alone in a fresh process (--benchmark_filter): the first repetition is
// then the first run of a fresh program, and peakMB (VmHWM) the peak of that process.
// Counters, in seconds: addData, updateNetworks, choose (the network chosen in the menu)
// and matrixPage (the page shown and painted), each with its pending events; total; and
// members, frequencies (the matrix table's rows and columns but the first), peakMB and
// shownMB (resident while the page is shown).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTabWidget>
#include <chrono>
#include <memory>
#include <string>

#include "core/shell/AppState.h"
#include "core/state/WindowState.h"
#include "core/window/ProjectCommands.h"
#include "gui/app/App.h"
#include "gui/platform/Command.h"
#include "gui/platform/ListBoxView.h"
#include "gui/shell/MenuBar.h"
#include "gui/window/Window1.h"
#include "support/ChainedStationsLog.h"
#include "support/ProcessMemory.h"
#include "support/TempFolder.h"

namespace skein {
namespace {

using bench::Seconds;

struct Folder : bench::TempFolder {
  explicit Folder(const chained::Shape& shape) : TempFolder("chained") { chained::WriteChainedLog(Log(), shape); }
  std::string Log() const { return File("chained.txt"); }
};

constexpr int kMatrixPage = 3;

void RunMatrix(benchmark::State& bench, const chained::Shape& shape) {
  const Folder folder(shape);
  for (auto _ : bench) {
    bench.PauseTiming();
    AppState appState;
    auto app = std::make_unique<App>(appState, folder.Data());
    app->Event_Open();
    Window1& window = *app->MainWindow();
    WindowState& state = window.State();
    state.CheckBoxAddFrequencyNets.SetValue(true);
    QApplication::processEvents();
    bench.ResumeTiming();

    const auto start = std::chrono::steady_clock::now();
    auto phase = start;
    RunCommand([&] { AddData(state, {folder.Log()}); });
    QApplication::processEvents();
    bench.counters["addData"] = Seconds(phase);

    phase = std::chrono::steady_clock::now();
    window.MenuBar().Dispatch("EditUpdateNetworks");
    QApplication::processEvents();
    bench.counters["updateNetworks"] = Seconds(phase);

    // The widest network; the menu's first is chosen already when that is it.
    int64_t widest = -1;
    size_t members = 0;
    const auto& networks = state.theDataSet->networks;
    for (size_t i = 0; i < networks.size(); ++i) {
      if (networks[i] && networks[i]->members.size() > members) {
        members = networks[i]->members.size();
        widest = static_cast<int64_t>(i);
      }
    }
    phase = std::chrono::steady_clock::now();
    RunCommand([&] { state.PopupMenuNetworks.SetListIndex(widest); });
    QApplication::processEvents();
    bench.counters["choose"] = Seconds(phase);

    phase = std::chrono::steady_clock::now();
    window.TabPanel1()->setCurrentIndex(kMatrixPage);
    QApplication::processEvents();
    if (ListBoxView* view = window.ListView("ListboxNetworkMatrix")) view->repaint();
    bench.counters["matrixPage"] = Seconds(phase);
    bench.counters["total"] = Seconds(start);

    bench.PauseTiming();
    bench.counters["members"] = static_cast<double>(state.ListboxNetworkMatrix.RowCount());
    bench.counters["frequencies"] = static_cast<double>(state.ListboxNetworkMatrix.ColumnCount() - 1);
    bench.counters["shownMB"] = bench::ResidentMegabytes();
    bench.counters["peakMB"] = bench::PeakMegabytes();
    state.theDataSet->dirty = false;  // no save prompt on the way out
    app.reset();
    QApplication::processEvents();
    bench.ResumeTiming();
  }
}

void BM_MatrixTwentyThousandFrequencies(benchmark::State& bench) { RunMatrix(bench, chained::kTwentyThousand); }
void BM_MatrixFortyThousandFrequencies(benchmark::State& bench) { RunMatrix(bench, chained::kFortyThousand); }

BENCHMARK(BM_MatrixTwentyThousandFrequencies)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_MatrixFortyThousandFrequencies)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace
}  // namespace skein
