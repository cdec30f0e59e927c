/*
 * Tests the list box, popup menu, slider and scroll bar as plain objects whose events are callback
 * members. A ListBox sorts only when Sort is called, on the column and direction last given to
 * SetSortedColumn, and asks compareRows first for each pair of rows. Selection and value callbacks
 * fire only when the stored index or value really changes. Range controls clamp their value to the
 * range unless told to keep values outside it.
 */
#include <gtest/gtest.h>

#include "platform/Controls.h"

using namespace skein;

TEST(ListBox, SortsStablyByColumnWithACompareCallback) {
  ListBox list("L", 2);
  list.AddRow({"b", "10"});
  list.AddRow({"a", "9"});
  list.AddRow({"c", "10"});
  list.AddRow({"d", "2"});
  // The callback compares column 1 as integers, so "9" sorts below "10", and returns false for
  // every other column, which leaves that column to the list's own text order.
  list.compareRows = [](const ListBox& l, int64_t r1, int64_t r2, int column, int& result) {
    if (column != 1) return false;
    const int a = std::stoi(std::string(l.Cell(r1, 1))), b = std::stoi(std::string(l.Cell(r2, 1)));
    result = a < b ? -1 : (a > b ? 1 : 0);
    return true;
  };
  // With false the sort runs descending: 10, 10, 9, 2, so b, c, a, d.
  list.SetSortedColumn(1, false);
  list.Sort();
  // Equal counts keep their order: "b" before "c".
  EXPECT_EQ(list.Cell(0, 0), "b");
  EXPECT_EQ(list.Cell(1, 0), "c");
  EXPECT_EQ(list.Cell(2, 0), "a");
  EXPECT_EQ(list.Cell(3, 0), "d");
  list.SetSortedColumn(0, true);
  list.Sort();
  EXPECT_EQ(list.Cell(0, 0), "a");
  // Rows added after a sort are not placed by it: "0" lands last although column 0 is sorted
  // ascending.
  list.AddRow({"0", "0"});
  EXPECT_EQ(list.Cell(list.RowCount() - 1, 0), "0");  // appends go at the end
}

TEST(ListBox, OutOfRangeCellsAreEmptyAndSelectionReportsChanges) {
  ListBox list("L", 2);
  int changes = 0;
  list.onChange = [&] { ++changes; };
  // A row given fewer cells than the list has columns reads as empty in the missing ones.
  list.AddRow({"x"});
  EXPECT_EQ(list.Cell(0, 1), "");
  EXPECT_EQ(list.Cell(5, 0), "");
  list.SetListIndex(0);
  // Selecting the row already selected fires nothing, so changes stays at 1.
  list.SetListIndex(0);
  EXPECT_EQ(changes, 1);
  // Clearing the rows drops the selection to -1, and that counts as one more change.
  list.DeleteAllRows();
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(list.ListIndex(), -1);
}

TEST(PopupMenu, ChangeFiresOncePerSelectionChange) {
  PopupMenu menu("P");
  std::vector<std::string> seen;
  menu.onChange = [&] { seen.push_back(menu.Text()); };
  menu.AddRow("Network 1");
  menu.AddRow("Network 2");
  EXPECT_EQ(menu.ListIndex(), -1);
  menu.SetListIndex(0);
  menu.SetListIndex(0);
  EXPECT_TRUE(menu.SelectRowWithValue("Network 2"));
  EXPECT_FALSE(menu.SelectRowWithValue("Network 9"));
  // An index past the rows clears the selection, so the callback reads an empty text.
  menu.SetListIndex(7);  // outside the rows: none
  EXPECT_EQ(seen, (std::vector<std::string>{"Network 1", "Network 2", ""}));
  // A menu built with rows starts on the first one; one built empty starts at -1.
  EXPECT_EQ(PopupMenu("Q", {"1", "2"}).ListIndex(), 0);
}

TEST(RangeControl, KeepsItsValueInRange) {
  Slider slider("SliderL", 1, 350, 50, 1, 20);
  int fired = 0;
  slider.onValueChanged = [&] { ++fired; };
  // Both out-of-range values are clamped and each is a change, so fired ends at 2.
  slider.SetValue(1000);
  EXPECT_EQ(slider.Value(), 350);
  slider.SetValue(-5);
  EXPECT_EQ(slider.Value(), 1);
  // A maximum below the minimum of 1 is raised to it; the value is already 1, so nothing fires.
  slider.SetMaximum(0);
  EXPECT_EQ(slider.Maximum(), 1);
  EXPECT_EQ(fired, 2);
}

TEST(RangeControl, ABarThatKeepsValuesOutsideItsRangeReportsThemAsGiven) {
  // Range 0 to 100, value 0; the last two arguments are not checked here.
  ScrollBar bar("ScrollBarHorizontal", 0, 100, 0, 1, 256);
  bar.SetKeepsValuesOutsideRange(true);
  std::vector<int64_t> seen;
  bar.onValueChanged = [&] { seen.push_back(bar.Value()); };
  // Neither value is clamped, so each is reported exactly as set.
  bar.SetValue(-578);
  bar.SetValue(5000);
  bar.SetMaximum(-186);  // a canvas wider than the area
  // The value is already 5000, so there is no third report even though the maximum is now
  // negative.
  bar.SetValue(5000);    // unchanged: no report
  EXPECT_EQ(bar.Maximum(), -186);
  EXPECT_EQ(seen, (std::vector<int64_t>{-578, 5000}));
}
