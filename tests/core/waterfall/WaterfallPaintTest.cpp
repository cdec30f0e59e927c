#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/networks/NetworkBuildFixture.h"
#include "core/shell/Timestamp.h"
#include "core/state/WaterfallEntries.h"
#include "core/waterfall/WaterfallPaint.h"
#include "core/waterfall/WaterfallPointer.h"
#include "core/waterfall/WaterfallScale.h"
#include "core/waterfall/WaterfallTestMetrics.h"

namespace skein::test {
namespace {

constexpr double kWidth = 1157;
constexpr double kHeight = 557;
const std::string kArrow = "\xE2\x86\x92";

// The worked example's view: 10 s per row, 1.0 kHz per column, the earliest entry at
// 36000 s, the vertical bar at 600 and the horizontal bar at 7050000 Hz.
class WaterfallPaintTest : public NetworkBuildFixture {
 protected:
  WaterfallPaintTest() {
    project().waterfallEntries = std::make_shared<WaterfallEntriesClass>();
    project().waterfallEntries->highlightDict.emplace();
    project().waterfallEntries->networkToShow = -1;  // as a rebuild leaves it
    state.waterfallXOffset = 170;
    state.waterfallYOffset = 30;
    state.PopupMenuWaterfallSecondsPerLine.SelectRowWithValue("10");
    state.PopupMenuWaterfallkHzPerPixel.SelectRowWithValue("1.0");
    state.WaterfallScrollBarHorizontal.SetMaximum(100000000);
    state.WaterfallScrollBarVertical.SetMaximum(100000000);
    state.WaterfallScrollBarVertical.SetValue(600);
    state.WaterfallScrollBarHorizontal.SetValue(7050000);
  }

  WaterfallEntriesClass& E() { return *project().waterfallEntries; }
  // Entries must be added in time order, as a rebuild leaves them.
  void Add(double kHz, double t, const std::string& from, const std::string& to = "") {
    AddEntry(E(), kHz, "USB", t, from, to);
    E().minTimestamp = 36000;
  }
  WaterfallPicture Paint() { return WaterfallCanvas_Paint(state, metrics, kWidth, kHeight); }

  struct Drawn {
    int64_t entry, x, y;
    bool operator==(const Drawn&) const = default;
  };
  std::vector<Drawn> DrawnLabels() {
    std::vector<Drawn> d;
    for (size_t k = 0; k < E().drawnEntries.size(); ++k)
      d.push_back({E().drawnEntries[k], E().drawnX[k], E().drawnY[k]});
    return d;
  }
  std::vector<int64_t> DrawnEntries() { return E().drawnEntries; }

  FixedMetrics metrics;
};

TEST_F(WaterfallPaintTest, TheWorkedExamplesScaleAndLabel) {
  const auto s = ComputeWaterfallScale("10", "1.0", 36000, 600, 7050000, kHeight);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->t0, 36600);
  EXPECT_EQ(s->t1, 42170);
  EXPECT_EQ(s->f0, 7050000);
  EXPECT_EQ(s->left, 7050);
  EXPECT_EQ(s->Column(7102.5), 52);
  EXPECT_EQ(s->Row(36655), 5);

  Add(7102.5, 36655, "AB1", "CD2");
  const WaterfallPicture pic = Paint();
  EXPECT_EQ(DrawnLabels(), (std::vector<Drawn>{{0, 52, 5}}));
  ASSERT_EQ(pic.labels.size(), 1u);
  const std::string text = "AB1" + kArrow + "CD2";
  EXPECT_EQ(pic.labels[0].text, text);
  EXPECT_EQ(pic.labels[0].x, 222 - 7 * 6 / 2.0);  // centred on canvas column 222
  EXPECT_EQ(pic.labels[0].y, 35 + 12 / 4.0);      // a quarter text height below row 35
  EXPECT_EQ(pic.labels[0].color, (Rgb8{0, 0, 0}));
  EXPECT_FALSE(pic.labels[0].bold);
  EXPECT_EQ(pic.background, (Rgb8{220, 220, 220}));
}

TEST_F(WaterfallPaintTest, ScalesLabelEverySixtiethRowAndHundredthColumn) {
  Add(7102.5, 36655, "AB1");
  const WaterfallPicture pic = Paint();
  // Frequency labels: 7100 at column 50, then every 100 columns up to 1150.
  std::vector<std::string> kHz;
  for (const auto& t : pic.scaleTexts) {
    if (t.y == 10) kHz.push_back(t.text);
  }
  ASSERT_EQ(kHz.size(), 12u);
  EXPECT_EQ(kHz.front(), "7100");
  EXPECT_EQ(kHz.back(), "8200");
  const auto label7100 =
      std::find_if(pic.scaleTexts.begin(), pic.scaleTexts.end(), [](auto& t) { return t.text == "7100"; });
  EXPECT_EQ(label7100->x, 220 - 12);
  EXPECT_NE(std::find_if(pic.ticks.begin(), pic.ticks.end(),
                         [](auto& l) { return l.x1 == 220 && l.y1 == 10 && l.x2 == 220 && l.y2 == 18; }),
            pic.ticks.end());
  // Time labels: rows 0, 60, ..., 540 (36600 is a multiple of 600).
  std::vector<double> rows;
  for (const auto& t : pic.scaleTexts) {
    if (t.x == 0) rows.push_back(t.y);
  }
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows[0], 30 + 3);
  EXPECT_EQ(rows[1], 90 + 3);
  const auto first = std::find_if(pic.scaleTexts.begin(), pic.scaleTexts.end(), [](auto& t) { return t.x == 0; });
  EXPECT_EQ(first->text, StringFromTimestamp(36600));
  const double w = 19 * 6;
  EXPECT_NE(std::find_if(pic.ticks.begin(), pic.ticks.end(),
                         [&](auto& l) { return l.x1 == w + 10 && l.x2 == w + 20 && l.y1 == 30 && l.y2 == 30; }),
            pic.ticks.end());
}

