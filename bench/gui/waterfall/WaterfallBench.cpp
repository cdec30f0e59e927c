// The waterfall over a project of a million entries: one paint of the 1157 x 557 canvas at
// the default scales (1 s per row, 0.1 kHz per column) and zoomed out (120 s per row,
// 10 kHz per column), as the core's picture alone and painted into an image; and one
// pointer read-out over 5,000 drawn labels.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <filesystem>
#include <memory>
#include <string>

#include "core/model/Records.h"
#include "core/shell/AppState.h"
#include "core/state/WaterfallEntries.h"
#include "core/state/WindowState.h"
#include "core/waterfall/WaterfallPaint.h"
#include "core/waterfall/WaterfallPointer.h"
#include "gui/waterfall/WaterfallPainter.h"

using namespace skein;

namespace {

constexpr int kWidth = 1157;
constexpr int kHeight = 557;
constexpr int kEntries = 1000000;
constexpr double kSpan = 30 * 86400.0;  // a month of monitoring
constexpr double kStart = 3.8e9;

// The last picture painted, to be looked at: into the build folder's "bench-pictures".
void SavePicture(const QImage& image, const std::string& name) {
  const std::filesystem::path dir(SKEINMAP_BENCH_PICTURES);
  std::filesystem::create_directories(dir);
  image.save(QString::fromStdString((dir / name).string()));
}

QApplication& App() {
  static int argc = 1;
  static char name[] = "waterfall_bench";
  static char* argv[] = {name, nullptr};
  static bool offscreen = qputenv("QT_QPA_PLATFORM", "offscreen");
  (void)offscreen;
  static QApplication app(argc, argv);
  return app;
}

// 2,000 stations on 200 channels between 2 and 30 MHz, a message, sounding or lone TO
// every 2.6 s on average, and a few highlights.
struct MillionEntries {
  MillionEntries() : state(app) {
    App();
    state.theDataSet = MakeNewDataSet();
    state.waterfallXOffset = 170;
    state.waterfallYOffset = 30;
    auto e = std::make_shared<WaterfallEntriesClass>();
    state.theDataSet->waterfallEntries = e;
    UpdateEntries(state, *e, *state.theDataSet);
    auto& decodes = state.theDataSet->decodesPerCallsign.emplace();
    uint64_t x = 88172645463325252ull;
    const auto next = [&x] {
      x ^= x << 13;
      x ^= x >> 7;
      x ^= x << 17;
      return x;
    };
    e->timestamps.reserve(kEntries);
    for (int i = 0; i < kEntries; ++i) {
      const double t = kStart + kSpan * i / kEntries;
      const std::string from = "K" + std::to_string(next() % 2000) + "AB";
      const std::string to = next() % 4 == 0 ? "" : "W" + std::to_string(next() % 2000) + "XY";
      const double kHz = 2000 + static_cast<double>(next() % 200) * 140.5;
      AddEntry(*e, kHz, "ALE", t, next() % 8 == 0 ? "" : from, to);
      ++decodes[from];
    }
    e->highlightDict->emplace("K7AB", 5);
    e->highlightDict->emplace("W12XY", 3);
    // As a rebuild leaves the bars: the left edge 100 kHz below the lowest entry.
    state.WaterfallScrollBarHorizontal.SetMaximum(30000000);
    state.WaterfallScrollBarVertical.SetMaximum(static_cast<int64_t>(kSpan));
    state.WaterfallScrollBarHorizontal.SetValue(1900000);
    state.WaterfallScrollBarVertical.SetValue(static_cast<int64_t>(kSpan / 2));
  }
  void Zoom(bool out) {
    state.PopupMenuWaterfallSecondsPerLine.SetListIndex(out ? 7 : 0);
    state.PopupMenuWaterfallkHzPerPixel.SetListIndex(out ? 6 : 0);
  }
  AppState app;
  WindowState state;
};

MillionEntries& Data() {
  static MillionEntries data;
  return data;
}

void BM_WaterfallPicture(benchmark::State& st) {
  auto& d = Data();
  d.Zoom(st.range(0) != 0);
  size_t labels = 0;
  for (auto _ : st) {
    const QtTextMetrics metrics(QApplication::font());
    const WaterfallPicture pic = WaterfallCanvas_Paint(d.state, metrics, kWidth, kHeight);
    labels = pic.labels.size();
    benchmark::DoNotOptimize(pic.labels.data());
  }
  st.counters["drawn"] = static_cast<double>(d.state.theDataSet->waterfallEntries->drawnEntries.size());
  st.counters["onCanvas"] = static_cast<double>(labels);
}
BENCHMARK(BM_WaterfallPicture)->ArgName("zoomedOut")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// The picture with the texts measured in the paint before: the core's share of a warm paint.
void BM_WaterfallPictureWarm(benchmark::State& st) {
  auto& d = Data();
  d.Zoom(st.range(0) != 0);
  const QtTextMetrics metrics(QApplication::font());
  WaterfallCanvas_Paint(d.state, metrics, kWidth, kHeight);
  for (auto _ : st) benchmark::DoNotOptimize(WaterfallCanvas_Paint(d.state, metrics, kWidth, kHeight).labels.data());
}
BENCHMARK(BM_WaterfallPictureWarm)->ArgName("zoomedOut")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Only the copy of a made picture into an image: Qt's share of a warm paint.
void BM_WaterfallPaintPictureOnly(benchmark::State& st) {
  auto& d = Data();
  d.Zoom(st.range(0) != 0);
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  const QtTextMetrics metrics(QApplication::font());
  const WaterfallPicture pic = WaterfallCanvas_Paint(d.state, metrics, kWidth, kHeight);
  PaintWaterfall(image, pic, metrics);
  metrics.Bands().Wait();
  for (auto _ : st) PaintWaterfall(image, pic, metrics);
}
BENCHMARK(BM_WaterfallPaintPictureOnly)->ArgName("zoomedOut")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Text measured as 6 pixels a byte: the picture's own cost without the font.
class ByteMetrics : public TextMetrics {
 public:
  double Width(std::string_view text, bool) const override { return 6.0 * static_cast<double>(text.size()); }
  double Height(std::string_view, bool) const override { return 12; }
};

void BM_WaterfallPictureWithoutFont(benchmark::State& st) {
  auto& d = Data();
  d.Zoom(st.range(0) != 0);
  const ByteMetrics metrics;
  for (auto _ : st) benchmark::DoNotOptimize(WaterfallCanvas_Paint(d.state, metrics, kWidth, kHeight).labels.data());
}
BENCHMARK(BM_WaterfallPictureWithoutFont)->ArgName("zoomedOut")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Cold: the texts laid out afresh (the first paint at this place); warm: kept from the
// paint before, as when the picture is painted again or scrolled a little.
void BM_WaterfallPaintIntoImage(benchmark::State& st) {
  auto& d = Data();
  d.Zoom(st.range(0) != 0);
  const bool cold = st.range(1) != 0;
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  auto metrics = std::make_unique<QtTextMetrics>(QApplication::font());
  if (!cold) {
    PaintWaterfall(image, WaterfallCanvas_Paint(d.state, *metrics, kWidth, kHeight), *metrics);
    metrics->Bands().Wait();
  }
  for (auto _ : st) {
    if (cold) {
      // The last paint's threads end untimed: only a change of font ends them.
      st.PauseTiming();
      metrics = std::make_unique<QtTextMetrics>(QApplication::font());
      st.ResumeTiming();
    }
    PaintWaterfall(image, WaterfallCanvas_Paint(d.state, *metrics, kWidth, kHeight), *metrics);
  }
  SavePicture(image, std::string("waterfall-bench-") + (st.range(0) ? "zoomed-out" : "default") + ".png");
}
BENCHMARK(BM_WaterfallPaintIntoImage)
    ->ArgNames({"zoomedOut", "cold"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({1, 0})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Scrolling down row by row, as the wheel does: each paint brings a row of new labels
// and moves the others; the texts of the rows before are kept.
void BM_WaterfallPaintScrolling(benchmark::State& st) {
  auto& d = Data();
  d.Zoom(true);
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  const QtTextMetrics metrics(QApplication::font());
  const int64_t start = d.state.WaterfallScrollBarVertical.Value();
  const auto paint = [&] { PaintWaterfall(image, WaterfallCanvas_Paint(d.state, metrics, kWidth, kHeight), metrics); };
  paint();
  metrics.Bands().Wait();
  int64_t step = 0;
  for (auto _ : st) {
    d.state.WaterfallScrollBarVertical.SetValue(start + 120 * (++step % 200));
    paint();
  }
  d.state.WaterfallScrollBarVertical.SetValue(start);
}
BENCHMARK(BM_WaterfallPaintScrolling)->UseRealTime()->Unit(benchmark::kMillisecond);

// One iteration only: run each in a fresh process for the first paint's cost there.
BENCHMARK(BM_WaterfallPaintIntoImage)
    ->Name("FirstRun/PaintDefault")
    ->Args({0, 1})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WaterfallPaintIntoImage)
    ->Name("FirstRun/PaintZoomedOut")
    ->Args({1, 1})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// 5,000 labels and a pointer that hits none: the whole list is scanned.
void BM_WaterfallReadOut(benchmark::State& st) {
  auto& d = Data();
  auto& e = *d.state.theDataSet->waterfallEntries;
  e.drawnEntries.clear();
  e.drawnX.clear();
  e.drawnY.clear();
  for (int k = 0; k < 5000; ++k) {
    e.drawnEntries.push_back(k);
    e.drawnX.push_back(1 + k % 1150);
    e.drawnY.push_back(k / 10);
  }
  const bool hit = st.range(0) != 0;
  for (auto _ : st) {
    WaterfallCanvas_MouseMove(d.state, hit ? 170 + 1 + 4999 % 1150 : 5, hit ? 30 + 499 : 2000);
    benchmark::DoNotOptimize(e.selectedEntry);
  }
}
BENCHMARK(BM_WaterfallReadOut)->ArgName("hitsLast")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaterfallReadOut)->Name("FirstRun/ReadOut")->Arg(0)->Iterations(1)->Unit(benchmark::kMicrosecond);

}  // namespace
