// A network too large to draw or lay out on the window's thread, in the real window
// offscreen: its picture is drawn beside the window and is the one the paint would draw,
// and goes with its project or when a small network is chosen; "Auto Arrange" runs its
// steps beside the window, shows them, and stops when unticked.
// The tests wait for the drawing and the steps by running the event loop until they are
// there (they time nothing).

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "core/diagram/BackgroundLayout.h"
#include "core/diagram/DiagramLayout.h"
#include "core/maintenance/NetworkMenu.h"
#include "core/model/ProjectFile.h"
#include "core/shell/ScriptedDialogs.h"
#include "core/window/WindowLayout.h"
#include "gui/platform/CanvasView.h"
#include "gui/platform/Command.h"
#include "gui/platform/ControlViews.h"
#include "gui/platform/QtTestApp.h"
#include "gui/shell/MenuBar.h"
#include "gui/window/DiagramCanvas.h"
#include "gui/window/DiagramRenderer.h"
#include "gui/window/Window1.h"

using namespace skein;

namespace {

constexpr int kNodes = static_cast<int>(kBackgroundDrawingNodes) + 200;

class LargeDiagramWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QtTestApp();
    window_ = std::make_unique<Window1>(app_);
    window_->SetScreens({{0, 0, 1920, 1080}});
    window_->Event_Open();
    window_->show();
    QApplication::processEvents();
  }

  WindowState& State() { return window_->State(); }
  CanvasView& Canvas() { return *window_->Canvas("Canvas1"); }
  DiagramRenderer& Renderer() { return *Canvas().findChild<DiagramRenderer*>(); }
  ScriptedDialogs& Dialogs() { return static_cast<ScriptedDialogs&>(*app_.dialogs); }
  void Choose(const std::string& item) { window_->MenuBar().Dispatch(item); }

  // A file of this test's own folder under the build folder, holding `bytes`.
  std::string File(const std::string& name, const std::string& bytes) {
    const auto folder = std::filesystem::path(SKEINMAP_BUILD_DIR) / "large-diagram-window-test" /
                        ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(folder);
    const std::string path = (folder / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // A network of three members, one of them alone, small enough to be drawn in the paint.
  std::shared_ptr<NetworkClass> AddSmallNetwork() {
    auto n = std::make_shared<NetworkClass>();
    n->name = "Small";
    n->members = {"AB1", "CD2", "EF3"};
    for (int i = 0; i < 3; ++i) {
      auto node = std::make_shared<NetworkDiagramNodeClass>();
      node->x = 1700 + 200 * i;
      node->y = 1500;
      n->nodes.push_back(node);
    }
    n->toFromArray.assign(3, std::vector<int64_t>(3, 0));
    n->toFromArray[0][1] = 2;
    State().theDataSet->networks.push_back(n);
    RunCommand([&] { SetNetworkPopupMenu(State()); });
    return n;
  }

  // Members spread over the canvas's part of the diagram, each sending to the next one
  // message (counts kept sparse, as a network of this size keeps them).
  std::shared_ptr<NetworkClass> AddLargeNetwork(uint64_t seed = 3) {
    auto n = std::make_shared<NetworkClass>();
    n->name = "Network " + std::to_string(seed);
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> x(1500, 2600), y(1300, 1800);
    for (int i = 0; i < kNodes; ++i) {
      n->members.push_back("K" + std::to_string(i));
      auto node = std::make_shared<NetworkDiagramNodeClass>();
      node->x = x(random);
      node->y = y(random);
      n->nodes.push_back(node);
    }
    for (int to = 1; to < kNodes; ++to) {
      n->toFromSparse.push_back({to, to - 1, static_cast<uint32_t>(to % 5 + 1)});
      n->nodes[static_cast<size_t>(to)]->neighbors.push_back(to - 1);
      n->nodes[static_cast<size_t>(to - 1)]->neighbors.push_back(to);
    }
    State().theDataSet->networks.push_back(n);
    RunCommand([&] { SetNetworkPopupMenu(State()); });
    window_->TabPanel1()->setCurrentIndex(kDiagramPage);
    QApplication::processEvents();
    return n;
  }

  // Runs the event loop until `done` holds, or gives up after a minute.
  static bool EventsUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      QApplication::processEvents(QEventLoop::AllEvents, 10);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // What the canvas's paint puts on a transparent picture of the canvas's size.
  QImage Painted(const std::function<void(QPainter&)>& paint) {
    QImage image(Canvas().size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(Canvas().font());
    paint(painter);
    return image;
  }
  QImage CanvasPaint() {
    return Painted([&](QPainter& p) { Canvas().onPaint(p, Canvas().rect()); });
  }
  QImage PaintedInThePaint() {
    return Painted([&](QPainter& p) { PaintDiagram(State(), p, QRectF(Canvas().rect())); });
  }
  // The canvas's paint once it starts no more drawing (null if that never comes).
  QImage SettledPaint() {
    for (int i = 0; i < 100; ++i) {
      if (!EventsUntil([&] { return !Renderer().Drawing(); })) break;
      QImage image = CanvasPaint();
      if (!Renderer().Drawing()) return image;
    }
    return {};
  }

  AppState app_;
  std::unique_ptr<Window1> window_;
};

TEST_F(LargeDiagramWindowTest, TheLargeNetworksPictureIsDrawnBesideAndIsTheOneThePaintWouldDraw) {
  auto n = AddLargeNetwork();
  ASSERT_TRUE(DiagramRenderer::DrawsInBackground(*n));
  EXPECT_EQ(SettledPaint(), PaintedInThePaint());
  // The read-out's records come with the picture.
  EXPECT_TRUE(State().lineCoordinates.DrawnFor(State().theDataSet, n));
  EXPECT_EQ(State().lineCoordinates.edges.size(), static_cast<size_t>(kNodes - 1));

  // A node moved, then the view scrolled: each comes in a picture of its own.
  RunCommand([&] {
    n->nodes[7]->x = 2100;
    n->nodes[7]->y = 1500;
    State().Canvas1.Refresh();
  });
  EXPECT_EQ(SettledPaint(), PaintedInThePaint());
  EXPECT_EQ(State().lineCoordinates.edges[6].receiver, (PointD{2100, 1500}));  // to node 7 from node 6
  RunCommand([&] { State().ScrollBarHorizontal.SetValue(State().ScrollBarHorizontal.Value() + 40); });
  EXPECT_EQ(SettledPaint(), PaintedInThePaint());
  EXPECT_FALSE(State().theDataSet->dirty);
}

TEST_F(LargeDiagramWindowTest, ADrawingOfANetworkNoLongerShownIsCalledOff) {
  AddLargeNetwork(3);
  AddLargeNetwork(4);
  RunCommand([&] { State().PopupMenuNetworks.SetListIndex(0); });
  Canvas().repaint();  // the first network's drawing starts
  ASSERT_TRUE(Renderer().Drawing());
  RunCommand([&] { State().PopupMenuNetworks.SetListIndex(1); });
  Canvas().repaint();  // calls it off
  RunCommand([&] { State().PopupMenuNetworks.SetListIndex(0); });
  Canvas().repaint();
  EXPECT_EQ(SettledPaint(), PaintedInThePaint());
  RunCommand([&] { State().PopupMenuNetworks.SetListIndex(1); });
  EXPECT_EQ(SettledPaint(), PaintedInThePaint());
  EXPECT_TRUE(State().lineCoordinates.DrawnFor(State().theDataSet, State().theDataSet->networks[1]));
}

// What the diagram drew of a project goes with it, once its picture is shown or while it is
// still being drawn: the renderer holds no node of it, and the read-out has no records.
TEST_F(LargeDiagramWindowTest, AnotherProjectLetsGoOfTheLargeNetworkDrawnOfTheOldOne) {
  const std::string file = File("empty.prj", WriteProjectBytes(*MakeNewDataSet()));
  for (const std::string command : {"FileNewProject", "FileOpenProject", "FileOpenLastProject"}) {
    for (const bool underWay : {false, true}) {
      SCOPED_TRACE(command + (underWay ? " while drawing" : ""));
      std::weak_ptr<NetworkDiagramNodeClass> node;
      {
        auto n = AddLargeNetwork();
        ASSERT_FALSE(SettledPaint().isNull());
        ASSERT_FALSE(State().lineCoordinates.edges.empty());
        node = n->nodes[0];
        if (underWay) {
          RunCommand([&] { n->nodes[0]->x += 10; });
          Canvas().repaint();
          ASSERT_TRUE(Renderer().Drawing());
        }
      }
      if (command == "FileOpenProject") Dialogs().ExpectOpenFiles({file});
      app_.prefs.prefsLastUsedFilePath = file;
      Choose(command);
      ASSERT_TRUE(EventsUntil([&] { return !Renderer().Drawing(); }));
      EXPECT_TRUE(node.expired());
      EXPECT_TRUE(State().lineCoordinates.edges.empty());
      EXPECT_EQ(Dialogs().Verify(), "");
    }
  }
}

// A project file that cannot be read leaves the open project's picture in place, shown at
// once without drawing it again, and its records.
TEST_F(LargeDiagramWindowTest, ARefusedOpenKeepsThePictureOfTheOpenProject) {
  auto n = AddLargeNetwork();
  const QImage shown = SettledPaint();
  ASSERT_FALSE(shown.isNull());
  Dialogs().ExpectOpenFiles({File("damaged.prj", "damaged")});
  Dialogs().ExpectMessage("The project file \"damaged.prj\" is damaged and could not be read.");
  Choose("FileOpenProject");
  EXPECT_EQ(Dialogs().Verify(), "");
  EXPECT_EQ(CanvasPaint(), shown);
  EXPECT_FALSE(Renderer().Drawing());
  EXPECT_TRUE(State().lineCoordinates.DrawnFor(State().theDataSet, n));
}

// A small network is drawn in the paint: the large one's copies and picture go when it is
// chosen, and the large one is drawn afresh when it comes back.
TEST_F(LargeDiagramWindowTest, ChoosingASmallNetworkLetsGoOfTheLargeOnesDrawing) {
  auto large = AddLargeNetwork();
  AddSmallNetwork();
  for (const bool underWay : {false, true}) {
    SCOPED_TRACE(underWay ? "while drawing" : "shown");
    RunCommand([&] { State().PopupMenuNetworks.SetListIndex(0); });
    ASSERT_FALSE(SettledPaint().isNull());
    if (underWay) {
      RunCommand([&] { large->nodes[0]->x += 10; });
      Canvas().repaint();
      ASSERT_TRUE(Renderer().Drawing());
    }
    RunCommand([&] { State().PopupMenuNetworks.SetListIndex(1); });
    ASSERT_TRUE(EventsUntil([&] { return !Renderer().Drawing(); }));
    EXPECT_EQ(large->nodes[0].use_count(), 1);  // the network's own
  }
  RunCommand([&] { State().PopupMenuNetworks.SetListIndex(0); });
  EXPECT_EQ(SettledPaint(), PaintedInThePaint());
}

TEST_F(LargeDiagramWindowTest, AutoArrangeShowsTheStepsOfTheWorkerAndStopsWhenUnticked) {
  auto n = AddLargeNetwork();
  const double before = n->nodes[0]->x;
  auto* box = qobject_cast<QCheckBox*>(window_->Control("CheckBoxAutoArrange"));
  ASSERT_NE(box, nullptr);
  box->click();
  EXPECT_TRUE(State().TimerComputeForces.Running());

  // The timer hands over the worker's steps; the window answers between them.
  ASSERT_TRUE(EventsUntil([&] { return BackgroundLayoutOf(State()).StepsShown() >= kLayoutStepsPerTick; }));
  EXPECT_NE(n->nodes[0]->x, before);
  EXPECT_EQ(State().Label2.Text().rfind("L: 50   K_r: 22500   K_s: ", 0), 0u);
  ASSERT_TRUE(EventsUntil([&] { return !Renderer().Drawing(); }));

  box->click();
  EXPECT_FALSE(BackgroundLayoutOf(State()).Running());
  EXPECT_FALSE(qobject_cast<TimerView*>(window_->Control("TimerComputeForces"))->Active());
  const double stopped = n->nodes[0]->x;
  for (int i = 0; i < 20; ++i) QApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_EQ(n->nodes[0]->x, stopped);
  EXPECT_TRUE(State().theDataSet->dirty);  // ticking and unticking mark the project
}

TEST_F(LargeDiagramWindowTest, ClosingTheWindowWhileTheWorkersRunWaitsForThem) {
  auto n = AddLargeNetwork();
  qobject_cast<QCheckBox*>(window_->Control("CheckBoxAutoArrange"))->click();
  ASSERT_TRUE(EventsUntil([&] { return BackgroundLayoutOf(State()).Running() && !Renderer().Drawing(); }));
  n->nodes[0]->x += 50;
  Canvas().repaint();  // starts a drawing, whose notice no event loop has taken yet
  ASSERT_TRUE(Renderer().Drawing());
  State().theDataSet->dirty = false;
  window_.reset();
  QApplication::processEvents();
}

}  // namespace