TEST_F(WaterfallPaintTest, OneSecondPerRowLabelsTheFullMinutes) {
  Add(7102.5, 36000, "AB1");
  state.PopupMenuWaterfallSecondsPerLine.SelectRowWithValue("1");
  state.WaterfallScrollBarVertical.SetValue(30);  // T0 30 s past a minute
  std::vector<double> rows;
  for (const auto& t : Paint().scaleTexts) {
    if (t.x == 0) rows.push_back(t.y - 30 - 3);
  }
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[0], 30);
  EXPECT_EQ(rows[1], 90);
  EXPECT_EQ(rows[2], 150);
}

TEST_F(WaterfallPaintTest, TheWindowsEndsBelongToItAndColumnsZeroAndWidthDoNot) {
  Add(7100, 36599, "BEFORE");
  Add(7100, 36600, "FIRSTROW");
  Add(7050, 36700, "COLUMN0");
  Add(7050.9999, 36700, "JUSTBELOW1");
  Add(7051, 36700, "COLUMN1");
  Add(8206, 36700, "COLUMN1156");
  Add(8207, 36700, "COLUMN1157");
  Add(7100, 42170, "LASTROW");
  Add(7100, 42171, "AFTER");
  Paint();
  EXPECT_EQ(DrawnLabels(), (std::vector<Drawn>{{1, 50, 0}, {4, 1, 10}, {5, 1156, 10}, {7, 50, 557}}));
}

TEST_F(WaterfallPaintTest, LabelsBeyondTheCanvasEdgeAreRecordedButNotDrawn) {
  Add(7100, 36700, "SHOWN");
  Add(8200, 36700, "RIGHT");   // anchor column 1150 + 170 lies beyond the edge
  Add(7100, 42170, "BOTTOM");  // row 557 + 30 lies beyond the edge
  const WaterfallPicture pic = Paint();
  EXPECT_EQ(DrawnEntries(), (std::vector<int64_t>{0, 1, 2}));
  ASSERT_EQ(pic.labels.size(), 1u);
  EXPECT_EQ(pic.labels[0].text, "SHOWN");
}

TEST_F(WaterfallPaintTest, TheBarWithinOneColumnGivesTheSamePicture) {
  Add(7102.5, 36655, "AB1", "CD2");
  const auto before = Paint();
  state.WaterfallScrollBarHorizontal.SetValue(7050999);
  const auto after = Paint();
  EXPECT_EQ(DrawnLabels(), (std::vector<Drawn>{{0, 52, 5}}));
  EXPECT_EQ(before.labels[0].x, after.labels[0].x);
  EXPECT_EQ(before.scaleTexts.size(), after.scaleTexts.size());
}

TEST_F(WaterfallPaintTest, LabelTextsByWhichCallsignsAreThere) {
  Add(7100, 36700, "AB1", "CD2");
  Add(7100, 36710, "AB1");
  Add(7100, 36720, "", "CD2");
  Add(7100, 36730, "");
  const auto pic = Paint();
  ASSERT_EQ(pic.labels.size(), 4u);
  EXPECT_EQ(pic.labels[0].text, "AB1" + kArrow + "CD2");
  EXPECT_EQ(pic.labels[1].text, "AB1");
  EXPECT_EQ(pic.labels[2].text, kArrow + "CD2");
  EXPECT_EQ(pic.labels[3].text, "");
  EXPECT_EQ(DrawnEntries().size(), 4u);
}

