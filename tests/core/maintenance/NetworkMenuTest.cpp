/*
 * Tests the network popup menu refill and the sort-by-name edit. The network view fixture's
 * helpers add networks and messages and read back menu rows and listbox tables.
 * SetNetworkPopupMenu rebuilds the popup and the networks listbox from the project's network list
 * and selects the first row. EditSortNetworks reorders and renumbers the networks, then refills
 * the same controls.
 */
#include "core/maintenance/NetworkMenu.h"

#include "core/networkview/NetworkViewFixture.h"

namespace skein::test {
namespace {

using NetworkMenuTest = NetworkViewTest;
using Table = std::vector<std::vector<std::string>>;
using Texts = std::vector<std::string>;

// Stale rows are cleared. Each network gives a menu row with its name and a listbox row with its
// name, its member count and the network object as tag. The wrapped onChange counts exactly one
// show, of row 0, and the refill does not mark the project dirty.
TEST_F(NetworkMenuTest, RefillListsEveryNetworkInOrderAndShowsTheFirst) {
  auto a = AddNetwork("Net A", 4, {"A1", "A2"});
  auto b = AddNetwork("", 2, {});
  auto c = AddNetwork("Net A", 9, {"C1", "C2", "C3"});
  state.PopupMenuNetworks.AddRow("stale row");
  state.ListboxNetworks.AddRow({"stale", "1"});
  int shows = 0;
  auto show = state.PopupMenuNetworks.onChange;
  state.PopupMenuNetworks.onChange = [&] { ++shows; show(); };

  SetNetworkPopupMenu(state);

  EXPECT_EQ(MenuRows(), (Texts{"Net A", "", "Net A"}));
  EXPECT_EQ(Rows(state.ListboxNetworks), (Table{{"Net A", "2"}, {"", "0"}, {"Net A", "3"}}));
  EXPECT_EQ(state.ListboxNetworks.RowTagAs<NetworkClass>(0), a);
  EXPECT_EQ(state.ListboxNetworks.RowTagAs<NetworkClass>(1), b);
  EXPECT_EQ(state.ListboxNetworks.RowTagAs<NetworkClass>(2), c);
  EXPECT_EQ(state.PopupMenuNetworks.ListIndex(), 0);
  EXPECT_EQ(shows, 1);
  EXPECT_EQ(state.LabelNetworkSummary.Text(), "2");
  EXPECT_FALSE(project().dirty);
}

// After row 1 was shown, a refill still selects row 0, so the info listbox shows the first
// network's member again.
TEST_F(NetworkMenuTest, RefillShowsTheFirstNetworkWhateverWasShownBefore) {
  AddNetwork("One", 0, {"X"});
  AddNetwork("Two", 1, {"Y", "Z"});
  SetNetworkPopupMenu(state);
  state.PopupMenuNetworks.SetListIndex(1);
  ASSERT_EQ(state.ListboxNetworkInfo.Cell(0, 0), "Y");

  SetNetworkPopupMenu(state);

  EXPECT_EQ(state.PopupMenuNetworks.ListIndex(), 0);
  EXPECT_EQ(Rows(state.ListboxNetworkInfo), (Table{{"X", "", ""}}));
}

TEST_F(NetworkMenuTest, RefillWithoutNetworksLeavesBothControlsEmptyAndNothingSelected) {
  AddNetwork("Gone", 0, {"X"});
  SetNetworkPopupMenu(state);
  project().networks.clear();

  SetNetworkPopupMenu(state);

  EXPECT_EQ(state.PopupMenuNetworks.RowCount(), 0);
  EXPECT_EQ(state.PopupMenuNetworks.ListIndex(), -1);
  EXPECT_EQ(state.ListboxNetworks.RowCount(), 0);
}

// Sort orders the networks by name, renumbers each one by its new position, and marks the project
// dirty. lastNetworkNumber and the message's networkNumber are left as they were, and row 0 is
// shown.
TEST_F(NetworkMenuTest, SortOrdersByNameNumbersByPositionAndShowsTheFirst) {
  auto beta = AddNetwork("Beta", 7, {"B"});
  auto alpha = AddNetwork("Alpha", 3, {"A1", "A2"});
  auto gamma = AddNetwork("Gamma", 9, {"G"});
  project().lastNetworkNumber = 9;
  AddMessage("A1", "A2", 7000, "USB");
  project().messages[0]->networkNumber = 3;
  SetNetworkPopupMenu(state);
  state.PopupMenuNetworks.SetListIndex(2);

  EXPECT_TRUE(EditSortNetworks(state));

  EXPECT_EQ(project().networks, (std::vector<std::shared_ptr<NetworkClass>>{alpha, beta, gamma}));
  EXPECT_EQ(alpha->number, 0);
  EXPECT_EQ(beta->number, 1);
  EXPECT_EQ(gamma->number, 2);
  EXPECT_EQ(MenuRows(), (Texts{"Alpha", "Beta", "Gamma"}));
  EXPECT_EQ(Rows(state.ListboxNetworks), (Table{{"Alpha", "2"}, {"Beta", "1"}, {"Gamma", "1"}}));
  EXPECT_EQ(state.PopupMenuNetworks.ListIndex(), 0);
  EXPECT_EQ(state.ListboxNetworkInfo.Cell(1, 0), "A2");
  // Order and numbers are what the project file stores.
  EXPECT_TRUE(project().dirty);
  EXPECT_EQ(project().lastNetworkNumber, 9);
  EXPECT_EQ(project().messages[0]->networkNumber, 3);
}

// Names compare by character code: the empty name comes first, Network 10 comes before Network 2,
// and uppercase comes before lowercase. Equal names keep their order.
TEST_F(NetworkMenuTest, SortUsesOrdinalTextOrderAndKeepsEqualNamesInOrder) {
  auto n2 = AddNetwork("Network 2", 0);
  auto n10 = AddNetwork("Network 10", 1);
  auto lower = AddNetwork("alpha", 2);
  auto twinA = AddNetwork("Twin", 3);
  auto twinB = AddNetwork("Twin", 4);
  auto empty = AddNetwork("", 5);

  EditSortNetworks(state);

  EXPECT_EQ(project().networks, (std::vector<std::shared_ptr<NetworkClass>>{empty, n10, n2, twinA, twinB, lower}));
  for (size_t i = 0; i < project().networks.size(); ++i) EXPECT_EQ(project().networks[i]->number, int64_t(i));
  // A selection by name finds the first of two equal names.
  EXPECT_TRUE(state.PopupMenuNetworks.SelectRowWithValue("Twin"));
  EXPECT_EQ(state.PopupMenuNetworks.ListIndex(), 3);
}

// Names already in order, with numbers equal to their positions, leave the project clean. An empty
// list still returns true and leaves both controls empty with nothing selected.
TEST_F(NetworkMenuTest, SortThatChangesNothingLeavesTheProjectUnchanged) {
  AddNetwork("A", 0);
  AddNetwork("B", 1);
  EditSortNetworks(state);
  EXPECT_FALSE(project().dirty);

  project().networks.clear();
  EXPECT_TRUE(EditSortNetworks(state));
  EXPECT_FALSE(project().dirty);
  EXPECT_EQ(state.PopupMenuNetworks.RowCount(), 0);
  EXPECT_EQ(state.ListboxNetworks.RowCount(), 0);
  EXPECT_EQ(state.PopupMenuNetworks.ListIndex(), -1);
}

// The order is unchanged, but numbers 5 and 8 become 0 and 1, which alone marks the project dirty.
TEST_F(NetworkMenuTest, SortThatOnlyRenumbersMarksTheProjectChanged) {
  AddNetwork("A", 5);
  AddNetwork("B", 8);
  EditSortNetworks(state);
  EXPECT_TRUE(project().dirty);
}

}  // namespace
}  // namespace skein::test
