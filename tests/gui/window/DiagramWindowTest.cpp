// The diagram in the real window, offscreen: the paint of a small network, the Edit
// commands that act on it, the scroll bars and the layout timer.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QImage>
#include <QScrollBar>
#include <QTabWidget>
#include <cmath>

#include "core/maintenance/NetworkMenu.h"
#include "core/window/WindowLayout.h"
#include "gui/platform/CanvasView.h"
#include "gui/platform/Command.h"
#include "gui/platform/QtTestApp.h"
#include "gui/shell/MenuBar.h"
#include "gui/window/Screenshots.h"
#include "gui/window/Window1.h"

using namespace skein;

namespace {

class DiagramWindowTest : public ::testing::Test {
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

  // AB1 <- CD2 (3), CD2 <- AB1 (1), EF3 <- AB1 (2), and GH4 alone, around (700, 500).
  std::shared_ptr<NetworkClass> AddSmallNetwork() {
    auto n = std::make_shared<NetworkClass>();
    n->name = "Network 1";
    n->members = {"AB1", "CD2", "EF3", "GH4"};
    const PointD at[] = {{600, 450}, {800, 450}, {700, 600}, {850, 620}};
    for (const PointD& p : at) {
      auto node = std::make_shared<NetworkDiagramNodeClass>();
      node->x = p.x;
      node->y = p.y;
      n->nodes.push_back(node);
    }
    n->toFromArray.assign(4, std::vector<int64_t>(4, 0));
    n->toFromArray[0][1] = 3;
    n->toFromArray[1][0] = 1;
    n->toFromArray[2][0] = 2;
    n->nodes[0]->neighbors = {1, 2};
    n->nodes[1]->neighbors = {0};
    n->nodes[2]->neighbors = {0};
    n->nodes[1]->anchored = 1;
    n->nodes[2]->highlight = 5;
    State().theDataSet->networks.push_back(n);
    RunCommand([&] { SetNetworkPopupMenu(State()); });
    return n;
  }

  void ShowPage(int page) {
    window_->TabPanel1()->setCurrentIndex(page);
    QApplication::processEvents();
  }

  void Choose(const std::string& item) {
    window_->MenuBar().Dispatch(item);
    QApplication::processEvents();
  }

  QImage Canvas() { return window_->Canvas("Canvas1")->grab().toImage(); }

  // A diagram x inside AB1's box (at x 600) but left of its text: white whatever the font.
  int InAB1sBoxMargin() {
    const int w = QFontMetrics(window_->Canvas("Canvas1")->font()).horizontalAdvance("AB1");
    return 600 - w / 2 - 5;
  }