TEST_F(WaterfallPaintTest, AnOverlongLabelIsShownCutAtAWholeCharacter) {
  Add(7100, 36700, std::string(255, 'A') + "\xC3\xA9" + std::string(100000, 'B'));
  const auto pic = Paint();
  ASSERT_EQ(pic.labels.size(), 1u);
  EXPECT_EQ(pic.labels[0].text, std::string(255, 'A'));
  EXPECT_EQ(pic.labels[0].x, 220 - 255 * 6 / 2.0);
  EXPECT_EQ(E().FromCallsign(0).size(), 100257u);
}

TEST_F(WaterfallPaintTest, HighlightsFromDecidesOverToAndUnknownNumbersKeepTheColour) {
  auto& dict = *E().highlightDict;
  dict["TO5"] = 5;
  dict["FROM0"] = 0;
  dict["GREEN"] = 3;
  dict["BAD"] = 9;
  dict["NEG"] = -4;
  Add(7100, 36700, "BAD", "X");      // first label, unknown number: black, bold
  Add(7100, 36710, "PLAIN", "TO5");  // TO's colour: red, bold
  Add(7100, 36720, "FROM0", "TO5");  // FROM has an entry with 0: black, plain
  Add(7100, 36730, "GREEN", "TO5");  // FROM's colour over TO's
  Add(7100, 36740, "BAD", "");       // keeps green, bold
  Add(7100, 36750, "NEG", "");       // keeps green, plain
  const auto pic = Paint();
  ASSERT_EQ(pic.labels.size(), 6u);
  const std::pair<Rgb8, bool> expected[] = {{{0, 0, 0}, true},   {{255, 0, 0}, true}, {{0, 0, 0}, false},
                                            {{0, 255, 0}, true}, {{0, 255, 0}, true}, {{0, 255, 0}, false}};
  for (size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(pic.labels[k].color, expected[k].first) << k;
    EXPECT_EQ(pic.labels[k].bold, expected[k].second) << k;
  }
  Rgb8 c;
  const Rgb8 table[] = {{0, 0, 0},     {255, 255, 255}, {100, 100, 255}, {0, 255, 0},
                        {255, 165, 0}, {255, 0, 0},     {255, 0, 255},   {255, 255, 0}};
  for (int h = 0; h < 8; ++h) {
    ASSERT_TRUE(WaterfallHighlightColor(h, c));
    EXPECT_EQ(c, table[h]);
  }
  EXPECT_FALSE(WaterfallHighlightColor(8, c));
  EXPECT_FALSE(WaterfallHighlightColor(-1, c));
}

TEST_F(WaterfallPaintTest, MinimumCountNetworkAndCallsignFilters) {
  project().decodesPerCallsign.emplace();
  (*project().decodesPerCallsign)["BUSY"] = 5;
  (*project().decodesPerCallsign)["NET1"] = 1;
  Network(7, "Network 7", {"NET1", "NET2"});
  Network(8, "Network 8", {"OTHER", "BUSY"});
  Add(7100, 36700, "BUSY", "X");     // 0
  Add(7100, 36710, "Q", "NET1");     // 1
  Add(7100, 36720, "NOKEY");         // 2
  Add(7100, 36730, "NET2", "BUSY");  // 3
  Add(7100, 36740, "OTHER");         // 4

  // No minimum: everything.
  Paint();
  EXPECT_EQ(DrawnEntries(), (std::vector<int64_t>{0, 1, 2, 3, 4}));
  // Minimum 1: a callsign with no count counts 0.
  state.app.prefs.prefsWaterFallMinDecodesToDisplayCallsign = 1;
  Paint();
  EXPECT_EQ(DrawnEntries(), (std::vector<int64_t>{0, 1, 3}));
  // A network filter replaces the minimum.
  state.app.prefs.prefsWaterFallMinDecodesToDisplayCallsign = 5;
  E().networkToShow = 7;
  Paint();
  EXPECT_EQ(DrawnEntries(), (std::vector<int64_t>{1, 3}));
  // Network and callsign filters together.
  E().callsignToShow = "BUSY";
  Paint();
  EXPECT_EQ(DrawnEntries(), (std::vector<int64_t>{3}));
  // The callsign filter alone narrows what the minimum lets through.
  E().networkToShow = -1;
  Paint();
  EXPECT_EQ(DrawnEntries(), (std::vector<int64_t>{0, 3}));
}

TEST_F(WaterfallPaintTest, TheDialogListsFilterByCallsignAndExactFrequency) {
  Add(7102.5, 36700, "AB12", "X");
  Add(7102.50001, 36710, "AB12");
  Add(7102.5, 36720, "Y", "CD34");
  Add(7102.5, 36730, "Z");
  state.waterfallCallsignsToShow = {"AB12", "CD34"};
  Paint();
  EXPECT_EQ(DrawnEntries(), (std::vector<int64_t>{0, 1, 2}));
  state.waterfallFrequenciesToShow = {7102.5};
  Paint();
  EXPECT_EQ(DrawnEntries(), (std::vector<int64_t>{0, 2}));
  state.waterfallCallsignsToShow.clear();
  Paint();
  EXPECT_EQ(DrawnEntries(), (std::vector<int64_t>{0, 2, 3}));
}

