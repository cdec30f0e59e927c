// Memory over a session through the real window offscreen: three logs of 200,000 distinct
// long callsigns (100,000 messages), each added with File > Add Data and dropped with
// File > New, its changes window closed. What the program holds after each New should not grow with the logs dropped
// before it. Counters: heapAfterNew<k>MB (the heap's bytes in use after the k-th New; the
// resident size, residentAfterNew<k>MB, also counts what the heap keeps for reuse),
// heldTextsAfterNew<k> (distinct texts the pool still holds), addSeconds<k> (the k-th Add
// Data), heapBeforeMB with the empty project, peakMB.
// Run alone in a fresh process.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "core/model/InternedText.h"
#include "core/shell/AppState.h"
#include "core/state/WindowState.h"
#include "core/window/ProjectCommands.h"
#include "gui/app/App.h"
#include "gui/platform/Command.h"
#include "gui/shell/ChangesWindow.h"
#include "gui/window/Window1.h"
#include "support/ProcessMemory.h"
#include "support/TempFolder.h"

namespace skein {
namespace {

constexpr int kLogs = 3;
constexpr int kMessages = 100000;

// Plain text lines, each between two callsigns of its own, spread over a hundred frequencies.
void WriteLog(const std::string& path, int log) {
  std::ofstream out(path, std::ios::binary);
  out << "PLAIN TEXT FORMAT\n";
  const std::string tag = "SESSION" + std::to_string(log) + "-A-RATHER-LONG-STATION-NAME-";
  for (int i = 0; i < kMessages; ++i) {
    out << tag << i << "-TO\t" << tag << i << "-FROM\t" << 7000 + i % 100 << ".0 USB\t2024-03-01 15:00:00\n";
  }
}

void BM_AddAndNew(benchmark::State& bench) {
  bench::TempFolder folder("sessionmemory");
  for (int log = 1; log <= kLogs; ++log) WriteLog(folder.File("log" + std::to_string(log) + ".txt"), log);
  for (auto _ : bench) {
    AppState appState;
    auto app = std::make_unique<App>(appState, folder.Data());
    app->Event_Open();
    Window1& window = *app->MainWindow();
    window.State().CheckBoxAddFrequencyNets.SetValue(true);
    QApplication::processEvents();
    bench.counters["heapBeforeMB"] = bench::HeapAllocatedMegabytes();
    for (int log = 1; log <= kLogs; ++log) {
      const std::string k = std::to_string(log);
      const auto start = std::chrono::steady_clock::now();
      RunCommand([&] { AddData(window.State(), {folder.File("log" + k + ".txt")}); });
      QApplication::processEvents();
      bench.counters["addSeconds" + k] = bench::Seconds(start);
      window.State().theDataSet->dirty = false;  // no save prompt
      // The user reads the changes and closes their window: it holds its own text.
      for (QWidget* top : QApplication::topLevelWidgets()) {
        if (qobject_cast<ChangesWindow*>(top)) top->close();
      }
      RunCommand([&] { _FileNewProject_Action(window.State()); });
      QApplication::processEvents();
      bench.counters["heapAfterNew" + k + "MB"] = bench::HeapAllocatedMegabytes();
      bench.counters["residentAfterNew" + k + "MB"] = bench::ResidentMegabytes();
      bench.counters["heldTextsAfterNew" + k] = static_cast<double>(InternedText::HeldTexts());
    }
    bench.counters["peakMB"] = bench::PeakMegabytes();
    app.reset();
    QApplication::processEvents();
  }
}
BENCHMARK(BM_AddAndNew)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace skein
