/*
 * Checks how keys reach and leave ListboxAssociatedFreqs, the list of chosen keys. A double-click
 * on the census list or on the other-frequencies list adds the selected key, PushButton2 adds
 * every listed other frequency, the context menu deletes a row and PushButton1 clears the list. A
 * key already chosen is not added twice; each add marks the project changed, and an action that
 * adds nothing leaves the flag alone. The census path stops at ten chosen rows, the other paths at
 * a hundred.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/shell/AppState.h"
#include "core/state/WindowState.h"
#include "core/tables/AssociatedPage.h"
#include "core/tables/ChosenFrequencies.h"
#include "core/tables/TableTestSupport.h"
#include "core/tables/UpdateTables.h"

using namespace skein;
using namespace skein::testing;

namespace {

// Gives distinct keys in the stored text shape; for example, 3 becomes "01003.0 USB".
std::string KeyNumber(int i) {
  char text[32];
  std::snprintf(text, sizeof text, "%05d.0 USB", 1000 + i);
  return text;
}

class ChosenFrequenciesTest : public ::testing::Test {
 protected:
  ChosenFrequenciesTest() {
    state.theDataSet = MakeNewDataSet();
    ConnectAssociatedPage(state);
  }
  DataSetClass& project() { return *state.theDataSet; }
  ListBox& chosen() { return state.ListboxAssociatedFreqs; }

  void FillChosen(int rows) {
    for (int i = 0; i < rows; ++i) chosen().AddRow({KeyNumber(i)});
  }
  // The census list or the other-frequencies list, holding these keys.
  static void FillSource(ListBox& list, const std::vector<std::string>& keys) {
    for (const auto& key : keys) list.AddRow({key, "1"});
  }
  // Sets the selection and then calls the handler directly, as a double-click on that row would.
  void DoubleClick(ListBox& list, int64_t row) {
    list.SetListIndex(row);
    list.onDoubleClick();
  }

  AppState app;
  WindowState state{app};
};

TEST_F(ChosenFrequenciesTest, ADoubleClickAddsTheSelectedKeyOnce) {
  FillSource(state.ListboxAllFrequencies, {"07000.0 USB", "14000.0 LSB"});
  state.ListboxAllFrequencies.onDoubleClick();  // nothing selected
  EXPECT_EQ(chosen().RowCount(), 0);
  EXPECT_FALSE(project().dirty);

  DoubleClick(state.ListboxAllFrequencies, 1);
  EXPECT_EQ(RowsOf(chosen(), 1), (Rows{{"14000.0 LSB"}}));
  EXPECT_TRUE(project().dirty);

  project().dirty = false;
  // The same key again is skipped: no row is added and the flag stays unset.
  DoubleClick(state.ListboxAllFrequencies, 1);
  EXPECT_EQ(chosen().RowCount(), 1);
  EXPECT_FALSE(project().dirty);

  FillSource(state.ListboxAssociatedOtherFreqsForCall, {"14000.0 LSB", "03000.0 "});
  // 14000.0 LSB is chosen already, so nothing changes.
  DoubleClick(state.ListboxAssociatedOtherFreqsForCall, 0);
  EXPECT_FALSE(project().dirty);
  // A key with an empty mode is added as its text stands.
  DoubleClick(state.ListboxAssociatedOtherFreqsForCall, 1);
  EXPECT_EQ(RowsOf(chosen(), 1), (Rows{{"14000.0 LSB"}, {"03000.0 "}}));
  EXPECT_TRUE(project().dirty);
}

TEST_F(ChosenFrequenciesTest, TheCensusStopsAtTenRowsAndEveryOtherPathAtAHundred) {
  struct Case {
    const char* path;
    int chosenRows;
    bool adds;
  };
  // chosenRows is the size of the list before the action; adds tells whether the single key
  // 00001.0 USB, which no filled row holds, should be appended.
  const Case cases[] = {{"census", 9, true},       {"census", 10, false},     {"other", 10, true},
                        {"other", 99, true},       {"other", 100, false},     {"add all", 10, true},
                        {"add all", 100, false}};
  for (const Case& c : cases) {
    chosen().DeleteAllRows();
    state.ListboxAllFrequencies.DeleteAllRows();
    state.ListboxAssociatedOtherFreqsForCall.DeleteAllRows();
    project().dirty = false;
    FillChosen(c.chosenRows);
    const std::string path = c.path;
    if (path == "census") {
      FillSource(state.ListboxAllFrequencies, {"00001.0 USB"});
      DoubleClick(state.ListboxAllFrequencies, 0);
    } else {
      FillSource(state.ListboxAssociatedOtherFreqsForCall, {"00001.0 USB"});
      // The "add all" cases press PushButton2, which takes every row of the other-frequencies
      // list.
      if (path == "other") DoubleClick(state.ListboxAssociatedOtherFreqsForCall, 0);
      else state.PushButton2.Press();
    }
    EXPECT_EQ(chosen().RowCount(), c.chosenRows + (c.adds ? 1 : 0)) << c.path << " " << c.chosenRows;
    EXPECT_EQ(project().dirty, c.adds) << c.path << " " << c.chosenRows;
  }
}

TEST_F(ChosenFrequenciesTest, AddAllSkipsChosenKeysAndStopsAtTheLimit) {
  // Fills 01000.0 USB to 01094.0 USB, leaving room for five more.
  FillChosen(95);
  // 8 keys, the 2nd and 5th already chosen: 6 new ones, room for 5.
  const std::vector<std::string> keys = {"20001.0 USB", KeyNumber(3),  "20002.0 USB", "20003.0 USB",
                                         KeyNumber(50), "20004.0 USB", "20005.0 USB", "20006.0 USB"};
  FillSource(state.ListboxAssociatedOtherFreqsForCall, keys);
  state.PushButton2.Press();
  ASSERT_EQ(chosen().RowCount(), 100);
  Rows added;
  // The five new keys arrive in list order; 20006.0 USB, the sixth new one, finds the list full.
  for (int64_t r = 95; r < 100; ++r) added.push_back({std::string(chosen().Cell(r, 0))});
  EXPECT_EQ(added, (Rows{{"20001.0 USB"}, {"20002.0 USB"}, {"20003.0 USB"}, {"20004.0 USB"}, {"20005.0 USB"}}));
  EXPECT_TRUE(project().dirty);

  // Nothing listed: nothing added, the flag left alone.
  chosen().DeleteAllRows();
  state.ListboxAssociatedOtherFreqsForCall.DeleteAllRows();
  project().dirty = false;
  state.PushButton2.Press();
  EXPECT_EQ(chosen().RowCount(), 0);
  EXPECT_FALSE(project().dirty);
}

TEST_F(ChosenFrequenciesTest, TheContextMenuDeletesTheRowUnderThePointer) {
  FillChosen(3);
  chosen().SetListIndex(0);
  std::vector<ContextMenuItem> menu;
  // Rows -1 and 3 lie below the last row, so the menu stays empty, though the handler still
  // returns true.
  EXPECT_TRUE(chosen().onConstructContextualMenu(menu, -1, 5, 200));  // below the last row
  EXPECT_TRUE(menu.empty());
  EXPECT_TRUE(chosen().onConstructContextualMenu(menu, 3, 5, 200));
  EXPECT_TRUE(menu.empty());

  // Over row 2 the menu offers one delete item naming that row.
  EXPECT_TRUE(chosen().onConstructContextualMenu(menu, 2, 5, 40));
  ASSERT_EQ(menu.size(), 1u);
  EXPECT_EQ(menu[0].text, "Delete  Entry");
  EXPECT_TRUE(chosen().onContextualMenuAction(menu[0]));
  EXPECT_EQ(RowsOf(chosen(), 1), (Rows{{KeyNumber(0)}, {KeyNumber(1)}}));
  // Deleting row 2 keeps the selection on row 0.
  EXPECT_EQ(chosen().ListIndex(), 0);
  EXPECT_TRUE(project().dirty);

  // The same item again names a row that is gone now; another item does nothing.
  project().dirty = false;
  EXPECT_TRUE(chosen().onContextualMenuAction(menu[0]));
  EXPECT_TRUE(chosen().onContextualMenuAction({"Something else", 0, nullptr}));
  EXPECT_TRUE(chosen().onContextualMenuAction({"Delete  Entry", -1, nullptr}));
  // Each of the three actions above leaves both rows in place and the flag unset.
  EXPECT_EQ(chosen().RowCount(), 2);
  EXPECT_FALSE(project().dirty);
}

TEST_F(ChosenFrequenciesTest, ClearEmptiesTheListAndThePopupMarksTheProjectChanged) {
  FillChosen(4);
  // Clearing the list does not mark the project changed.
  state.PushButton1.Press();
  EXPECT_EQ(chosen().RowCount(), 0);
  EXPECT_FALSE(project().dirty);

  // Choosing another minimum does.
  state.PopupMenuMinNumReqAssociated.SetListIndex(3);
  EXPECT_TRUE(project().dirty);
}

TEST_F(ChosenFrequenciesTest, TheChosenListIsTheWindowsAndIsSortedByEachRebuild) {
  chosen().AddRow({"14000.0 USB"});
  chosen().AddRow({"03000.0 LSB"});
  state.theDataSet = MakeNewDataSet();  // as New and Open install a project
  UpdateTables(state);
  // The chosen list survives the new project and is sorted by the rebuild.
  EXPECT_EQ(RowsOf(chosen(), 1), (Rows{{"03000.0 LSB"}, {"14000.0 USB"}}));
  // Later keys go after the sorted rows.
  FillSource(state.ListboxAssociatedOtherFreqsForCall, {"01000.0 USB"});
  DoubleClick(state.ListboxAssociatedOtherFreqsForCall, 0);
  EXPECT_EQ(RowsOf(chosen(), 1), (Rows{{"03000.0 LSB"}, {"14000.0 USB"}, {"01000.0 USB"}}));
}

}  // namespace
