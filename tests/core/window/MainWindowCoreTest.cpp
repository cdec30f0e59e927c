/*
 * Checks the main window's headless core: the 1024-step colour scale, the table of 58 controls
 * with their pages and resize locks, the rules for which saved window bounds are restored, the
 * setup run when controls open, and the handlers that write preferences. Described and Grown look
 * a control up in MainWindowControls by name and apply PlaceLocked to its design bounds, so each
 * layout case names only the control and the growth. Most tests build a fresh AppState and
 * WindowState, because the handlers write straight into app.prefs.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/shell/AppState.h"
#include "core/window/ColorTable.h"
#include "core/window/ControlHandlers.h"
#include "core/window/ControlOpen.h"
#include "core/window/ControlRegistry.h"
#include "core/window/WindowBounds.h"
#include "core/window/WindowLayout.h"

using namespace skein;

namespace {

// Looks a control up by name in the design table. An unknown name throws, so a misspelt case fails
// loudly.
const ControlDescription& Described(const std::string& name) {
  for (const auto& s : MainWindowControls()) {
    if (s.name == name) return s;
  }
  throw std::logic_error("no control " + name);
}

// Applies the control's locks to its design bounds for a window dw wider and dh taller.
LayoutRect Grown(const std::string& name, int dw, int dh) {
  const ControlDescription& s = Described(name);
  return PlaceLocked(s.bounds, s.locks, dw, dh);
}

}  // namespace

// Spot checks at the segment edges: blue rises over 0-171, green over 172-347, blue falls to 0 by
// 476, red rises over 480-615, green falls to 0 by 864, and then blue climbs to 130 at 1023.
TEST(ColorTable, ScaleRunsFromBlackToRedPurple) {
  AppState app;
  WindowState state(app);
  MakeColorTable(state);
  struct Case {
    int index;
    Rgb8 color;
  } cases[] = {{0, {0, 0, 0}},       {1, {0, 0, 1}},       {171, {0, 0, 253}},   {172, {0, 0, 255}},
               {173, {0, 1, 255}},   {343, {0, 253, 255}}, {344, {0, 255, 255}}, {348, {0, 255, 255}},
               {349, {0, 255, 253}}, {475, {0, 255, 1}},   {476, {0, 255, 0}},   {480, {0, 255, 0}},
               {481, {1, 255, 0}},   {611, {253, 255, 0}}, {612, {255, 255, 0}}, {616, {255, 255, 0}},
               {617, {255, 253, 0}}, {863, {255, 1, 0}},   {864, {255, 0, 0}},   {869, {255, 0, 0}},
               {1022, {255, 0, 129}}, {1023, {255, 0, 130}}, {1024, {0, 0, 0}}};
  // Entry 1024, one past the scale, is left black by MakeColorTable.
  for (const auto& c : cases) EXPECT_EQ(state.colorTable[static_cast<size_t>(c.index)], c.color) << c.index;
}

TEST(ColorTable, EveryEntryMatchesTheIntegerFormulas) {
  AppState app;
  WindowState state(app);
  MakeColorTable(state);
  // Integer division truncates, so each step rounds down: 255 * 171 / 172 is 253.5 and gives 253.
  auto clamp = [](int64_t v) { return static_cast<uint8_t>(std::clamp<int64_t>(v, 0, 255)); };
  for (int64_t i = 0; i < 1024; ++i) {
    Rgb8 want;
    // Each branch is one segment. The flat stretches 477-479 and 865-867 are the ternaries' 0
    // cases. At 1023, blue is 128 * 155 / 152, which truncates to 130.
    if (i < 172) want = {0, 0, clamp(255 * i / 172)};
    else if (i < 348) want = {0, clamp(255 * (i - 172) / 172), 255};
    else if (i < 480) want = {0, 255, clamp(i <= 476 ? 255 * (476 - i) / 128 : 0)};
    else if (i < 616) want = {clamp(255 * (i - 480) / 132), 255, 0};
    else if (i < 868) want = {255, clamp(i <= 864 ? 255 * (864 - i) / 248 : 0), 0};
    else want = {255, 0, clamp(128 * (i - 868) / 152)};
    ASSERT_EQ(state.colorTable[static_cast<size_t>(i)], want) << i;
  }
}

TEST(ColorTable, SetRgbClampsIndexAndComponents) {
  AppState app;
  WindowState state(app);
  // Indices clamp into 0-1023 and components into 0-255. So -5 writes entry 0, and 5000 writes
  // entry 1023 with 300 and -7 clamped to 255 and 0.
  setRgb(state, -5, 10, 20, 30);
  EXPECT_EQ(state.colorTable[0], (Rgb8{10, 20, 30}));
  setRgb(state, 5000, 300, -7, 128);
  EXPECT_EQ(state.colorTable[1023], (Rgb8{255, 0, 128}));
  // The clamped index stops at 1023, so entry 1024 is not written.
  EXPECT_EQ(state.colorTable[1024], (Rgb8{0, 0, 0}));
}

TEST(WindowLayout, FiftyEightControlsInCreationOrder) {
  const std::vector<std::string> expected = {
      "TimerComputeForces", "TabPanel1", "Label2", "SliderSpring", "SliderL", "Canvas1", "SliderRepulsive",
      "LabelInputSummary", "CheckBoxAutoArrange", "Label1", "Label3", "Label4", "ListboxInput", "ListboxSoundings",
      "ListboxNetworkInfo", "ListboxToCallsigns", "LabelNetworkSummary", "LabelToSummary",
      "ListboxFrequenciesForNetwork", "ListboxFromCallsigns", "LabelFromSummary", "ListboxNetworks",
      "ListboxCallsigns", "LabelCallsignsSummary", "ListboxCallsignsNetworks", "ScrollBarVertical",
      "ScrollBarHorizontal", "ListboxCallsignPairsToMerge", "Label5", "LabelSoundingsSummary", "ListboxLoneTo",
      "LabelLoneToSummary", "ListboxNetworkMatrix", "ListboxAllFrequencies", "ListboxAssociatedFreqs",
      "PopupMenuMinNumReqAssociated", "ListboxAssociatedCallsigns", "ListboxAssociatedOtherFreqsForCall",
      "PushButton1", "PushButton2", "PushButton3", "TextField1", "PushButton4", "WaterfallCanvas",
      "WaterfallScrollBarHorizontal", "WaterfallScrollBarVertical", "WaterfallStatusLabel", "WaterfallStatusLabel2",
      "PopupMenuWaterfallSecondsPerLine", "PopupMenuWaterfallkHzPerPixel", "Label6", "Label7",
      "PopupMenuMinToDisplayCallsign", "Label8", "ListboxTimeFrequencyStatistics", "PopupMenuNetworks", "LabelStatus",
      "CheckBoxAddFrequencyNets"};
  // The names must match the table's order, not just its set.
  std::vector<std::string> names;
  for (const auto& s : MainWindowControls()) names.push_back(s.name);
  EXPECT_EQ(names, expected);
  std::map<int, int> perPage;
  for (const auto& s : MainWindowControls()) ++perPage[s.page];
  // Counts controls per tab page; five of them carry page -1.
  EXPECT_EQ(perPage, (std::map<int, int>{{-1, 5}, {0, 8}, {1, 11}, {2, 11}, {3, 1}, {4, 10}, {5, 11}, {6, 1}}));
}

TEST(WindowLayout, EveryControlHasItsHeadlessControl) {
  AppState app;
  WindowState s(app);
  for (const auto& desc : MainWindowControls()) {
    const std::string& n = desc.name;
    bool found = false;
    // Each kind has its own lookup by name. The tab panel and the canvas have none, so they count
    // as found.
    switch (desc.kind) {
      case ControlKind::ListBox: found = FindListBox(s, n); break;
      case ControlKind::PopupMenu: found = FindPopupMenu(s, n); break;
      case ControlKind::Label: found = FindLabel(s, n); break;
      case ControlKind::CheckBox: found = FindCheckBox(s, n); break;
      case ControlKind::Slider:
      case ControlKind::ScrollBar: found = FindRangeControl(s, n); break;
      case ControlKind::PushButton: found = FindPushButton(s, n); break;
      case ControlKind::Timer: found = FindTimer(s, n); break;
      case ControlKind::TextField: found = FindTextField(s, n); break;
      case ControlKind::TabPanel:
      case ControlKind::Canvas: found = true; break;
    }
    EXPECT_TRUE(found) << n;
  }
  // A lookup of the wrong kind finds nothing: LabelStatus is a label, not a list box.
  EXPECT_EQ(FindListBox(s, "LabelStatus"), nullptr);
}

TEST(WindowLayout, GrowingTheWindowMovesAndStretchesByTheLocks) {
  // The window 100 points wider and 100 taller.
  struct Case {
    const char* name;
    LayoutRect expected;
  } cases[] = {
      {"TabPanel1", {20, 43, 1314, 759}},
      {"ListboxInput", {546, 81, 668, 505}},
      {"ListboxSoundings", {40, 81, 456, 404}},
      {"LabelInputSummary", {546, 598, 243, 20}},
      {"Label5", {546, 630, 274, 20}},
      {"ListboxCallsignPairsToMerge", {546, 654, 456, 131}},
      {"LabelSoundingsSummary", {40, 497, 397, 20}},
      {"ListboxLoneTo", {40, 529, 456, 233}},
      {"LabelLoneToSummary", {40, 774, 456, 20}},
      {"PopupMenuNetworks", {1029, 20, 286, 20}},
      {"LabelStatus", {30, 20, 975, 20}},
      {"CheckBoxAddFrequencyNets", {1030, 0, 204, 20}},
      {"ListboxNetworks", {636, 81, 286, 524}},
      {"Canvas1", {31, 135, 1286, 652}},
      {"ScrollBarVertical", {1319, 135, 15, 652}},
      {"ScrollBarHorizontal", {30, 787, 1284, 15}},
      {"SliderSpring", {482, 102, 195, 23}},
      {"PopupMenuMinNumReqAssociated", {1220, 625, 94, 20}},
      {"ListboxAllFrequencies", {40, 81, 164, 532}},
      {"WaterfallStatusLabel", {40, 73, 972, 20}},
      {"Label7", {1246, 76, 64, 20}},
      {"ListboxTimeFrequencyStatistics", {119, 98, 1095, 505}},
  };
  for (const auto& c : cases) EXPECT_EQ(Grown(c.name, 100, 100), c.expected) << c.name;
  // Shrinking far below the design size never gives a negative size.
  const LayoutRect tiny = Grown("Canvas1", -2000, -2000);
  EXPECT_EQ(tiny.width, 0);
  EXPECT_EQ(tiny.height, 0);
}

TEST(WindowBounds, OneScreenAcceptsPositionsWithinAHundredPoints) {
  const std::vector<ScreenRect> screen = {{0, 0, 1440, 900}};
  struct Case {
    int64_t x, y;
    bool applied;
  } cases[] = {{-100, 100, true}, {1340, 100, true}, {100, 800, true},  {1341, 100, false},
               {-101, 100, false}, {100, 801, false}, {100, -101, false}};
  // A saved position counts when it lies between 100 points left of or above the screens' extents
  // and 100 points inside their right or bottom edge. On a 1440 by 900 screen that means x from
  // -100 to 1340 and y from -100 to 800.
  for (const auto& c : cases) {
    const RestoredBounds r = BoundsFromSaved(c.x, c.y, 1300, 800, screen);
    EXPECT_EQ(r.left.has_value(), c.applied) << c.x << "," << c.y;
    // The width follows the same verdict as the position.
    EXPECT_EQ(r.width.has_value(), c.applied) << c.x << "," << c.y;
    if (c.applied) {
      EXPECT_EQ(*r.left, c.x);
    }
  }
}

TEST(WindowBounds, EachValueHasItsOwnRule) {
  const std::vector<ScreenRect> screen = {{0, 0, 1440, 900}};
  // Each value is judged on its own: the top is dropped while left, width and height are still
  // applied.
  RestoredBounds r = BoundsFromSaved(200, 25, 1300, 800, screen);  // a top under 40 is not applied
  EXPECT_EQ(r.left, 200);
  EXPECT_FALSE(r.top.has_value());
  EXPECT_EQ(r.width, 1300);
  EXPECT_EQ(r.height, 800);
  r = BoundsFromSaved(200, 60, 100, 101, screen);  // 100 or less keeps the layout's size
  EXPECT_FALSE(r.width.has_value());
  EXPECT_EQ(r.height, 101);
  // The height is capped at 32000, while a width of 5000 passes unchanged.
  r = BoundsFromSaved(200, 60, 5000, 40000, screen);  // larger than the screens: applied, within the maximum
  EXPECT_EQ(r.width, 5000);
  EXPECT_EQ(r.height, 32000);
}

TEST(WindowBounds, ASecondScreenWidensTheAcceptedRange) {
  const std::vector<ScreenRect> left = {{0, 0, 1440, 900}, {-1920, -200, 1920, 1080}};
  // The extents are the union of the screens and the origin. With a screen at -1920 the left limit
  // becomes -2020, and a top of -300 passes because that screen starts at -200.
  EXPECT_EQ(BoundsFromSaved(-1200, 60, 1300, 800, left).left, -1200);
  EXPECT_EQ(BoundsFromSaved(-2020, -300, 1300, 800, left).left, -2020);
  EXPECT_FALSE(BoundsFromSaved(-2021, 60, 1300, 800, left).left.has_value());
  // Screens right of and below the origin still keep the origin inside the extents.
  const std::vector<ScreenRect> right = {{0, 0, 1440, 900}, {1440, 300, 1920, 1080}};
  // The right-hand screen stretches the extents to 3360 by 1380, so the last accepted left is 3260
  // and 3261 fails.
  EXPECT_EQ(BoundsFromSaved(3000, 1200, 1300, 800, right).left, 3000);
  EXPECT_FALSE(BoundsFromSaved(-101, 60, 1300, 800, right).left.has_value());
  EXPECT_FALSE(BoundsFromSaved(3261, 60, 1300, 800, right).left.has_value());
  EXPECT_FALSE(BoundsFromSaved(100, 100, 1300, 800, {}).left.has_value());  // no screen: only the origin
}

TEST(ControlOpen, TablesGetTheirHeadingsAndTheStatisticsFrame) {
  AppState app;
  app.prefs.prefsWaterFallMinDecodesToDisplayCallsign = 5;
  WindowState s(app);
  // Headings, editable columns and the statistics grid are set when the open handlers run.
  RunControlOpenHandlers(s);
  EXPECT_EQ(s.ListboxInput.Heading(1), "TimeStamp");
  EXPECT_TRUE(s.ListboxInput.ColumnEditable(2));
  EXPECT_TRUE(s.ListboxInput.ColumnEditable(3));
  EXPECT_FALSE(s.ListboxInput.ColumnEditable(4));
  EXPECT_EQ(s.ListboxSoundings.Heading(2), "Count");
  EXPECT_TRUE(s.ListboxLoneTo.ColumnEditable(1));
  EXPECT_EQ(s.ListboxCallsignPairsToMerge.Heading(1), "Callsign 2");
  EXPECT_EQ(s.ListboxToCallsigns.Heading(0), "To Callsign");
  EXPECT_EQ(s.ListboxCallsignsNetworks.Heading(1), "Network");
  const ListBox& stats = s.ListboxTimeFrequencyStatistics;
  // The grid has one row per MHz from 29 down to 0, and one column per UTC hour after the label
  // column.
  ASSERT_EQ(stats.RowCount(), 30);
  EXPECT_EQ(stats.Cell(0, 0), "29 MHz");
  EXPECT_EQ(stats.Cell(29, 0), "0 MHz");
  EXPECT_EQ(stats.Heading(0), "Frequency / UTC:");
  EXPECT_EQ(stats.Heading(1), "00");
  EXPECT_EQ(stats.Heading(24), "23");
  const std::string& widths = s.ListboxAssociatedCallsigns.ColumnWidths();
  EXPECT_EQ(widths.size(), 3 + 100 * 3u);
  EXPECT_EQ(widths.substr(0, 10), "120,90,90,");
  EXPECT_EQ(s.ListboxAssociatedCallsigns.Heading(100), " ");
  EXPECT_EQ(s.ListboxAssociatedCallsigns.Heading(0), "");
  EXPECT_EQ(s.PopupMenuMinToDisplayCallsign.Text(), "5");
}

TEST(ControlOpen, TheMinimumMenuCarries29InPlaceOf19AndShowsAStored29) {
  AppState app;
  app.prefs.prefsWaterFallMinDecodesToDisplayCallsign = 29;
  WindowState s(app);
  const PopupMenu& menu = s.PopupMenuMinToDisplayCallsign;
  std::vector<std::string> rows;
  for (int64_t row = 0; row < menu.RowCount(); ++row) rows.push_back(menu.RowText(row));
  // Row 18 carries 29 where 19 would follow 18, so a stored 19 matches no row.
  EXPECT_EQ(rows, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13",
                                            "14", "15", "16", "17", "18", "29", "20"}));
  // Until the open handlers run the menu sits on row 0. The handlers then select the row showing
  // the stored value.
  EXPECT_EQ(menu.ListIndex(), 0);
  RunControlOpenHandlers(s);
  EXPECT_EQ(menu.ListIndex(), 18);
  EXPECT_EQ(menu.Text(), "29");
}

TEST(ControlOpen, AStoredMinimumNoRowCarriesLeavesTheFirstRow) {
  // Values that match no row, 4294967295 included, leave the first row selected. The preference
  // keeps its stored value instead of taking the row's 1.
  for (int64_t stored : {int64_t{0}, int64_t{19}, int64_t{21}, int64_t{4294967295}}) {
    AppState app;
    app.prefs.prefsWaterFallMinDecodesToDisplayCallsign = stored;
    WindowState s(app);
    RunControlOpenHandlers(s);
    EXPECT_EQ(s.PopupMenuMinToDisplayCallsign.ListIndex(), 0) << stored;
    EXPECT_EQ(app.prefs.prefsWaterFallMinDecodesToDisplayCallsign, stored);
  }
}

TEST(ControlHandlers, SlidersStoreAllThreeOnlyOnceTheBoundsAreRestored) {
  AppState app;
  WindowState state(app);
  BindControlHandlers(state);
  // Before didSetOurPositionFromSaved is set, slider changes are not stored, so the spring length
  // keeps 50.
  state.SliderL.SetValue(80);  // the opening, before the bounds are restored
  EXPECT_EQ(app.prefs.prefsSpringLength, 50);

  state.didSetOurPositionFromSaved = true;
  // Once the flag is set, a change to any one slider stores the current values of all three.
  state.SliderRepulsive.SetValue(200);
  EXPECT_EQ(app.prefs.prefsSpringLength, 80);
  EXPECT_EQ(app.prefs.prefsSpringConstant, 100);
  EXPECT_EQ(app.prefs.prefsRepulsion, 200);
}

TEST(ControlHandlers, WaterfallMenusStoreTheirIndexOrTheirValue) {
  AppState app;
  WindowState state(app);
  BindControlHandlers(state);
  state.PopupMenuWaterfallSecondsPerLine.SetListIndex(3);
  state.PopupMenuWaterfallkHzPerPixel.SetListIndex(6);
  // The seconds and kHz menus store the row index; the minimum menu stores the number its row
  // shows.
  state.PopupMenuMinToDisplayCallsign.SetListIndex(4);  // the row "5"
  EXPECT_EQ(app.prefs.prefsWaterfallSecsPerLineIndex, 3);
  EXPECT_EQ(app.prefs.prefsWaterfallkHzPerPixelIndex, 6);
  EXPECT_EQ(app.prefs.prefsWaterFallMinDecodesToDisplayCallsign, 5);
  // Row 18 stores 29, the number it shows, not 19.
  state.PopupMenuMinToDisplayCallsign.SetListIndex(18);  // the row "29"
  EXPECT_EQ(app.prefs.prefsWaterFallMinDecodesToDisplayCallsign, 29);
}

TEST(ControlHandlers, TheFrequencyCensusSortsItsCountsAsNumbers) {
  AppState app;
  WindowState state(app);
  BindControlHandlers(state);
  state.ListboxAllFrequencies.AddRow({"07000.0 USB", "9"});
  state.ListboxAllFrequencies.AddRow({"14100.0 USB", "10"});
  // Sorting column 1 ascending puts 9 before 10, whereas a text sort would put 10 first.
  state.ListboxAllFrequencies.SetSortedColumn(1, true);
  state.ListboxAllFrequencies.Sort();
  EXPECT_EQ(state.ListboxAllFrequencies.Cell(0, 1), "9");
}
