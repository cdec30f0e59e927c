// Edit > "Copy Image" through the real window offscreen, on the network that Update
// Networks builds from messages among 30,000 and 200,000 callsigns (a random tree of
// messages and as many more between random pairs), shown on the "Diagram" page.
//
// The time is how long the command holds the window's thread; counter heldCpuMs is the
// processor time the thread spent in it (the machine may be busy with other work), and
// readyMs the time from the command until the picture is on the clipboard. Each repetition copies the same
// network afresh. Run one size per fresh process (--benchmark_filter=.../30000): the first
// repetition is then the first run of a fresh program.

#include <benchmark/benchmark.h>
#include <time.h>

#include <QApplication>
#include <QClipboard>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "gui/shell/MenuBar.h"
#include "gui/window/Window1.h"
#include "support/JoinedNetworkWindow.h"
#include "support/TempFolder.h"

namespace skein {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Folder : bench::TempFolder {
  Folder() : TempFolder("copy-image") {}
};

void BM_CopyImage(benchmark::State& bench) {
  const int nodes = static_cast<int>(bench.range(0));
  const Folder folder;
  auto opened = std::make_unique<bench::JoinedNetworkWindow>(folder.Data(), nodes);
  Window1& window = opened->Window();
  WindowState& state = window.State();
  QClipboard& clipboard = *QGuiApplication::clipboard();
  bool copied = false;
  QObject::connect(&clipboard, &QClipboard::dataChanged, [&] { copied = true; });

  for (auto _ : bench) {
    clipboard.clear();
    QApplication::processEvents();
    copied = false;
    const auto start = Clock::now();
    const double cpu = ThreadCpuMs();
    window.MenuBar().Dispatch("EditCopyImage");
    bench.SetIterationTime(Seconds(Clock::now() - start));
    bench.counters["heldCpuMs"] = ThreadCpuMs() - cpu;
    while (!copied) {
      QApplication::processEvents(QEventLoop::AllEvents, 5);
      if (!copied) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    bench.counters["readyMs"] = Seconds(Clock::now() - start) * 1000;
    const QImage image = clipboard.image();
    bench.counters["width"] = image.width();
    bench.counters["height"] = image.height();
  }
  state.theDataSet->dirty = false;  // no save prompt on the way out
  opened.reset();
  QApplication::processEvents();
}

BENCHMARK(BM_CopyImage)
    ->Arg(30000)
    ->Arg(200000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5);

}  // namespace
}  // namespace skein
