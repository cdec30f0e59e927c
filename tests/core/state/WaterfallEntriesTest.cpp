/*
 * Tests how UpdateEntries flattens soundings, lone TOs and messages into parallel per-entry
 * arrays, stably sorted by time, with soundings before lone TOs before messages at equal times and
 * values with no time placed last. It also checks the time and frequency bounds, the status label
 * and the two waterfall scroll ranges derived from them. Further tests cover which fields a
 * rebuild resets or keeps, hidden kinds, and texts that stay fixed after the records change.
 * AddEntry is tested alone for how it widens the bounds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <tuple>

#include "core/networks/NetworkBuildFixture.h"
#include "core/shell/Timestamp.h"
#include "core/state/WaterfallEntries.h"
#include "core/waterfall/EntryTexts.h"

namespace skein::test {
namespace {

using Texts = std::vector<std::string>;

class WaterfallEntriesTest : public NetworkBuildFixture {
 protected:
  // Added out of time order, with equal time stamps across the three kinds.
  void SmallProject() {
    // One sounding with three times, one lone TO with two and two messages give seven entries;
    // three of them fall at t0 + 100, one of each kind.
    Sounding("S", 7102.5, "USB", {t0 + 200, t0 + 100, t0 + 300});
    LoneTo("L", 14100, "LSB", {t0 + 100, t0 + 50});
    Message("F", "T", 10000.25, "USB", t0 + 100);
    Message("G", "H", 9000, "", t0 + 400);
  }
  Texts Froms() const { return test::Froms(entries); }
  Texts Tos() const { return test::Tos(entries); }

  // t0 is 07:08:09, so the label times below are t0 plus the offsets used.
  const double t0 = TimestampFromParts(2024, 5, 6, 7, 8, 9);
  WaterfallEntriesClass entries;
};

// At t0 + 100 the sounding S comes first, then the lone TO L, then the message F, whatever order
// they were added in.
TEST_F(WaterfallEntriesTest, EntriesInTimeOrderEqualTimesSoundingsLoneTosMessages) {
  SmallProject();
  UpdateEntries(state, entries, project());
  EXPECT_EQ(entries.timestamps,
            (std::vector<double>{t0 + 50, t0 + 100, t0 + 100, t0 + 100, t0 + 200, t0 + 300, t0 + 400}));
  EXPECT_EQ(Froms(), (Texts{"", "S", "", "F", "S", "S", "G"}));
  EXPECT_EQ(Tos(), (Texts{"L", "", "L", "T", "", "", "H"}));
  EXPECT_EQ(Modes(entries), (Texts{"LSB", "USB", "LSB", "USB", "USB", "USB", ""}));
  EXPECT_EQ(entries.frequencies, (std::vector<double>{14100, 7102.5, 14100, 10000.25, 7102.5, 7102.5, 9000}));
  EXPECT_EQ(entries.minTimestamp, t0 + 50);
  EXPECT_EQ(entries.maxTimestamp, t0 + 400);
  EXPECT_EQ(entries.minFrequency, 7102.5);
  EXPECT_EQ(entries.maxFrequency, 14100);
}

TEST_F(WaterfallEntriesTest, SummaryLineAndScrollRanges) {
  SmallProject();
  UpdateEntries(state, entries, project());
  // The span 14100 - 7102.5 = 6997.5 kHz is written 6998, and 10.5 in the next test is written 10,
  // so a half goes to the even neighbour; 350 is the seconds between t0 + 50 and t0 + 400.
  EXPECT_EQ(state.WaterfallStatusLabel.Text(), "2024-05-06 07:08:59 2024-05-06 07:14:49 350 sec 7102.5 14100.0 6998 kHz ");
  EXPECT_EQ(state.WaterfallScrollBarVertical.Minimum(), 0);
  EXPECT_EQ(state.WaterfallScrollBarVertical.Maximum(), 350);
  // The horizontal range is in thousandths of a kHz and starts 100 kHz below the lowest frequency:
  // 7102.5 - 100 = 7002.5, giving 7002500.
  EXPECT_EQ(state.WaterfallScrollBarHorizontal.Minimum(), 7002500);
  EXPECT_EQ(state.WaterfallScrollBarHorizontal.Maximum(), 14100000);
}

TEST_F(WaterfallEntriesTest, LowFrequenciesStartTheHorizontalRangeAtZero) {
  Message("A", "B", 50, "USB", t0);
  Message("A", "B", 60.5, "USB", t0 + 0.5);
  UpdateEntries(state, entries, project());
  // 50 - 100 would be negative, so the minimum stops at zero.
  EXPECT_EQ(state.WaterfallScrollBarHorizontal.Minimum(), 0);
  EXPECT_EQ(state.WaterfallScrollBarHorizontal.Maximum(), 60500);
  EXPECT_EQ(state.WaterfallScrollBarVertical.Maximum(), 0);  // half a second drops to 0
  EXPECT_EQ(state.WaterfallStatusLabel.Text(), "2024-05-06 07:08:09 2024-05-06 07:08:09 0.5 sec 50.0 60.5 10 kHz ");
}

// The kHz span is written with "#####": digits only where significant, so a span that
// rounds to zero leaves nothing between its blanks.
TEST_F(WaterfallEntriesTest, SummarySpanInKHzWritesNoZeroDigit) {
  struct Case {
    double low, high;
    const char* tail;
  } cases[] = {
      {7000, 7000, "7000.0 7000.0  kHz "},   {7000, 7000.4, "7000.0 7000.4  kHz "},
      {7000, 7000.5, "7000.0 7000.5  kHz "}, {7000, 7001.5, "7000.0 7001.5 2 kHz "},
      {7000, 7010, "7000.0 7010.0 10 kHz "},
  };
  for (const Case& c : cases) {
    project().messages.clear();
    Message("A", "B", c.low, "USB", t0);
    Message("A", "B", c.high, "USB", t0);
    UpdateEntries(state, entries, project());
    EXPECT_EQ(state.WaterfallStatusLabel.Text(), "2024-05-06 07:08:09 2024-05-06 07:08:09 0 sec " + std::string(c.tail))
        << c.low << ".." << c.high;
  }
}

TEST_F(WaterfallEntriesTest, NoEntriesShowADashAndEmptyRanges) {
  // A stale maximum is set first to show that an empty rebuild resets it.
  state.WaterfallScrollBarHorizontal.SetMaximum(5000);
  UpdateEntries(state, entries, project());
  EXPECT_TRUE(entries.timestamps.empty());
  // With no entries the bounds keep their starting values, 9.9e31 for the minimum and -10 for the
  // maximum, and the label is a dash.
  EXPECT_EQ(entries.minTimestamp, 9.9e31);
  EXPECT_EQ(entries.maxFrequency, -10);
  EXPECT_EQ(state.WaterfallStatusLabel.Text(), "-");
  EXPECT_EQ(state.WaterfallScrollBarVertical.Minimum(), 0);
  EXPECT_EQ(state.WaterfallScrollBarVertical.Maximum(), 0);
  EXPECT_EQ(state.WaterfallScrollBarHorizontal.Minimum(), 0);
  EXPECT_EQ(state.WaterfallScrollBarHorizontal.Maximum(), 0);
}

TEST_F(WaterfallEntriesTest, HiddenKindsAreLeftOutAndComeBack) {
  SmallProject();
  // Hiding froms drops the soundings and hiding messages drops the messages, so only the two lone
  // TO entries are left.
  state.waterfallHideFroms = true;
  state.waterfallHideMessages = true;
  UpdateEntries(state, entries, project());
  EXPECT_EQ(Tos(), (Texts{"L", "L"}));
  state.waterfallHideFroms = false;
  state.waterfallHideMessages = false;
  state.waterfallHideTos = true;
  UpdateEntries(state, entries, project());
  // With TOs hidden, the soundings and messages come back in time order.
  EXPECT_EQ(Froms(), (Texts{"S", "F", "S", "S", "G"}));
}

TEST_F(WaterfallEntriesTest, ARebuildResetsSelectionAndFiltersButKeepsHighlightsAndTheMaximum) {
  SmallProject();
  entries.selectedEntry = 3;
  entries.networkToShow = 4;
  entries.callsignToShow = "S";
  entries.drawnEntries = {1};
  entries.drawnX = {2};
  entries.drawnY = {3};
  entries.maxCountsForTimeFreqStatPlot = 12;
  // A rebuild clears the selection, both filters and the drawn positions, but leaves the plot
  // maximum.
  UpdateEntries(state, entries, project());
  EXPECT_EQ(entries.selectedEntry, -1);
  EXPECT_EQ(entries.networkToShow, -1);
  EXPECT_EQ(entries.callsignToShow, "");
  EXPECT_TRUE(entries.drawnEntries.empty() && entries.drawnX.empty() && entries.drawnY.empty());
  EXPECT_EQ(entries.maxCountsForTimeFreqStatPlot, 12);
  // The highlight map exists after a rebuild and keeps its entries through the next one, while the
  // revision grows each time.
  ASSERT_TRUE(entries.highlightDict.has_value());
  (*entries.highlightDict)["S"] = 5;
  const uint64_t revision = entries.revision;
  UpdateEntries(state, entries, project());
  EXPECT_EQ(entries.highlightDict->at("S"), 5);
  EXPECT_GT(entries.revision, revision);
}

// Many records with few distinct times, some not numbers or infinite: the entries must be
// those of a plain stable sort of everything in the order it was added, whether the
// messages, or the soundings and lone TOs before them, come in time order or not.
TEST_F(WaterfallEntriesTest, ManyEntriesComeOutAsAStableSortByTime) {
  using Entry = std::tuple<double, double, std::string, std::string, std::string>;  // time, kHz, from, to, mode
  std::mt19937_64 random(17);
  // NaN, infinity and repeated or close times make many ties, testing both stability and where
  // values with no time go.
  const double times[] = {t0, t0 + 1, t0 - 5, NAN, INFINITY, t0 + 1e-3};
  const auto time = [&] { return times[random() % std::size(times)]; };
  const auto call = [&](const char* prefix) { return prefix + std::to_string(random() % 40); };
  for (int k = 0; k < 150; ++k) Sounding(call("S"), 7000 + k, k % 3 ? "USB" : "LSB", {time(), time(), time()});
  for (int k = 0; k < 150; ++k) LoneTo(call("L"), 9000 + k, "FT8", {time(), time()});
  for (int k = 0; k < 3000; ++k) Message(call("F"), call("T"), 14000 + k, k % 2 ? "USB" : "", time());

  // The reference puts NaN alongside infinity, after every finite time, in the order the values
  // were added.
  const auto key = [](double t) { return std::isnan(t) ? INFINITY : t; };
  const auto byTime = [&](double a, double b) { return key(a) < key(b); };
  // Sorts each record's own times, then the records by their first time.
  const auto timesInOrder = [&](auto& records) {
    for (auto& r : records) std::stable_sort(r->timestamps.begin(), r->timestamps.end(), byTime);
    std::stable_sort(records.begin(), records.end(), [&](const auto& a, const auto& b) {
      return byTime(a->timestamps.front(), b->timestamps.front());
    });
  };
  enum class InOrder { kNone, kMessages, kRecordsOnly };
  // The project carries over between passes, so the last pass reverses messages that the second
  // pass sorted.
  for (const InOrder inOrder : {InOrder::kNone, InOrder::kMessages, InOrder::kRecordsOnly}) {
    SCOPED_TRACE(static_cast<int>(inOrder));
    if (inOrder == InOrder::kMessages) {
      std::stable_sort(project().messages.begin(), project().messages.end(),
                       [&](const auto& a, const auto& b) { return byTime(a->timestamp, b->timestamp); });
    }
    if (inOrder == InOrder::kRecordsOnly) {
      // Soundings, then lone TOs, all in time order (each list's times behind the last's);
      // the messages out of order again.
      project().soundings.resize(1);
      project().loneTos.resize(1);
      timesInOrder(project().soundings);
      timesInOrder(project().loneTos);
      if (byTime(project().loneTos[0]->timestamps.front(), project().soundings[0]->timestamps.back())) {
        project().loneTos.clear();
      }
      std::reverse(project().messages.begin(), project().messages.end());
    }
    // The reference adds soundings, lone TOs and messages in that order, so a stable sort keeps
    // that order among equal times.
    std::vector<Entry> want;
    for (const auto& s : project().soundings) {
      for (double t : s->timestamps) want.emplace_back(t, s->frequency, s->fromCallsign, "", s->mode);
    }
    for (const auto& l : project().loneTos) {
      for (double t : l->timestamps) want.emplace_back(t, l->frequency, "", l->toCallsign, l->mode);
    }
    for (const auto& m : project().messages) {
      want.emplace_back(m->timestamp, m->frequency, m->fromCallsign, m->toCallsign, m->mode);
    }
    std::stable_sort(want.begin(), want.end(),
                     [&](const Entry& a, const Entry& b) { return key(std::get<0>(a)) < key(std::get<0>(b)); });
    UpdateEntries(state, entries, project());
    ASSERT_EQ(entries.Count(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      // NaN never equals itself: compared as "not a number" on both sides.
      const double t = entries.timestamps[i];
      EXPECT_TRUE(std::isnan(std::get<0>(want[i])) ? std::isnan(t) : t == std::get<0>(want[i])) << i;
      EXPECT_EQ(entries.frequencies[i], std::get<1>(want[i])) << i;
      EXPECT_EQ(entries.FromCallsign(i), std::get<2>(want[i])) << i;
      EXPECT_EQ(entries.ToCallsign(i), std::get<3>(want[i])) << i;
      EXPECT_EQ(entries.Mode(i), std::get<4>(want[i])) << i;
    }
  }
}

// Records change in place (callsign edits) and go away; the entries keep what they were
// given until the next rebuild.
TEST_F(WaterfallEntriesTest, EntriesKeepTheirTextsWhenTheRecordsChangeUntilTheNextRebuild) {
  SmallProject();
  UpdateEntries(state, entries, project());
  project().messages[0]->fromCallsign = "RENAMED";
  project().soundings[0]->mode = "FT8";
  project().loneTos.clear();
  // Entries hold their own texts, so renaming, changing a mode or removing records leaves them as
  // they were.
  EXPECT_EQ(Froms(), (Texts{"", "S", "", "F", "S", "S", "G"}));
  EXPECT_EQ(Tos(), (Texts{"L", "", "L", "T", "", "", "H"}));
  EXPECT_EQ(Modes(entries), (Texts{"LSB", "USB", "LSB", "USB", "USB", "USB", ""}));
  UpdateEntries(state, entries, project());
  // After the rebuild the lone TOs are gone, the renamed message follows the sounding at t0 + 100,
  // and all three sounding entries carry the new mode.
  EXPECT_EQ(Froms(), (Texts{"S", "RENAMED", "S", "S", "G"}));
  EXPECT_EQ(Modes(entries), (Texts{"FT8", "USB", "FT8", "FT8", ""}));
}

TEST_F(WaterfallEntriesTest, ValuesThatAreNotNumbersWidenNoBound) {
  Message("A", "B", NAN, "USB", t0 + 10);
  Message("A", "B", 7000, "USB", NAN);
  Message("A", "B", 7000, "USB", t0);
  UpdateEntries(state, entries, project());
  // A NaN frequency widens neither frequency bound, and a NaN time widens neither time bound.
  EXPECT_EQ(entries.minFrequency, 7000);
  EXPECT_EQ(entries.maxFrequency, 7000);
  EXPECT_EQ(entries.minTimestamp, t0);
  EXPECT_EQ(entries.maxTimestamp, t0 + 10);
  ASSERT_EQ(entries.timestamps.size(), 3u);
  EXPECT_EQ(entries.timestamps[0], t0);
  EXPECT_TRUE(std::isnan(entries.timestamps[2]));  // no time goes last
}

// Bounds are set to the empty values by hand because AddEntry only widens them.
TEST_F(WaterfallEntriesTest, AddEntryWidensOnlyOnStrictlyLargerOrSmaller) {
  entries.minTimestamp = entries.minFrequency = 9.9e31;
  entries.maxTimestamp = entries.maxFrequency = -10;
  AddEntry(entries, 7000, "USB", 100, "F", "T");
  AddEntry(entries, 6000, "LSB", 50, "", "T2");
  EXPECT_EQ(entries.minFrequency, 6000);
  // The second entry's earlier time leaves the maximum at 100, and the entries stay in call order.
  EXPECT_EQ(entries.maxTimestamp, 100);
  EXPECT_EQ(Tos(), (Texts{"T", "T2"}));
  EXPECT_EQ(Froms(), (Texts{"F", ""}));
}

}  // namespace
}  // namespace skein::test