  AppState app_;
  std::unique_ptr<Window1> window_;
};

TEST_F(DiagramWindowTest, TheSelectedNetworkIsCentredAndPaintedOnTheCanvas) {
  auto n = AddSmallNetwork();
  // Centred on the mean (737, 530) by the menu's refill; the bars follow.
  EXPECT_TRUE(n->didAutoCenter);
  EXPECT_EQ(n->translateX, 737 - 593);
  EXPECT_EQ(n->translateY, 530 - 276);
  EXPECT_EQ(State().ScrollBarHorizontal.Value(), n->translateX);
  EXPECT_EQ(State().ScrollBarHorizontal.Maximum(), 4096 - 1186);
  EXPECT_EQ(State().ScrollBarVertical.Maximum(), 3072 - 552);
  EXPECT_FALSE(State().theDataSet->dirty);

  ShowPage(kDiagramPage);
  const QImage image = Canvas();
  // Background, a box's white fill, and EF3's red frame, at their canvas points.
  EXPECT_EQ(image.pixelColor(5, 5), QColor(220, 220, 220));
  EXPECT_EQ(image.pixelColor(static_cast<int>(InAB1sBoxMargin() - n->translateX), static_cast<int>(450 - n->translateY)),
            QColor(255, 255, 255));
  EXPECT_EQ(State().lineCoordinates.edges.size(), 3u);

  EXPECT_TRUE(test::SaveScreenshot(*window_, "diagram-small-network.png"));
}

TEST_F(DiagramWindowTest, ScrollingMovesTheViewAndKeepsTheProjectUnchanged) {
  auto n = AddSmallNetwork();
  ShowPage(kDiagramPage);
  auto* bar = qobject_cast<QScrollBar*>(window_->Control("ScrollBarHorizontal"));
  ASSERT_NE(bar, nullptr);
  bar->setValue(700);
  QApplication::processEvents();
  EXPECT_EQ(n->translateX, 700);
  EXPECT_FALSE(State().theDataSet->dirty);
}

TEST_F(DiagramWindowTest, AutoCenterTakesNegativeOffsetsThatTheBarsKeep) {
  auto n = AddSmallNetwork();
  for (const auto& node : n->nodes) node->x = 15;  // the mean lies left of half the canvas
  ShowPage(kDiagramPage);
  Choose("EditAutoCenterNetwork");
  EXPECT_EQ(n->translateX, 15 - 593);
  EXPECT_EQ(State().ScrollBarHorizontal.Value(), -578);
  // A repaint and a sync of the views do not clamp the offset back into the bar's range.
  window_->SyncViews();
  QApplication::processEvents();
  EXPECT_EQ(n->translateX, -578);
  EXPECT_EQ(Canvas().pixelColor(5, 5), window_->Canvas("Canvas1")->palette().window().color());
  EXPECT_EQ(window_->MenuBar().Action("EditAutoCenterNetwork")->shortcut(), QKeySequence("Ctrl+Y"));
  EXPECT_EQ(window_->MenuBar().Action("EditAutoCenterAllNetworks")->shortcut(), QKeySequence("Ctrl+Shift+Y"));
}

TEST_F(DiagramWindowTest, ReplotIsEnabledOnlyOnTheDiagramPage) {
  AddSmallNetwork();
  QAction* replot = window_->MenuBar().Action("EditReplotCallsigns");
  ShowPage(0);
  window_->MenuBar().UpdateEnabling();
  EXPECT_FALSE(replot->isEnabled());
  ShowPage(kDiagramPage);
  window_->MenuBar().UpdateEnabling();
  EXPECT_TRUE(replot->isEnabled());
  for (const char* item : {"EditCopyImage", "EditAutoCenterNetwork", "EditAutoCenterAllNetworks"}) {
    EXPECT_TRUE(window_->MenuBar().Action(item)->isEnabled()) << item;
  }
  Choose("EditReplotCallsigns");
  for (const auto& node : State().theDataSet->networks[0]->nodes) {
    EXPECT_GE(node->x, 1898);
    EXPECT_LE(node->x, 2198);
    EXPECT_GE(node->y, 1386);
    EXPECT_LE(node->y, 1686);
  }
  EXPECT_FALSE(State().theDataSet->dirty);
}

TEST_F(DiagramWindowTest, CopyImagePutsTheLinkedNodesBoxOnTheClipboard) {
  AddSmallNetwork();
  QGuiApplication::clipboard()->clear();
  Choose("EditCopyImage");  // not shown yet: the picture is drawn for the copy
  const QImage image = QGuiApplication::clipboard()->image();
  // Linked nodes span 600..800 by 450..600; 100 and 40 more on each side.
  EXPECT_EQ(image.size(), QSize(400, 230));
  EXPECT_EQ(image.pixelColor(2, 2), QColor(220, 220, 220));
  EXPECT_EQ(image.pixelColor(InAB1sBoxMargin() - 500, 40), QColor(255, 255, 255));
  bool red = false;  // EF3's frame
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) red = red || image.pixelColor(x, y) == QColor(255, 0, 0);
  EXPECT_TRUE(red);
}

TEST_F(DiagramWindowTest, CopyImageOfANetworkWiderThanTheAreaHoldsItsDrawnNodes) {
  // FAR lies far left of the area; WEST and EAST near its two side edges; a chain of links.
  auto n = std::make_shared<NetworkClass>();
  n->name = "Wide";
  n->members = {"FAR", "WEST", "EAST"};
  const PointD at[] = {{-100000, 1500}, {60, 1500}, {4050, 1600}};
  for (const PointD& p : at) {
    auto node = std::make_shared<NetworkDiagramNodeClass>();
    node->x = p.x;
    node->y = p.y;
    n->nodes.push_back(node);
  }
  n->toFromArray.assign(3, std::vector<int64_t>(3, 0));
  n->toFromArray[0][1] = 1;
  n->toFromArray[1][2] = 1;
  State().theDataSet->networks.push_back(n);
  RunCommand([&] { SetNetworkPopupMenu(State()); });
  QGuiApplication::clipboard()->clear();
  Choose("EditCopyImage");
  const QImage image = QGuiApplication::clipboard()->image();
  // The whole area's width, from its left edge; 1460 to 1640 high.
  ASSERT_EQ(image.size(), QSize(4096, 180));
  const QFontMetrics metrics(window_->Canvas("Canvas1")->font());
  for (int i = 1; i < 3; ++i) {
    // Within the box, left of the text: the box's white fill.
    const std::string& callsign = n->members[static_cast<size_t>(i)];
    const int x = static_cast<int>(at[i].x) - metrics.horizontalAdvance(QString::fromStdString(callsign)) / 2 - 5;
    EXPECT_EQ(image.pixelColor(x, static_cast<int>(at[i].y) - 1460), QColor(255, 255, 255)) << callsign;
  }
}

