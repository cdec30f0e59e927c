/*
 * Checks how pointer and wheel events act on the waterfall's shared window state. A move over the
 * canvas selects the first drawn label within reach and writes its readout to the status label.
 * Wheel events move the two scroll bars. The fixture fakes the drawn-label lists a paint would
 * leave, so hit testing runs without painting. Tests that need redraw requests or preference
 * writes bind the control handlers first.
 */
#include <gtest/gtest.h>

#include "core/networks/NetworkBuildFixture.h"
#include "core/shell/Timestamp.h"
#include "core/state/WaterfallEntries.h"
#include "core/waterfall/WaterfallPointer.h"
#include "core/window/ControlHandlers.h"

namespace skein::test {
namespace {

const std::string kArrow = "\xE2\x86\x92";

class WaterfallPointerTest : public NetworkBuildFixture {
 protected:
  WaterfallPointerTest() {
    project().waterfallEntries = std::make_shared<WaterfallEntriesClass>();
    state.waterfallXOffset = 170;
    state.waterfallYOffset = 30;
    // All four entries share one time and frequency, so their readouts differ only in callsigns
    // and mode.
    const double t = TimestampFromParts(2024, 3, 5, 14, 7, 9);
    AddEntry(E(), 7102.5, "X", t, "AB1", "CD2");  // 0
    AddEntry(E(), 7102.5, "X", t, "AB1", "");     // 1
    AddEntry(E(), 7102.5, "X", t, "", "CD2");     // 2
    AddEntry(E(), 7102.5, "", t, "", "");         // 3
    // Labels as a paint left them: entry 0 at (100, 50), entry 1 at (110, 52).
    E().drawnEntries = {0, 1};
    E().drawnX = {100, 110};
    E().drawnY = {50, 52};
  }
  WaterfallEntriesClass& E() { return *project().waterfallEntries; }
  // Moves the pointer to a plot point (the margins added back).
  void MoveTo(int64_t px, int64_t py) { WaterfallCanvas_MouseMove(state, px + 170, py + 30); }
};

TEST_F(WaterfallPointerTest, ReadOutTextsByKindOfEntry) {
  // With both callsigns the readout is FROM, an ASCII arrow and TO, followed by frequency, mode
  // and UTC time. A TO alone is led by the Unicode arrow instead.
  EXPECT_EQ(WaterfallReadoutText(E(), 0), "AB1 -> CD2 7102.5 X 2024-03-05 14:07:09");
  EXPECT_EQ(WaterfallReadoutText(E(), 1), "AB1 7102.5 X 2024-03-05 14:07:09");
  EXPECT_EQ(WaterfallReadoutText(E(), 2), kArrow + "CD2 7102.5 X 2024-03-05 14:07:09");
  // Empty callsigns and an empty mode leave their blanks, so the other fields keep their places.
  EXPECT_EQ(WaterfallReadoutText(E(), 3), " 7102.5  2024-03-05 14:07:09");
}

TEST_F(WaterfallPointerTest, HitsWithinNineteenAcrossAndFourUpOrDown) {
  struct Case {
    int64_t px, py, selected;
  };
  // Entry 0's anchor is (100, 50); entry 1's (110, 52) is within reach of many of these
  // points too, but the label drawn first wins.
  const Case cases[] = {{100, 50, 0},  {81, 50, 0},  {119, 54, 0}, {100, 46, 0},  {80, 50, -1},
                        {100, 45, -1}, {120, 50, 1}, {129, 56, 1}, {130, 52, -1}, {110, 57, -1}};
  // A point hits a label when it is at most 19 columns and 4 rows from the label's anchor. So (80,
  // 50) and (100, 45) miss entry 0, and (120, 50) misses entry 0 by one column but reaches entry
  // 1.
  for (const Case& c : cases) {
    MoveTo(c.px, c.py);
    EXPECT_EQ(E().selectedEntry, c.selected) << c.px << "," << c.py;
    EXPECT_EQ(state.WaterfallStatusLabel.Text(), c.selected < 0 ? "" : WaterfallReadoutText(E(), c.selected));
  }
}

TEST_F(WaterfallPointerTest, NoLabelsEmptyTheLineAndNoEntriesChangeNothing) {
  state.WaterfallStatusLabel.SetText("summary");
  E().drawnEntries.clear();
  E().drawnX.clear();
  E().drawnY.clear();
  E().selectedEntry = 2;
  MoveTo(100, 50);
  EXPECT_EQ(state.WaterfallStatusLabel.Text(), "");
  EXPECT_EQ(E().selectedEntry, -1);

  state.WaterfallStatusLabel.SetText("summary");
  // Without an entries object, and also without a data set, a move leaves the status line as it
  // was.
  project().waterfallEntries.reset();
  MoveTo(100, 50);
  EXPECT_EQ(state.WaterfallStatusLabel.Text(), "summary");
  state.theDataSet.reset();
  MoveTo(100, 50);
  EXPECT_EQ(state.WaterfallStatusLabel.Text(), "summary");
}

TEST_F(WaterfallPointerTest, TheWheelMovesTheBarsByItsOwnAmounts) {
  BindControlHandlers(state);
  auto& h = state.WaterfallScrollBarHorizontal;
  auto& v = state.WaterfallScrollBarVertical;
  h.SetMaximum(10000000);
  h.SetValue(5000000);
  v.SetValue(500);
  const uint64_t redraws = state.waterfallRedrawRequests;

  // Over the canvas: Hz and seconds as delivered.
  EXPECT_FALSE(WaterfallCanvas_MouseWheel(state, 0, 0, 3, -2));
  EXPECT_EQ(h.Value(), 5000003);
  EXPECT_EQ(v.Value(), 498);
  EXPECT_GT(state.waterfallRedrawRequests, redraws);  // through the bars' change

  // Over the horizontal bar: 1000 Hz per notch, either way.
  EXPECT_FALSE(WaterfallScrollBarHorizontal_MouseWheel(state, 0, 0, 0, 1));
  EXPECT_EQ(h.Value(), 5001003);
  EXPECT_FALSE(WaterfallScrollBarHorizontal_MouseWheel(state, 0, 0, -2, 0));
  EXPECT_EQ(h.Value(), 4999003);
  // Over the vertical bar: seconds, and deltaX does nothing.
  EXPECT_FALSE(WaterfallScrollBarVertical_MouseWheel(state, 0, 0, 0, 1));
  EXPECT_EQ(v.Value(), 499);
  EXPECT_FALSE(WaterfallScrollBarVertical_MouseWheel(state, 0, 0, 7, 0));
  EXPECT_EQ(v.Value(), 499);
  // The bars keep their ranges, also for deltas that would overflow.
  WaterfallScrollBarHorizontal_MouseWheel(state, 0, 0, INT64_MAX, INT64_MAX);
  EXPECT_EQ(h.Value(), 10000000);
  WaterfallCanvas_MouseWheel(state, 0, 0, INT64_MIN, INT64_MIN);
  EXPECT_EQ(h.Value(), 0);
  EXPECT_EQ(v.Value(), 0);
  EXPECT_FALSE(WaterfallCanvas_MouseDown(state, 5, 5));
}

TEST_F(WaterfallPointerTest, ScaleMenusAndBarsAskForARedrawAndKeepTheirPreferences) {
  BindControlHandlers(state);
  uint64_t redraws = state.waterfallRedrawRequests;
  // Reports whether the redraw counter has moved since the last call and keeps its new value, so
  // each step below is checked on its own.
  const auto asked = [&] {
    const bool yes = state.waterfallRedrawRequests != redraws;
    redraws = state.waterfallRedrawRequests;
    return yes;
  };
  // The seconds and kHz menus store their row index ("5" is row 2, "2.0" is row 4). The minimum
  // menu stores the number shown on its row.
  state.PopupMenuWaterfallSecondsPerLine.SelectRowWithValue("5");
  EXPECT_TRUE(asked());
  EXPECT_EQ(state.app.prefs.prefsWaterfallSecsPerLineIndex, 2);
  state.PopupMenuWaterfallkHzPerPixel.SelectRowWithValue("2.0");
  EXPECT_TRUE(asked());
  EXPECT_EQ(state.app.prefs.prefsWaterfallkHzPerPixelIndex, 4);
  state.PopupMenuMinToDisplayCallsign.SelectRowWithValue("20");
  EXPECT_TRUE(asked());
  EXPECT_EQ(state.app.prefs.prefsWaterFallMinDecodesToDisplayCallsign, 20);
  state.WaterfallScrollBarVertical.SetValue(100);
  EXPECT_TRUE(asked());
  state.WaterfallScrollBarHorizontal.SetValue(100);
  EXPECT_TRUE(asked());
  state.WaterfallScrollBarHorizontal.SetValue(100);
  EXPECT_FALSE(asked());
}

TEST_F(WaterfallPointerTest, ChoosingANetworkOnTheWaterfallPageFiltersAndRedraws) {
  BindControlHandlers(state);
  Network(4, "Network 4", {"AB1", "CD2"});
  state.PopupMenuNetworks.AddRow("Network 4");
  // With the tab panel on page 5, choosing a row sets networkToShow to that network's number and
  // clears the callsign filter set just before.
  state.tabPanelValue = 5;
  E().callsignToShow = "AB1";
  const uint64_t redraws = state.waterfallRedrawRequests;
  state.PopupMenuNetworks.SetListIndex(0);
  EXPECT_EQ(E().networkToShow, 4);
  EXPECT_EQ(E().callsignToShow, "");
  EXPECT_GT(state.waterfallRedrawRequests, redraws);
}

}  // namespace
}  // namespace skein::test
