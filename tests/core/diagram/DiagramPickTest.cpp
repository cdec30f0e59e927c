// Picking a node with the mouse and dragging it.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/diagram/DiagramPick.h"
#include "gui/window/DiagramInteractionFixture.h"

using namespace skein;

namespace {

// The window-level fixture is needed: these tests go through the canvas mouse handlers and read
// state.clickedNode.
class DiagramPickTest : public test::DiagramInteractionFixture {};

TEST_F(DiagramPickTest, HitTestIsStrictlyWithinTwentyFirstShownNodeInListOrderWins) {
  // B is kept at x = 130, 30 from the pointer and so always out of reach. D is far away.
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
    // Each case starts from all nodes shown and B back at 130.
    for (auto& node : net->nodes) node->highlight = 0;
    net->nodes[1]->x = 130;
    if (c.hiddenNode >= 0) net->nodes[static_cast<size_t>(c.hiddenNode)]->highlight = -1;
    net->nodes[0]->x = c.nodeA.x;
    net->nodes[0]->y = c.nodeA.y;
    // A hit is a distance strictly below 20. The first shown node in member order wins, even when
    // a later one is nearer.
    EXPECT_EQ(NodeHitTest(*net, 50, 40), c.expected) << c.what;
  }
  // A highlighted node counts as shown.
  net->nodes[3]->highlight = 7;
  // Canvas (250, 240) is diagram (300, 300), where D stands.
  EXPECT_EQ(NodeHitTest(*net, 250, 240), 3);
}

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
  Canvas1_MouseDrag(state, 37, 12);
  EXPECT_EQ(state.Canvas1.RefreshCount(), refreshes + 1);
  // Diagram (137, 52) is the pointer itself, not the pointer minus the 15-pixel grab offset. One
  // drag triggers one refresh, and the anchor is kept.
  EXPECT_EQ(net->nodes[0]->x, 137.0);
  EXPECT_EQ(net->nodes[0]->y, 52.0);
  EXPECT_EQ(net->nodes[0]->anchored, 1);
  EXPECT_TRUE(project().dirty);
  // Past the canvas's left edge, off the diagram area, the node stops at the area's edge.
  Canvas1_MouseDrag(state, -150, 12);
  // -150 + 100 = -50 is clamped to 0; y is unchanged.
  EXPECT_EQ(net->nodes[0]->x, 0.0);
  EXPECT_EQ(net->nodes[0]->y, 52.0);
  Canvas1_MouseUp(state);
  EXPECT_EQ(state.clickedNode, nullptr);
  // Releasing clears the held node, and only the dragged node has moved.
  EXPECT_EQ(net->nodes[1]->x, 500.0);
}