TEST_F(DiagramWindowTest, AutoArrangeRunsTheTimerWhichMovesTheNodes) {
  auto n = AddSmallNetwork();
  const double before = n->nodes[0]->x;
  State().CheckBoxAutoArrange.SetValue(true);
  EXPECT_TRUE(State().TimerComputeForces.Running());
  EXPECT_TRUE(State().theDataSet->dirty);
  State().theDataSet->dirty = false;
  RunTick([&] { State().TimerComputeForces.Fire(); });
  EXPECT_NE(n->nodes[0]->x, before);
  EXPECT_EQ(n->nodes[1]->x, 800);  // anchored
  EXPECT_FALSE(State().theDataSet->dirty);
  EXPECT_EQ(State().Label2.Text().rfind("L: 50   K_r: 22500   K_s: ", 0), 0u);
  State().CheckBoxAutoArrange.SetValue(false);
  EXPECT_FALSE(State().TimerComputeForces.Running());
}

TEST_F(DiagramWindowTest, ArrangedByTheLayoutTheLinkedNodesSettleApart) {
  // A ring of eight stations around a hub, all thrown near the middle.
  auto n = std::make_shared<NetworkClass>();
  n->name = "Ring";
  const int count = 9;
  n->toFromArray.assign(count, std::vector<int64_t>(count, 0));
  for (int i = 0; i < count; ++i) {
    n->members.push_back(i == 0 ? "HUB" : "ST" + std::to_string(i));
    auto node = std::make_shared<NetworkDiagramNodeClass>();
    node->x = 2048 + (i * 37) % 50;
    node->y = 1536 + (i * 53) % 50;
    n->nodes.push_back(node);
  }
  for (int i = 1; i < count; ++i) {
    n->toFromArray[0][static_cast<size_t>(i)] = i;
    n->toFromArray[static_cast<size_t>(i % (count - 1) + 1)][static_cast<size_t>(i)] = 1;
  }
  for (int t = 0; t < count; ++t) {
    for (int f = 0; f < count; ++f) {
      if (t != f && (n->toFromArray[t][f] > 0 || n->toFromArray[f][t] > 0)) n->nodes[t]->neighbors.push_back(f);
    }
  }
  State().theDataSet->networks.push_back(n);
  RunCommand([&] { SetNetworkPopupMenu(State()); });
  ShowPage(kDiagramPage);
  for (int tick = 0; tick < 40; ++tick) RunTick([&] { State().TimerComputeForces.Fire(); });
  Choose("EditAutoCenterNetwork");
  for (int i = 1; i < count; ++i) {
    const double d = std::hypot(n->nodes[static_cast<size_t>(i)]->x - n->nodes[0]->x,
                                n->nodes[static_cast<size_t>(i)]->y - n->nodes[0]->y);
    EXPECT_GT(d, 50) << i;
    EXPECT_LT(d, 400) << i;
  }
  EXPECT_TRUE(test::SaveScreenshot(*window_, "diagram-arranged.png"));
}

TEST_F(DiagramWindowTest, ResizingTheWindowSetsTheScrollRangesFromTheCanvas) {
  auto* horizontal = qobject_cast<QScrollBar*>(window_->Control("ScrollBarHorizontal"));
  auto* vertical = qobject_cast<QScrollBar*>(window_->Control("ScrollBarVertical"));
  ASSERT_TRUE(horizontal && vertical);
  // Each size, larger and back, shows at once on the bars: no command or mouse move follows.
  const QSize design = window_->size();
  const struct {
    int dw, dh;
  } sizes[] = {{100, 50}, {0, 0}, {-200, -100}};
  for (const auto& s : sizes) {
    window_->resize(design.width() + s.dw, design.height() + s.dh);
    QApplication::processEvents();
    EXPECT_EQ(State().Canvas1.Width(), 1186 + s.dw);
    EXPECT_EQ(State().ScrollBarHorizontal.Maximum(), 4096 - 1186 - s.dw);
    EXPECT_EQ(State().ScrollBarVertical.Maximum(), 3072 - 552 - s.dh);
    EXPECT_EQ(horizontal->maximum(), 4096 - 1186 - s.dw) << s.dw;
    EXPECT_EQ(vertical->maximum(), 3072 - 552 - s.dh) << s.dh;
  }
}

}  // namespace
