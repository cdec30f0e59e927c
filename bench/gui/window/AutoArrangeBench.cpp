// Input latency while "Auto Arrange" runs, through the real window offscreen, on the
// network that Update Networks builds from messages among 10,000, 30,000 and 200,000
// callsigns (a random tree of messages and as many more between random pairs).
//
// A prober thread posts a mouse move over the diagram canvas at random moments, one at a
// time, and takes the time until the canvas's handler runs: what a user waits for while
// the layout runs, timer ticks, hand-overs and repaints included. Each repetition ticks the
// box, lets the layout run, and unticks it through a queued click, three times over.
// Counters, in milliseconds: latencyMedian and latencyMax over all probes; untickMax, the
// longest time from the click until the box's handler has stopped the layout; tickMax and
// paintMax, the longest timer tick and canvas paint; probes, the number of probes; steps,
// the most layout steps shown in one run (the worker starts again at every run). Target: latencyMax under 100 ms.
// Run one size per fresh process (--benchmark_filter=.../10000): the first repetition is
// then the first run of a fresh program.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/diagram/DiagramLayout.h"
#include "core/state/BackgroundLayout.h"
#include "gui/platform/CanvasView.h"
#include "gui/window/Window1.h"
#include "support/JoinedNetworkWindow.h"
#include "support/TempFolder.h"

namespace skein {
namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Folder : bench::TempFolder {
  Folder() : TempFolder("arrange") {}
};

// Mouse moves posted from a thread of its own, one at a time, each timed until handled.
class Prober {
 public:
  explicit Prober(QWidget* target) : target_(target) {}

  void Start() {
    stop_ = false;
    thread_ = std::thread([this] { Run(); });
  }
  void Stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    handled_.notify_all();
    if (thread_.joinable()) thread_.join();
  }
  // Called by the canvas's handler on the window's thread.
  void Handled() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!pending_) return;
      pending_ = false;
      latencies.push_back(Ms(Clock::now() - posted_));
    }
    handled_.notify_all();
  }

  std::vector<double> latencies;  // read once the prober stopped

 private:
  void Run() {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pause(10, 60);
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
      handled_.wait_for(lock, std::chrono::milliseconds(pause(random)), [this] { return stop_; });
      if (stop_) break;
      const QPointF at(100 + pause(random), 100 + pause(random));
      pending_ = true;
      posted_ = Clock::now();
      QCoreApplication::postEvent(target_, new QMouseEvent(QEvent::MouseMove, at, target_->mapToGlobal(at),
                                                           Qt::NoButton, Qt::NoButton, Qt::NoModifier));
      handled_.wait(lock, [this] { return stop_ || !pending_; });
    }
  }

  QWidget* target_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable handled_;
  bool pending_ = false;
  bool stop_ = false;
  Clock::time_point posted_;
};

void BM_InputLatencyWhileArranging(benchmark::State& bench) {
  const int nodes = static_cast<int>(bench.range(0));
  const Folder folder;
  for (auto _ : bench) {
    bench.PauseTiming();
    auto opened = std::make_unique<bench::JoinedNetworkWindow>(folder.Data(), nodes);
    Window1& window = opened->Window();
    WindowState& state = window.State();

    CanvasView& canvas = *window.Canvas("Canvas1");
    auto* box = qobject_cast<QCheckBox*>(window.Control("CheckBoxAutoArrange"));
    Prober prober(&canvas);
    const auto readout = canvas.onMouseMove;
    canvas.onMouseMove = [&](int x, int y) {
      readout(x, y);
      prober.Handled();
    };
    double paintMax = 0, tickMax = 0, untickMax = 0, steps = 0;
    const auto paint = canvas.onPaint;
    canvas.onPaint = [&](QPainter& painter, const QRect& dirty) {
      const auto start = Clock::now();
      paint(painter, dirty);
      paintMax = std::max(paintMax, Ms(Clock::now() - start));
    };
    const auto tick = state.TimerComputeForces.onAction;
    state.TimerComputeForces.onAction = [&] {
      const auto start = Clock::now();
      tick();
      tickMax = std::max(tickMax, Ms(Clock::now() - start));
      steps = std::max(steps, static_cast<double>(BackgroundLayoutOf(state).StepsShown()));
    };
    QEventLoop loop;
    Clock::time_point untickPosted;
    const auto arrange = state.CheckBoxAutoArrange.onAction;
    state.CheckBoxAutoArrange.onAction = [&] {
      arrange();
      if (state.CheckBoxAutoArrange.Value()) return;
      untickMax = std::max(untickMax, Ms(Clock::now() - untickPosted));
      loop.quit();
    };
    bench.ResumeTiming();

    prober.Start();
    for (int run = 0; run < 3; ++run) {
      box->click();
      QTimer::singleShot(1500, [&] {
        untickPosted = Clock::now();
        QMetaObject::invokeMethod(box, "click", Qt::QueuedConnection);
      });
      loop.exec();
    }
    prober.Stop();

    bench.PauseTiming();
    std::vector<double> latencies = prober.latencies;
    std::sort(latencies.begin(), latencies.end());
    bench.counters["latencyMedian"] = latencies.empty() ? 0 : latencies[latencies.size() / 2];
    bench.counters["latencyMax"] = latencies.empty() ? 0 : latencies.back();
    bench.counters["untickMax"] = untickMax;
    bench.counters["tickMax"] = tickMax;
    bench.counters["paintMax"] = paintMax;
    bench.counters["probes"] = static_cast<double>(latencies.size());
    bench.counters["steps"] = steps;
    canvas.onMouseMove = readout;
    canvas.onPaint = paint;
    state.TimerComputeForces.onAction = tick;
    state.CheckBoxAutoArrange.onAction = arrange;
    state.theDataSet->dirty = false;  // no save prompt on the way out
    opened.reset();
    QApplication::processEvents();
    bench.ResumeTiming();
  }
}

BENCHMARK(BM_InputLatencyWhileArranging)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

}  // namespace
}  // namespace skein
