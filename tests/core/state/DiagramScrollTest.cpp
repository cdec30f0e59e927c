// The view offsets: scroll ranges, the bars' handlers, centring with its truncations and
// skips, and the two Edit commands. None of it marks the project changed.

#include "core/diagram/DiagramFixture.h"
#include "core/maintenance/NetworkMenu.h"
#include "core/state/DiagramScroll.h"

using namespace skein;
using namespace skein::test;

namespace {

// Fixture for the view-offset tests; the 1186-by-552 canvas is the fixture's, so half of it, 593
// and 276, recurs in every expected offset.
class DiagramScrollTest : public DiagramTest {};

// Each maximum is the project area less the canvas, so the default area is 2910 wider and 2520
// taller than the canvas; a narrower area is not clamped, 1000 - 1186 giving -186.
TEST_F(DiagramScrollTest, ScrollMaximaAreTheAreaLessTheCanvasWithNoLowerLimit) {
  SetScrollBars(state);
  EXPECT_EQ(state.ScrollBarHorizontal.Maximum(), 2910);
  EXPECT_EQ(state.ScrollBarVertical.Maximum(), 2520);
  project().width = 1000;
  state.Canvas1.SetSize(1186, 552);
  SetScrollBars(state);
  EXPECT_EQ(state.ScrollBarHorizontal.Maximum(), -186);
  // With no data set, SetScrollBars returns without touching the bars, so they keep the last
  // maxima.
  state.theDataSet.reset();
  SetScrollBars(state);  // no project: nothing
  EXPECT_EQ(state.ScrollBarHorizontal.Maximum(), -186);
}

TEST_F(DiagramScrollTest, CentringTakesTheMeanCutAtEveryAdditionLessHalfTheCanvas) {
  struct Case {
    double x1, x2;
    int64_t canvasWidth, translateX;
  };
  // First case: 10.7 cuts to 10, 10 + 20.6 = 30.6 cuts to 30, mean 15, less 593 gives -578; a 1185
  // canvas halves to 592, giving -577; negatives cut toward zero: -3, then -5, mean -2, less 593.
  const Case cases[] = {{10.7, 20.6, 1186, -578}, {10.7, 20.6, 1185, -577}, {-3.5, -2.5, 1186, -2 - 593}};
  for (const Case& c : cases) {
    auto n = AddNetwork({"A", "B"}, {{c.x1, 1000}, {c.x2, 2000}});
    state.Canvas1.SetSize(c.canvasWidth, 552);
    AutoCenterNetwork(state, *n);
    EXPECT_EQ(n->translateX, c.translateX) << c.x1 << " " << c.x2 << " " << c.canvasWidth;
    // The y values 1000 and 2000 average to 1500, less half the 552 canvas.
    EXPECT_EQ(n->translateY, 1500 - 276);
    EXPECT_TRUE(n->didAutoCenter);
  }
  // Centring moves only view offsets, so the project stays unchanged.
  EXPECT_FALSE(project().dirty);
}

// An empty network keeps its offset and its flag, so a later centring is not blocked.
TEST_F(DiagramScrollTest, CentringSkipsEmptyNetworksAndSmallAreas) {
  auto empty = AddNetwork({}, {});
  empty->translateX = 7;
  AutoCenterNetwork(state, *empty);
  EXPECT_EQ(empty->translateX, 7);
  EXPECT_FALSE(empty->didAutoCenter);

  auto n = AddNetwork({"A"}, {{500, 300}});
  project().width = 1000;
  project().height = 500;
  // Centring needs the area to be strictly larger than the canvas on an axis; here neither is, so
  // nothing moves and the flag stays clear.
  AutoCenterNetwork(state, *n);  // smaller than the canvas both ways
  EXPECT_FALSE(n->didAutoCenter);
  EXPECT_EQ(n->translateX, 0);

  project().width = 1186;  // as wide as the canvas: only y is centred
  project().height = 3072;
  AutoCenterNetwork(state, *n);
  EXPECT_TRUE(n->didAutoCenter);
  EXPECT_EQ(n->translateX, 0);
  // Only y is centred: the lone node at 300 less 276.
  EXPECT_EQ(n->translateY, 300 - 276);
}

TEST_F(DiagramScrollTest, ABarMoveIsTheSelectedNetworksOffsetAndRepaints) {
  auto n = AddNetwork({"A"}, {{0, 0}});
  state.PopupMenuNetworks.SetListIndex(0);
  const uint64_t paints = state.Canvas1.RefreshCount();
  state.ScrollBarHorizontal.SetValue(700);
  // The handler copies the bar value without checking it against the range.
  state.ScrollBarVertical.SetValue(-40);  // kept, though below the range
  EXPECT_EQ(n->translateX, 700);
  EXPECT_EQ(n->translateY, -40);
  // Each bar move repaints once.
  EXPECT_EQ(state.Canvas1.RefreshCount(), paints + 2);
  EXPECT_FALSE(project().dirty);
  // With no network selected, bar moves are ignored.
  state.PopupMenuNetworks.SetListIndex(-1);
  state.ScrollBarHorizontal.SetValue(5);
  EXPECT_EQ(n->translateX, 700);
}

// The commands centre whatever the flag says, and afterwards the bars show the selected network's
// offsets.
TEST_F(DiagramScrollTest, TheCommandsCentreAndTheBarsFollow) {
  auto a = AddNetwork({"A", "B"}, {{10.7, 1000}, {20.6, 2000}});
  auto b = AddNetwork({"C"}, {{3000, 3000}});
  a->didAutoCenter = b->didAutoCenter = true;  // as read from a project file
  state.PopupMenuNetworks.SetListIndex(1);
  EXPECT_TRUE(_EditAutoCenterNetwork_Action(state));
  EXPECT_EQ(b->translateX, 3000 - 593);
  // The single command touches only the selected network.
  EXPECT_EQ(a->translateX, 0);
  EXPECT_EQ(state.ScrollBarHorizontal.Value(), 3000 - 593);

  state.PopupMenuNetworks.SetListIndex(0);
  EXPECT_TRUE(_EditAutoCenterAllNetworks_Action(state));
  EXPECT_EQ(a->translateX, -578);
  EXPECT_EQ(state.ScrollBarHorizontal.Value(), -578);
  EXPECT_EQ(state.ScrollBarVertical.Value(), 1500 - 276);
  EXPECT_FALSE(project().dirty);

  state.PopupMenuNetworks.SetListIndex(-1);
  b->translateX = 1;
  // With nothing selected, the single command still reports handled, and the all command still
  // centres every network, b included.
  EXPECT_TRUE(_EditAutoCenterNetwork_Action(state));
  EXPECT_TRUE(_EditAutoCenterAllNetworks_Action(state));  // still centres every network
  EXPECT_EQ(b->translateX, 3000 - 593);
}

// Refilling the menu centres only networks whose flag is clear, then selects the first, so the
// bars take a's offset of 1000 - 593 = 407.
TEST_F(DiagramScrollTest, TheMenuRefillCentresOnlyNetworksNotYetCentred) {
  auto a = AddNetwork({"A"}, {{1000, 1000}});
  auto b = AddNetwork({"B"}, {{2000, 2000}});
  b->didAutoCenter = true;
  const uint64_t paints = state.Canvas1.RefreshCount();
  SetNetworkPopupMenu(state);
  EXPECT_GT(state.Canvas1.RefreshCount(), paints);  // the selection of the first network repaints
  EXPECT_EQ(a->translateX, 1000 - 593);
  EXPECT_EQ(b->translateX, 0);
  EXPECT_EQ(state.ScrollBarHorizontal.Value(), a->translateX);
  EXPECT_FALSE(project().dirty);
}

}  // namespace
