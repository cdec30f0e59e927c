// The diagram worked with the mouse in the real window, offscreen: dragging a node, the
// node menu (hide, colour, edit callsign), the pointer read-out in LabelStatus, and the
// two Edit commands that hide and show a whole network.

#include <gtest/gtest.h>

#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

#include "gui/window/CallSignEditWindow.h"
#include "gui/window/DiagramWindowFixture.h"

using namespace skein;

namespace {

// Each test starts from four messages (to, from) made into a network by Update Networks. The test
// then has three of its members placed at canvas points with the view unscrolled, and dirty
// cleared. Its checks on dirty therefore see only what the test itself does.
class DiagramEndToEndTest : public test::DiagramWindowFixture {
 protected:
  void SetUp() override {
    DiagramWindowFixture::SetUp();
    // AB1 gets two messages from CD2 and one from EF3, and CD2 gets one from AB1. So AB1 has two
    // neighbours, and the AB1–CD2 line carries 2 + 1 = 3 messages.
    MakeProject({{"AB1", "CD2"}, {"AB1", "CD2"}, {"CD2", "AB1"}, {"EF3", "AB1"}});
    Place({{"AB1", {200, 200}}, {"CD2", {500, 200}}, {"EF3", {200, 450}}});
    Project().dirty = false;
  }

