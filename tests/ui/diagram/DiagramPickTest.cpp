// Picking a node with the mouse and dragging it.

#include <gtest/gtest.h>

#include "ui/diagram/DiagramInteractionFixture.h"
#include "ui/diagram/DiagramPick.h"

using namespace skein;

namespace {

class DiagramPickTest : public test::DiagramInteractionFixture {};

// The canvas point plus the translation is the diagram point: (50 + 50, 40 + 60) = (100, 100). A
// node is hit only when its distance is below 20, and the first shown node in list order wins even
// when a later one is nearer.
TEST_F(DiagramPickTest, HitTestIsStrictlyWithinTwentyFirstShownNodeInListOrderWins) {
  auto net = Network({"A", "B", "C", "D"}, {{119, 100}, {120, 100}, {100, 100}, {300, 300}});
  net->translateX = 50;
  net->translateY = 60;
  // Canvas (50, 40) is diagram (100, 100).
  struct Case {
    const char* what;
    int64_t hiddenNode;
    PointD nodeA;
    int64_t expected;
  };
  const Case cases[] = {
      {"A at 19 is hit before the nearer C", -1, {119, 100}, 0},
      {"A at exactly 20 is not, C is", -1, {120, 100}, 2},
      {"A at 19.99 is hit", -1, {119.99, 100}, 0},
      {"a hidden A is skipped, C after it is hit", 0, {110, 100}, 2},
      {"nothing within reach", 2, {200, 100}, -1},
  };
  for (const Case& c : cases) {
    // Highlights are reset each round so that a node hidden in one case is shown again in the
    // next.
    for (auto& node : net->nodes) node->highlight = 0;
    // B at 130 is 30 away and is never in reach.
    net->nodes[1]->x = 130;
    if (c.hiddenNode >= 0) net->nodes[static_cast<size_t>(c.hiddenNode)]->highlight = -1;
    net->nodes[0]->x = c.nodeA.x;
    net->nodes[0]->y = c.nodeA.y;
    EXPECT_EQ(NodeHitTest(*net, 50, 40), c.expected) << c.what;
  }
  // A highlighted node counts as shown.
  net->nodes[3]->highlight = 7;
  // Canvas (250, 240) is diagram (300, 300), where D sits; a highlight of 7 does not hide it.
  EXPECT_EQ(NodeHitTest(*net, 250, 240), 3);
}

// With translation (100, 40), the press at canvas (30, 0) is diagram (130, 40), which is 15 right
// of A at (115, 40).
TEST_F(DiagramPickTest, DragPutsTheNodeUnderThePointerAndMarksTheProject) {
  auto net = Network({"A", "B"}, {{115, 40}, {500, 500}});
  net->nodes[0]->anchored = 1;
  net->translateX = 100;
  net->translateY = 40;
  // Pressed 15 right of its centre: claimed, nothing moves yet.
  EXPECT_TRUE(Canvas1_MouseDown(state, 30, 0, false));
  EXPECT_EQ(state.clickedNode, net->nodes[0]);
  EXPECT_FALSE(project().dirty);
  const uint64_t refreshes = state.Canvas1.RefreshCount();
  // The drag to canvas (37, 12) puts A at diagram (137, 52), exactly under the pointer: the 15
  // offset from the press is not kept. Each drag refreshes the canvas once and marks the project
  // dirty.
  Canvas1_MouseDrag(state, 37, 12);
  EXPECT_EQ(state.Canvas1.RefreshCount(), refreshes + 1);
  EXPECT_EQ(net->nodes[0]->x, 137.0);
  EXPECT_EQ(net->nodes[0]->y, 52.0);
  EXPECT_EQ(net->nodes[0]->anchored, 1);
  EXPECT_TRUE(project().dirty);
  // Past the canvas's left edge the node goes negative.
  Canvas1_MouseDrag(state, -150, 12);
  // Positions are not clamped: canvas -150 plus 100 gives -50.
  EXPECT_EQ(net->nodes[0]->x, -50.0);
  Canvas1_MouseUp(state);
  EXPECT_EQ(state.clickedNode, nullptr);
  EXPECT_EQ(net->nodes[1]->x, 500.0);
}

// Only a drag moves a node or marks the project; a press and release 2 off the centre leave both
// alone.
TEST_F(DiagramPickTest, PressAndReleaseWithoutDragChangeNothing) {
  auto net = Network({"A"}, {{10, 10}});
  EXPECT_TRUE(Canvas1_MouseDown(state, 12, 10, false));
  Canvas1_MouseUp(state);
  EXPECT_EQ(net->nodes[0]->x, 10.0);
  EXPECT_FALSE(project().dirty);
  EXPECT_EQ(state.clickedNode, nullptr);
}

// A press that is not claimed leaves an earlier clickedNode in place, and only a release clears
// it.
TEST_F(DiagramPickTest, UnclaimedPressesLeaveTheStateAndADragWithoutANodeDoesNothing) {
  auto net = Network({"A"}, {{10, 10}});
  auto held = std::make_shared<NetworkDiagramNodeClass>();
  state.clickedNode = held;
  EXPECT_FALSE(Canvas1_MouseDown(state, 10, 10, true)) << "contextual click";
  EXPECT_EQ(state.clickedNode, held);
  EXPECT_FALSE(Canvas1_MouseDown(state, 100, 100, false)) << "off every node";
  EXPECT_FALSE(Canvas1_MouseDown(state, 100, 100, true)) << "contextual, off every node";
  EXPECT_EQ(state.clickedNode, held);

  state.clickedNode.reset();
  const uint64_t refreshes = state.Canvas1.RefreshCount();
  // With no clicked node a drag neither refreshes the canvas nor marks the project.
  Canvas1_MouseDrag(state, 50, 50);
  EXPECT_EQ(state.Canvas1.RefreshCount(), refreshes);
  EXPECT_EQ(net->nodes[0]->x, 10.0);
  EXPECT_FALSE(project().dirty);

  // No network selected: no press is claimed and a drag changes nothing.
  state.PopupMenuNetworks.SetListIndex(-1);
  EXPECT_FALSE(Canvas1_MouseDown(state, 10, 10, false));
  state.clickedNode = net->nodes[0];
  Canvas1_MouseDrag(state, 50, 50);
  EXPECT_EQ(state.Canvas1.RefreshCount(), refreshes);
  EXPECT_EQ(net->nodes[0]->x, 10.0);
  EXPECT_FALSE(project().dirty);
}

}  // namespace
