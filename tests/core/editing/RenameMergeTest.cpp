#include "core/editing/RenameMerge.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/lists/ListsFixture.h"

namespace skein::test {
namespace {

class MergeTest : public ListsTest {
 protected:
  int64_t RowOf(const ListBox& table, const void* record) {
    for (int64_t r = 0; r < table.RowCount(); ++r) {
      if (table.RowTagAt(r).get() == record) return r;
    }
    return -1;
  }
};

TEST_F(MergeTest, ARenamedSoundingFoldsIntoTheRecordWithItsFrequencyModeAndCallsign) {
  auto other = AddSounding("AAA", 7102.5, "USB", {50, 10});
  AddSounding("AAA", 7102.5, "LSB", {1});
  auto renamed = AddSounding("BBB", 7102.5, "USB", {5, 30, 10});
  AddSounding("CCC", 14100, "USB", {2});
  Analyse();
  ListBox& table = state.ListboxSoundings;
  // Sorted so that rows and list positions differ.
  SortBy(table, 1, false);
  EXPECT_EQ(Column(table, 1), (Texts{"CCC", "BBB", "AAA", "AAA"}));

  Edit(table, RowOf(table, renamed.get()), 1, "AAA");
  EXPECT_EQ(other->timestamps, (Stamps{5, 10, 10, 30, 50}));
  EXPECT_EQ(other->count, 5);
  EXPECT_EQ(other->lastTimestamp, 50);
  EXPECT_EQ(project().soundings.size(), 3u);
  EXPECT_EQ(project().soundings[0], other);
  EXPECT_EQ(RowOf(table, renamed.get()), -1);
  EXPECT_EQ(table.RowCount(), 3);
  EXPECT_EQ(table.Cell(RowOf(table, other.get()), 2), "5");
  // The other cells and the summary wait for the next analysis run.
  EXPECT_EQ(table.Cell(RowOf(table, other.get()), 0), "7102.5 USB");
  EXPECT_EQ(state.LabelSoundingsSummary.Text(), "7 FROMs");
  EXPECT_TRUE(project().dirty);
}

// The user's place goes where the record went: into the survivor's row, which stays
// selected after the folded row has gone; an unselected fold selects nothing.
TEST_F(MergeTest, TheSelectionFollowsAFoldedRecordIntoTheSurvivor) {
  auto survivor = AddSounding("AAA", 7102.5, "USB", {1});
  auto renamed = AddSounding("BBB", 7102.5, "USB", {2});
  auto other = AddSounding("CCC", 7102.5, "USB", {3});
  AddSounding("DDD", 7102.5, "USB", {4});
  Analyse();
  ListBox& table = state.ListboxSoundings;
  table.SetListIndex(RowOf(table, renamed.get()));
  Edit(table, RowOf(table, renamed.get()), 1, "AAA");
  EXPECT_EQ(table.SelectedRanges(), (ListBox::RowRanges{{RowOf(table, survivor.get()), RowOf(table, survivor.get())}}));

  table.SetListIndex(-1);
  Edit(table, RowOf(table, other.get()), 1, "AAA");
  EXPECT_EQ(table.RowCount(), 2);
  EXPECT_TRUE(table.SelectedRanges().empty());
}

TEST_F(MergeTest, NothingFoldsWithoutAnExactMatchOrWithoutTimeStamps) {
  struct Case {
    double otherFrequency;
    std::string otherMode;
    Stamps renamedStamps;
  } cases[] = {
      {7100.0000001, "USB", {1}},  // a frequency differing in its last digit
      {7100.0, "usb", {1}},        // a mode differing in case
      {7100.0, "USB", {}},         // a renamed record with no time stamps
  };
  for (const Case& c : cases) {
    project().soundings.clear();
    AddSounding("AAA", c.otherFrequency, c.otherMode, {9});
    AddSounding("BBB", 7100.0, "USB", c.renamedStamps);
    Analyse();
    Edit(state.ListboxSoundings, 1, 1, "AAA");
    EXPECT_EQ(project().soundings.size(), 2u) << c.otherFrequency << c.otherMode;
    EXPECT_EQ(project().soundings[1]->fromCallsign, "AAA");
    EXPECT_EQ(state.ListboxSoundings.Cell(1, 1), "AAA");
    EXPECT_EQ(project().soundings[0]->timestamps, Stamps{9});
  }
}

TEST_F(MergeTest, OnlyTheFirstMatchInListOrderTakesTheStamps) {
  auto renamed = AddLoneTo("X", 5000, "AM", {3});
  auto first = AddLoneTo("Y", 5000, "AM", {1});
  auto second = AddLoneTo("Y", 5000, "AM", {2});
  Analyse();
  SortBy(state.ListboxLoneTo, 2);
  Edit(state.ListboxLoneTo, RowOf(state.ListboxLoneTo, renamed.get()), 1, "Y");
  EXPECT_EQ(first->timestamps, (Stamps{1, 3}));
  EXPECT_EQ(second->timestamps, Stamps{2});
  EXPECT_EQ(project().loneTos, (std::vector<std::shared_ptr<LoneToClass>>{first, second}));
  EXPECT_EQ(Column(state.ListboxLoneTo, 2), (Texts{"2", "1"}));  // the survivor's cell: 2
}

// Stamps from a damaged file may be NaN: the fold still sorts the survivor's stamps (a
// plain sort of them may read past the list) and keeps the NaN ones last.
TEST_F(MergeTest, StampsThatAreNotNumbersFoldAndSortLast) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Stamps otherStamps, renamedStamps;
  for (int i = 0; i < 40; ++i) {
    otherStamps.push_back(i % 3 == 0 ? nan : 100.0 - i);
    renamedStamps.push_back(i % 5 == 0 ? nan : 50.0 + i);
  }
  auto other = AddSounding("AAA", 7102.5, "USB", otherStamps);
  auto renamed = AddSounding("BBB", 7102.5, "USB", renamedStamps);
  Analyse();
  Edit(state.ListboxSoundings, RowOf(state.ListboxSoundings, renamed.get()), 1, "AAA");
  ASSERT_EQ(other->timestamps.size(), 80u);
  const auto firstNan = std::find_if(other->timestamps.begin(), other->timestamps.end(),
                                     [](double t) { return std::isnan(t); });
  EXPECT_TRUE(std::is_sorted(other->timestamps.begin(), firstNan));
  EXPECT_EQ(other->timestamps.end() - firstNan, 14 + 8);
  EXPECT_TRUE(std::all_of(firstNan, other->timestamps.end(), [](double t) { return std::isnan(t); }));
}

// A record that left the project (a delete after the edit began) is not folded: its
// stamps would otherwise be counted in two places.
TEST_F(MergeTest, ARecordNoLongerInItsListIsNotFolded) {
  auto kept = AddSounding("AAA", 7000, "USB", {1});
  auto gone = AddSounding("BBB", 7000, "USB", {2});
  Analyse();
  project().soundings.pop_back();
  gone->fromCallsign = "AAA";
  TryToMergeSoundingsWith(state, gone, 1);
  EXPECT_EQ(kept->timestamps, Stamps{1});
  EXPECT_EQ(state.ListboxSoundings.RowCount(), 2);
}

}  // namespace
}  // namespace skein::test