TEST_F(WaterfallPaintTest, WithoutEntriesOrScalesOnlyTheBackground) {
  // No entries object: the drawn lists keep what they held.
  E().drawnEntries = {4};
  E().drawnX = {1};
  E().drawnY = {1};
  auto kept = project().waterfallEntries;
  project().waterfallEntries.reset();
  auto pic = Paint();
  EXPECT_TRUE(pic.labels.empty() && pic.scaleTexts.empty() && pic.ticks.empty());
  project().waterfallEntries = kept;

  // A menu without a selection: nothing to divide by.
  state.PopupMenuWaterfallSecondsPerLine.SetListIndex(-1);
  pic = Paint();
  EXPECT_TRUE(pic.labels.empty() && pic.scaleTexts.empty());
  EXPECT_EQ(DrawnEntries(), (std::vector<int64_t>{4}));
  state.PopupMenuWaterfallSecondsPerLine.SetListIndex(0);

  // An empty entries object (earliest time 9.9e31): the kHz scale, no time rows, no labels.
  UpdateEntries(state, E(), project());
  state.WaterfallScrollBarHorizontal.SetMaximum(100000000);
  state.WaterfallScrollBarHorizontal.SetValue(7050000);
  pic = Paint();
  EXPECT_TRUE(pic.labels.empty());
  EXPECT_FALSE(pic.scaleTexts.empty());
  for (const auto& t : pic.scaleTexts) EXPECT_EQ(t.y, 10);
  EXPECT_TRUE(DrawnEntries().empty());
}

// A damaged or foreign project file can hold a time stamp that is not a number. Its
// entries sort last; at no scale and no position of the bars are they drawn, recorded or
// read out, also where the window reaches the latest entry on its top row.
TEST_F(WaterfallPaintTest, AnEntryWhoseTimeIsNotANumberIsInNoWindow) {
  const double t0 = TimestampFromParts(2024, 3, 5, 14, 0, 0);
  Sounding("NOTIME1", 7120, "USB", {NAN});
  Sounding("EARLY", 7110, "USB", {t0});
  Message("A", "B", 7100, "USB", t0 + 3600);
  Message("NOTIME2", "C", 7130, "USB", NAN);
  UpdateEntries(state, E(), project());
  ASSERT_EQ(E().timestamps.size(), 4u);
  ASSERT_EQ(E().minTimestamp, t0);
  const int64_t latest = state.WaterfallScrollBarVertical.Maximum();
  ASSERT_EQ(latest, 3600);
  state.WaterfallScrollBarHorizontal.SetValue(7090000);

  const auto isTimed = [&](int64_t entry) { return !std::isnan(E().timestamps[static_cast<size_t>(entry)]); };
  for (const char* seconds : {"1", "2", "5", "10", "20", "30", "60", "120"}) {
    for (const char* kHz : {"0.1", "0.2", "0.5", "1.0", "2.0", "5.0", "10.0"}) {
      SCOPED_TRACE(std::string(seconds) + " s, " + kHz + " kHz");
      state.PopupMenuWaterfallSecondsPerLine.SelectRowWithValue(seconds);
      state.PopupMenuWaterfallkHzPerPixel.SelectRowWithValue(kHz);
      for (int64_t v = 0; v <= latest; v += latest / 8) {
        state.WaterfallScrollBarVertical.SetValue(v);
        const WaterfallPicture pic = Paint();
        EXPECT_TRUE(std::all_of(E().drawnEntries.begin(), E().drawnEntries.end(), isTimed)) << v;
        for (const auto& label : pic.labels) EXPECT_EQ(label.text.find("NOTIME"), std::string::npos) << v;
        // The top row, over each entry's column: only a timed entry is read out.
        const auto scale = ComputeWaterfallScale(seconds, kHz, E().minTimestamp, v, 7090000, kHeight);
        for (const double f : {7100.0, 7110.0, 7120.0, 7130.0}) {
          WaterfallCanvas_MouseMove(state, scale->Column(f) + 170, 30);
          EXPECT_TRUE(E().selectedEntry == -1 || isTimed(E().selectedEntry)) << v << " " << f;
          EXPECT_EQ(state.WaterfallStatusLabel.Text().find("1904"), std::string::npos) << v << " " << f;
        }
      }
      // At the latest entry the window's top row holds it, and it alone.
      EXPECT_EQ(E().drawnEntries, (std::vector<int64_t>{1}));
      EXPECT_EQ(E().drawnY, (std::vector<int64_t>{0}));
    }
  }
}

}  // namespace
}  // namespace skein::test
