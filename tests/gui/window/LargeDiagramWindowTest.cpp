// A network too large to draw or lay out on the window's thread, in the real window
// offscreen: its picture is drawn beside the window and is the one the paint would draw;
// "Auto Arrange" runs its steps beside the window, shows them, and stops when unticked or
// when its worker fails.
// The tests wait for the drawing and the steps by running the event loop until they are
// there (they time nothing).

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <functional>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/diagram/DiagramLayout.h"
#include "core/maintenance/NetworkMenu.h"
#include "core/state/BackgroundLayout.h"
#include "core/state/LayoutWorker.h"
#include "core/window/WindowLayout.h"
#include "gui/platform/CanvasView.h"
#include "gui/platform/Command.h"
#include "gui/platform/ControlViews.h"
#include "gui/platform/QtTestApp.h"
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

// The worker's first hand-over fails, as when memory runs out in it.
TEST_F(LargeDiagramWindowTest, AFailedLayoutIsShownOnceUnticksAutoArrangeAndTickingAgainMovesTheNodes) {
  auto n = AddLargeNetwork();
  auto* box = qobject_cast<QCheckBox*>(window_->Control("CheckBoxAutoArrange"));
  auto* timer = qobject_cast<TimerView*>(window_->Control("TimerComputeForces"));
  struct Shown {
    std::string message;
    bool ticked, timerActive;
  };
  std::vector<Shown> shown;
  SetFailureReporter([&](const std::string& m) { shown.push_back({m, box->isChecked(), timer->Active()}); });
  struct Restore {
    ~Restore() { SetFailureReporter(nullptr); }
  } restore;
  const double before = n->nodes[0]->x;
  LayoutWorker::FailHandOversForTests(1);
  box->click();
  ASSERT_TRUE(EventsUntil([&] { return !shown.empty(); }));
  // Many periods of the timer later: still the one message, and nothing moves.
  for (int i = 0; i < 30; ++i) QApplication::processEvents(QEventLoop::AllEvents, 10);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].message, std::string(kCommandFailedPrefix) + std::bad_alloc().what());
  EXPECT_FALSE(shown[0].ticked);  // the window behind the message shows it stopped
  EXPECT_FALSE(shown[0].timerActive);
  ASSERT_FALSE(box->isChecked());
  EXPECT_FALSE(timer->Active());
  EXPECT_FALSE(BackgroundLayoutOf(State()).Running());
  EXPECT_EQ(n->nodes[0]->x, before);

  box->click();
  ASSERT_TRUE(EventsUntil([&] { return BackgroundLayoutOf(State()).StepsShown() >= kLayoutStepsPerTick; }));
  EXPECT_NE(n->nodes[0]->x, before);
  EXPECT_EQ(shown.size(), 1u);
  box->click();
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
