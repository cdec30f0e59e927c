/*
 * Tests the network list controls. Previous and Next step through the popup menu, wrapping at both
 * ends. The network listbox sorts Count as numbers and names as text. Editing a name cell renames
 * the network of that row even after the rows are re-sorted, then rebuilds both controls.
 * Double-clicking a row selects the first network bearing that row's name. NetworkListTest builds
 * three networks of 10, 2 and 9 members and fills the popup before each test.
 */
#include "core/networkview/NetworkList.h"

#include "core/maintenance/NetworkMenu.h"
#include "core/networkview/NetworkViewFixture.h"
#include "core/tables/UpdateTables.h"

namespace skein::test {
namespace {

using Texts = std::vector<std::string>;

TEST_F(NetworkViewTest, SteppingGoesRoundAtEitherEnd) {
  struct Case {
    int rows;
    int64_t current, previous, next;
  };
  const Case cases[] = {
      {3, 1, 0, 2},    // B: Previous A, Next C
      {3, 2, 1, 0},    // C: Next wraps to A
      {3, 0, 2, 1},    // A: Previous wraps to C
      {3, -1, 2, 0},   // nothing selected: Previous the last, Next the first
      {1, 0, 0, 0},    // one network: stays
      {0, -1, -1, -1}, // none: nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << " rows, current " << c.current);
    PopupMenu& menu = state.PopupMenuNetworks;
    // The rows are plain letters with no networks behind them, yet both steps still report true,
    // even on an empty menu.
    menu.DeleteAllRows();
    for (int i = 0; i < c.rows; ++i) menu.AddRow(std::string(1, char('A' + i)));
    menu.SetListIndex(c.current);
    EXPECT_TRUE(EditPreviousNetwork(state));
    EXPECT_EQ(menu.ListIndex(), c.previous);
    // The index is reset so that Next starts from the same current row as Previous did.
    menu.SetListIndex(c.current);
    EXPECT_TRUE(EditNextNetwork(state));
    EXPECT_EQ(menu.ListIndex(), c.next);
  }
}

TEST_F(NetworkViewTest, SteppingShowsTheNetworkItSelects) {
  AddNetwork("A", 0, {"A1"});
  AddNetwork("B", 1, {"B1"});
  SetNetworkPopupMenu(state);
  // The popup starts on the first network, so Next shows B; a second Next wraps back to A.
  EditNextNetwork(state);
  EXPECT_EQ(state.ListboxNetworkInfo.Cell(0, 0), "B1");
  EditNextNetwork(state);
  EXPECT_EQ(state.ListboxNetworkInfo.Cell(0, 0), "A1");
}

class NetworkListTest : public NetworkViewTest {
 protected:
  // The counts 10, 2 and 9 sort as 2, 9, 10 numerically but as "10", "2", "9" by text, so the sort
  // test can tell the two orders apart.
  NetworkListTest() {
    big = AddNetwork("Big", 0, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
    small = AddNetwork("Small", 1, {"S1", "S2"});
    mid = AddNetwork("Mid", 2, {"M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8", "M9"});
    SetNetworkPopupMenu(state);
  }
  void SortListBy(int column) {
    state.ListboxNetworks.SetSortedColumn(column, true);
    state.ListboxNetworks.Sort();
  }
  void Rename(int64_t row, const std::string& name) {
    state.ListboxNetworks.SetCell(row, 0, name);
    // Fires the cell action by hand, as a finished edit would.
    state.ListboxNetworks.onCellAction(row, 0);
  }
  std::shared_ptr<NetworkClass> big, small, mid;
};

TEST_F(NetworkListTest, CountSortsByNumberAndNameByText) {
  EXPECT_EQ(state.ListboxNetworks.Heading(0), "Network");
  EXPECT_EQ(state.ListboxNetworks.Heading(1), "Count");
  SortListBy(1);
  EXPECT_EQ(state.ListboxNetworks.Cell(0, 1), "2");
  EXPECT_EQ(state.ListboxNetworks.Cell(1, 1), "9");
  EXPECT_EQ(state.ListboxNetworks.Cell(2, 1), "10");
  SortListBy(0);
  EXPECT_EQ(state.ListboxNetworks.Cell(0, 0), "Big");
  EXPECT_EQ(state.ListboxNetworks.Cell(2, 0), "Small");
}

TEST_F(NetworkListTest, RenamingAfterSortingByCountRenamesTheNetworkOfTheEditedRow) {
  SortListBy(1);  // Small, Mid, Big
  // Only the name column accepts edits.
  ASSERT_TRUE(state.ListboxNetworks.ColumnEditable(0));
  ASSERT_FALSE(state.ListboxNetworks.ColumnEditable(1));
  // The popup is moved off index 0 so the test can show that the rename returns it to the first
  // network.
  state.PopupMenuNetworks.SetListIndex(2);

  Rename(0, " New name ");

  // The name is stored exactly as typed, including its leading and trailing spaces.
  EXPECT_EQ(small->name, " New name ");
  EXPECT_EQ(big->name, "Big");
  EXPECT_EQ(mid->name, "Mid");
  // Both controls are rebuilt in project order and the first network is shown.
  EXPECT_EQ(MenuRows(), (Texts{"Big", " New name ", "Mid"}));
  EXPECT_EQ(state.ListboxNetworks.Cell(1, 0), " New name ");
  EXPECT_EQ(state.PopupMenuNetworks.ListIndex(), 0);
  EXPECT_EQ(state.ListboxNetworkInfo.Cell(0, 0), "1");
  EXPECT_TRUE(project().dirty);
}

TEST_F(NetworkListTest, RenamedNetworkShowsItsNewNameInTheMessageTable) {
  // S1 and S2 are both members of Small, so this message's network column names Small.
  AddMessage("S1", "S2", 7000, "USB");
  UpdateTables(state);
  SortListBy(1);

  Rename(0, "Renamed");

  EXPECT_EQ(state.ListboxInput.Cell(0, 4), "Renamed");
}

TEST_F(NetworkListTest, RenameIgnoresRowsWithoutANetwork) {
  // The appended row has no network behind it; none of the cell actions that follow may touch the
  // project or mark it dirty.
  state.ListboxNetworks.AddRow({"No network", "0"});
  Rename(3, "Changed");
  state.ListboxNetworks.onCellAction(-1, 0);
  state.ListboxNetworks.onCellAction(99, 0);
  EXPECT_EQ(MenuRows(), (Texts{"Big", "Small", "Mid"}));
  EXPECT_FALSE(project().dirty);
}

TEST_F(NetworkListTest, DoubleClickChoosesTheFirstNetworkOfThatName) {
  state.ListboxNetworks.onDoubleClick();  // no row selected
  EXPECT_EQ(state.PopupMenuNetworks.ListIndex(), 0);

  // Row 2 is Mid in project order; renaming it gives two networks the name Small, and the
  // double-click must pick index 1, the original Small.
  Rename(2, "Small");  // now two networks are called "Small"
  state.ListboxNetworks.SetListIndex(2);
  state.ListboxNetworks.onDoubleClick();
  EXPECT_EQ(state.PopupMenuNetworks.ListIndex(), 1);
  EXPECT_EQ(state.ListboxNetworkInfo.Cell(0, 0), "S1");

  // Big now has an empty name; double-clicking its row leaves the popup on index 2.
  Rename(0, "");
  state.PopupMenuNetworks.SetListIndex(2);
  state.ListboxNetworks.SetListIndex(0);
  state.ListboxNetworks.onDoubleClick();
  EXPECT_EQ(state.PopupMenuNetworks.ListIndex(), 2);
}

}  // namespace
}  // namespace skein::test