// The diagram area is 4096 x 3072 and the canvas 1186 x 552, so the bars reach offsets
// 0 to 2910 and 0 to 2520. Each drag starts on the node at canvas (200, 200).
TEST_F(DiagramPickTest, ADragPastAnEdgeKeepsTheNodeInTheAreaWhereItCanBeGrabbedAgain) {
  struct Case {
    const char* what;
    int64_t translateX, translateY;
    int64_t toX, toY;  // canvas point of the last drag event
    PointD expected;
  };
  const Case cases[] = {
      {"left", 0, 0, -300, 250, {0, 250}},
      {"top", 0, 0, 250, -300, {250, 0}},
      {"right, scrolled to the end", 2910, 0, 1186 + 400, 250, {4095, 250}},
      {"bottom, scrolled to the end", 0, 2520, 250, 552 + 400, {250, 3071}},
      {"right and bottom, far beyond", 2910, 2520, 100000, 100000, {4095, 3071}},
      {"top left, from a view centred beyond the area", -578, -200, -5, -5, {0, 0}},
  };
  for (const Case& c : cases) {
    // The node sits at translate + 200, so canvas (200, 200) lands on it. The newest network is
    // selected.
    auto net = Network({"A"}, {{static_cast<double>(c.translateX + 200), static_cast<double>(c.translateY + 200)}});
    state.PopupMenuNetworks.SetListIndex(static_cast<int64_t>(project().networks.size()) - 1);
    net->translateX = c.translateX;
    net->translateY = c.translateY;
    ASSERT_TRUE(Canvas1_MouseDown(state, 200, 200, false)) << c.what;
    // A halfway drag comes first, so the last event moves a node that is already dragged.
    Canvas1_MouseDrag(state, (200 + c.toX) / 2, (200 + c.toY) / 2);
    Canvas1_MouseDrag(state, c.toX, c.toY);
    Canvas1_MouseUp(state);
    // Positions are kept in 0 to 4095 and 0 to 3071, one short of the area's size. For example,
    // 2910 + 1586 = 4496 is kept at 4095, and the last case's -583, -205 is kept at 0, 0.
    EXPECT_EQ(net->nodes[0]->x, c.expected.x) << c.what;
    EXPECT_EQ(net->nodes[0]->y, c.expected.y) << c.what;

    // Scrolled as far towards it as the bars go, the node lies on the canvas and is picked.
    net->translateX = std::clamp<int64_t>(static_cast<int64_t>(c.expected.x) - 593, 0, 4096 - 1186);
    net->translateY = std::clamp<int64_t>(static_cast<int64_t>(c.expected.y) - 276, 0, 3072 - 552);
    const int64_t canvasX = static_cast<int64_t>(c.expected.x) - net->translateX;
    const int64_t canvasY = static_cast<int64_t>(c.expected.y) - net->translateY;
    EXPECT_TRUE(canvasX >= 0 && canvasX < 1186 && canvasY >= 0 && canvasY < 552) << c.what;
    EXPECT_TRUE(Canvas1_MouseDown(state, canvasX, canvasY, false)) << c.what;
    EXPECT_EQ(state.clickedNode, net->nodes[0]) << c.what;
    Canvas1_MouseUp(state);
  }
}

// A press and release with no drag leaves the position and the dirty flag alone, and still clears
// the held node.
TEST_F(DiagramPickTest, PressAndReleaseWithoutDragChangeNothing) {
  auto net = Network({"A"}, {{10, 10}});
  EXPECT_TRUE(Canvas1_MouseDown(state, 12, 10, false));
  Canvas1_MouseUp(state);
  EXPECT_EQ(net->nodes[0]->x, 10.0);
  EXPECT_FALSE(project().dirty);
  EXPECT_EQ(state.clickedNode, nullptr);
}

TEST_F(DiagramPickTest, UnclaimedPressesLeaveTheStateAndADragWithoutANodeDoesNothing) {
  auto net = Network({"A"}, {{10, 10}});
  auto held = std::make_shared<NetworkDiagramNodeClass>();
  state.clickedNode = held;
  // A contextual press is never claimed, even on a node. An unclaimed press leaves clickedNode as
  // it was.
  EXPECT_FALSE(Canvas1_MouseDown(state, 10, 10, true)) << "contextual click";
  EXPECT_EQ(state.clickedNode, held);
  EXPECT_FALSE(Canvas1_MouseDown(state, 100, 100, false)) << "off every node";
  EXPECT_FALSE(Canvas1_MouseDown(state, 100, 100, true)) << "contextual, off every node";
  EXPECT_EQ(state.clickedNode, held);

  state.clickedNode.reset();
  const uint64_t refreshes = state.Canvas1.RefreshCount();
  // With no held node, a drag does not even refresh.
  Canvas1_MouseDrag(state, 50, 50);
  EXPECT_EQ(state.Canvas1.RefreshCount(), refreshes);
  EXPECT_EQ(net->nodes[0]->x, 10.0);
  EXPECT_FALSE(project().dirty);

  // No network selected: no press is claimed and a drag changes nothing.
  state.PopupMenuNetworks.SetListIndex(-1);
  // With no network selected, even a held node is not moved by a drag and nothing is refreshed.
  EXPECT_FALSE(Canvas1_MouseDown(state, 10, 10, false));
  state.clickedNode = net->nodes[0];
  Canvas1_MouseDrag(state, 50, 50);
  EXPECT_EQ(state.Canvas1.RefreshCount(), refreshes);
  EXPECT_EQ(net->nodes[0]->x, 10.0);
  EXPECT_FALSE(project().dirty);
}

}  // namespace
