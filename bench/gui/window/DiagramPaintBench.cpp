// One paint of the Diagram canvas (1,186 x 552, the layout size) showing the middle of
// a 500-node network with 2,000 edges spread over 2,000 x 1,500 diagram pixels: the core's
// display list and edge records, then the replay on a QPainter. Offscreen. PaintHugeCallsign
// is the same paint after a damaged log gave one member in view a 1 MB callsign.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <random>
#include <string>

#include "core/shell/AppState.h"
#include "core/state/WindowState.h"
#include "gui/window/DiagramCanvas.h"

namespace {

using namespace skein;

// Sets the offscreen platform before the QApplication is built, because the platform is chosen
// when the app is constructed; static locals run in order, and each benchmark calls App() before
// it paints.
QApplication& App() {
  static int argc = 1;
  static char name[] = "diagram_paint_bench";
  static char* argv[] = {name, nullptr};
  static bool offscreen = qputenv("QT_QPA_PLATFORM", "offscreen");
  (void)offscreen;
  static QApplication app(argc, argv);
  return app;
}

// One network in a fresh data set, selected as row 0 of the networks menu so that the paint shows
// it.
struct Diagram {
  AppState app;
  WindowState state{app};

  Diagram(int nodes, int edges, size_t hugeCallsignBytes = 0) {
    state.theDataSet = MakeNewDataSet();
    auto network = std::make_shared<NetworkClass>();
    std::mt19937_64 random(500);
    // Spreads nodes over 2,000 x 1,500 diagram pixels around the point (2048, 1536).
    std::uniform_real_distribution<double> x(1048, 3048), y(786, 2286);
    for (int i = 0; i < nodes; ++i) {
      network->members.push_back("K" + std::to_string(1000 + i) + "X");
      auto node = std::make_shared<NetworkDiagramNodeClass>();
      node->x = x(random);
      node->y = y(random);
      node->highlight = i % 9 == 0 ? 1 + i % 7 : 0;
      network->nodes.push_back(node);
    }
    // A nodes x nodes matrix of message counts: 250,000 cells for 500 nodes.
    network->toFromArray.assign(static_cast<size_t>(nodes), std::vector<int64_t>(static_cast<size_t>(nodes), 0));
    // Counts only accepted edges: self-loops and pairs already set are drawn again, so `edges`
    // must stay below nodes x (nodes - 1).
    for (int e = 0; e < edges;) {
      const auto a = random() % static_cast<uint64_t>(nodes), b = random() % static_cast<uint64_t>(nodes);
      if (a == b || network->toFromArray[a][b] > 0) continue;
      network->toFromArray[a][b] = 1 + static_cast<int64_t>(random() % 40);
      ++e;
    }
    // Moves the huge member to the middle point so that it is in view.
    if (hugeCallsignBytes > 0) {
      network->members[0] = std::string(hugeCallsignBytes, 'W');
      network->nodes[0]->x = 2048;
      network->nodes[0]->y = 1536;
    }
    // 593 and 276 are half of the 1,186 x 552 canvas, so the canvas centres on (2048, 1536).
    network->translateX = 2048 - 593;
    network->translateY = 1536 - 276;
    state.theDataSet->networks.push_back(network);
    state.PopupMenuNetworks.AddRow("Network");
    state.PopupMenuNetworks.SetListIndex(0);
  }
};

// The painter ends at scope exit, so each paint is finished before the next one starts.
void Paint(Diagram& d, QImage& canvas) {
  QPainter painter(&canvas);
  PaintDiagram(d.state, painter, QRectF(0, 0, canvas.width(), canvas.height()));
}

// Builds the diagram and image untimed on each iteration, so only a paint of a never-painted
// diagram is timed.
void BM_FirstPaint(benchmark::State& s) {
  App();
  for (auto _ : s) {
    s.PauseTiming();
    Diagram d(500, 2000);
    QImage canvas(1186, 552, QImage::Format_ARGB32_Premultiplied);
    s.ResumeTiming();
    Paint(d, canvas);
  }
}

// Repaints the same diagram into the same image, so anything a paint keeps counts as warm.
void BM_Paint(benchmark::State& s) {
  App();
  Diagram d(500, 2000);
  QImage canvas(1186, 552, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : s) Paint(d, canvas);
}

void BM_PaintHugeCallsign(benchmark::State& s) {
  App();
  Diagram d(500, 2000, size_t{1} << 20);
  QImage canvas(1186, 552, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : s) Paint(d, canvas);
}

// DoNotOptimize keeps the copied image from being discarded unused.
void BM_CopyImage(benchmark::State& s) {
  App();
  Diagram d(500, 2000);
  for (auto _ : s) benchmark::DoNotOptimize(DiagramCopyImage(d.state));
}

}  // namespace

BENCHMARK(BM_FirstPaint)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Paint)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PaintHugeCallsign)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CopyImage)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