  // The pointer read-out, as the window state holds it.
  std::string Status() { return State().LabelStatus.Text(); }
};

TEST_F(DiagramEndToEndTest, DraggingANodeMovesItAndMarksTheProject) {
  // The press lands 10 right of and 5 below AB1's centre (200, 200), yet the node ends at the
  // release point (320, 280). The node's centre follows the pointer rather than keeping that
  // offset.
  QTest::mousePress(&Canvas(), Qt::LeftButton, {}, {210, 205});
  QTest::mouseMove(&Canvas(), {300, 260});
  QTest::mouseMove(&Canvas(), {320, 280});
  QTest::mouseRelease(&Canvas(), Qt::LeftButton, {}, {320, 280});
  EXPECT_EQ(NodeOf("AB1").x, 320.0);
  EXPECT_EQ(NodeOf("AB1").y, 280.0);
  EXPECT_TRUE(Project().dirty);
  // The grabbed node is let go at release, so a later move drags nothing.
  EXPECT_EQ(State().clickedNode, nullptr);

  // A press off every node is not claimed: the move after it drags nothing.
  Project().dirty = false;
  QTest::mousePress(&Canvas(), Qt::LeftButton, {}, {700, 500});
  QTest::mouseMove(&Canvas(), {500, 200});
  QTest::mouseRelease(&Canvas(), Qt::LeftButton, {}, {500, 200});
  EXPECT_EQ(NodeOf("CD2").x, 500.0);
  EXPECT_FALSE(Project().dirty);
}

TEST_F(DiagramEndToEndTest, ANodeDraggedPastTheCanvasStaysInTheAreaAndIsGrabbedAgain) {
  QTest::mousePress(&Canvas(), Qt::LeftButton, {}, {500, 200});
  QTest::mouseMove(&Canvas(), {1100, 300});
  // Dragged to 9000, x is held at 4095, inside the 4096-wide area; y follows the pointer.
  QTest::mouseMove(&Canvas(), {9000, 300});
  QTest::mouseRelease(&Canvas(), Qt::LeftButton, {}, {9000, 300});
  EXPECT_EQ(NodeOf("CD2").x, 4095.0);
  EXPECT_EQ(NodeOf("CD2").y, 300.0);

  // The bar dragged to its end brings the node under the pointer, drawn and grabbed.
  auto* bar = qobject_cast<QScrollBar*>(Window().Control("ScrollBarHorizontal"));
  ASSERT_NE(bar, nullptr);
  bar->setValue(bar->maximum());
  Canvas().repaint();
  QApplication::processEvents();
  // A diagram x minus the horizontal offset gives the canvas x. The assertion checks that the bar
  // at its end brings that point onto the canvas.
  const QPoint at(static_cast<int>(4095 - Shown().translateX), 300);
  ASSERT_LT(at.x(), Canvas().width());
  // Within CD2's box, left of its text.
  const QPoint inBox = at - QPoint(QFontMetrics(Canvas().font()).horizontalAdvance("CD2") / 2 + 5, 0);
  EXPECT_EQ(Canvas().grab().toImage().pixelColor(inBox), QColor(255, 255, 255));
  QTest::mousePress(&Canvas(), Qt::LeftButton, {}, at);
  EXPECT_EQ(State().clickedNode.get(), &NodeOf("CD2"));
  QTest::mouseRelease(&Canvas(), Qt::LeftButton, {}, at);
}

TEST_F(DiagramEndToEndTest, NodeMenuHidesAndColoursNodes) {
  // ContextMenuAt is false when no menu opens, so no path can be chosen.
  EXPECT_FALSE(ContextMenuAt({700, 500}, {})) << "no menu off the nodes";
  EXPECT_TRUE(ContextMenuAt({500, 200}, {"Set Highlight Color", "Red"}));
  // Red is stored as highlight 5; Hide stores -1.
  EXPECT_EQ(NodeOf("CD2").highlight, 5);
  EXPECT_TRUE(Project().dirty);
  EXPECT_TRUE(ContextMenuAt({200, 450}, {"Hide"}));
  EXPECT_EQ(NodeOf("EF3").highlight, -1);
  EXPECT_FALSE(ContextMenuAt({200, 450}, {})) << "a hidden node has no menu";
  Screenshot("diagram-node-menu.png");
  // Show Neighbors on AB1 sets both its neighbours back to 0: EF3 from hidden, and CD2 from Red.
  EXPECT_TRUE(ContextMenuAt({200, 200}, {"Show Neighbors"}));
  EXPECT_EQ(NodeOf("EF3").highlight, 0);
  EXPECT_EQ(NodeOf("CD2").highlight, 0);
}

TEST_F(DiagramEndToEndTest, HideAllAndShowAllFromTheEditMenu) {
  QAction* hide = Window().MenuBar().Action("EditHideAllCallsignsInNetwork");
  QAction* show = Window().MenuBar().Action("EditShowAllCallsignsInNetwork");
  ASSERT_TRUE(hide && show);
  // Enabling is read only after it is refreshed.
  Window().MenuBar().UpdateEnabling();
  EXPECT_TRUE(hide->isEnabled());
  EXPECT_TRUE(show->isEnabled());
  hide->trigger();
  QApplication::processEvents();
  for (const auto& node : Shown().nodes) EXPECT_EQ(node->highlight, -1);
  EXPECT_TRUE(Project().dirty);
  // With every node hidden, AB1's point opens no menu either.
  EXPECT_FALSE(ContextMenuAt({200, 200}, {}));
  show->trigger();
  QApplication::processEvents();
  for (const auto& node : Shown().nodes) EXPECT_EQ(node->highlight, 0);
}

TEST_F(DiagramEndToEndTest, PointerReadsOutNodesEdgesAndTheNetworkLine) {
  QTest::mouseMove(&Canvas(), {205, 210});
  EXPECT_EQ(Status(), "AB1 2 neighbor(s)");
  // On the line between AB1 and CD2, as the last paint drew it: the edge whose receiver
  // comes first among the members leads.
  const auto& members = Shown().members;
  // Positions in members decide which end of the AB1–CD2 edge is named first in the read-out.
  const bool ab1First = std::find(members.begin(), members.end(), "AB1") <
                        std::find(members.begin(), members.end(), "CD2");
  QTest::mouseMove(&Canvas(), {350, 203});
  EXPECT_EQ(Status(), std::string(ab1First ? "AB1 CD2" : "CD2 AB1") + " Frequencies: 7102.5 USB kHz: 3 messages");
  QTest::mouseMove(&Canvas(), {700, 550});
  // Off every node and line, only the network's frequencies show, with a trailing blank.
  EXPECT_EQ(Status(), "Frequencies: 7102.5 USB kHz ");
  EXPECT_EQ(Window().findChild<QLabel*>("LabelStatus")->textFormat(), Qt::PlainText);

  // Scrolled, the same edge lies elsewhere on the canvas.
  RunCommand([&] { State().ScrollBarHorizontal.SetValue(100); });
  Canvas().repaint();
  QTest::mouseMove(&Canvas(), {250, 203});
  // A prefix check: rfind from position 0 finds the pair only at the start.
  EXPECT_EQ(Status().rfind(ab1First ? "AB1 CD2 " : "CD2 AB1 ", 0), 0u);
  Screenshot("diagram-readout.png");
}

TEST_F(DiagramEndToEndTest, EditCallsignFromTheNodeMenuRenamesItsMessages) {
  EXPECT_TRUE(ContextMenuAt({500, 200}, {"Edit Callsign"}));
  auto* dialog = Window().findChild<CallSignEditWindow*>("CallSignEditWindow");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle(), "Edit callsign: CD2");
  EXPECT_EQ(dialog->TextField1()->text(), "CD2");
  dialog->TextField1()->setText("QRS");
  QTest::mouseClick(dialog->PushButtonOK(), Qt::LeftButton);
  QApplication::processEvents();
  // Message 0 (to AB1, from CD2) and message 2 (to CD2, from AB1) both follow the rename, on
  // whichever side CD2 stood.
  EXPECT_EQ(Project().messages[0]->fromCallsign, "QRS");
  EXPECT_EQ(Project().messages[2]->toCallsign, "QRS");
  EXPECT_TRUE(Project().dirty);
  // The shown network's members take the new callsign as well.
  EXPECT_NE(std::find(Shown().members.begin(), Shown().members.end(), "QRS"), Shown().members.end());
}

}  // namespace
