/*
 * Tests the members table, how the matrix and frequency tables sort, and the members table's
 * context menu. The fixture's three members get 9, 10 and 2 messages, so sorting the counts as
 * numbers gives a different row order from sorting them as text.
 * ListboxNetworkInfo_ConstructContextualMenu builds the items for one row, and
 * ListboxNetworkInfo_ContextualMenuAction runs one of them. Each action lands on the member shown
 * in that row, even after a sort, and returns a MemberMenuEffect that tells the caller whether to
 * redraw the diagram and what text to put on the clipboard.
 */
#include "core/networkview/NetworkMembers.h"

#include "core/maintenance/NetworkMenu.h"
#include "core/networkview/NetworkMatrix.h"
#include "core/networkview/NetworkViewFixture.h"

namespace skein::test {
namespace {

using Texts = std::vector<std::string>;

// Builds one network, number 0, whose members in order are NINE, TEN and TWO, so nodes[0],
// nodes[1] and nodes[2] belong to them in that order.
class MembersTableTest : public NetworkViewTest {
 protected:
  MembersTableTest() {
    net = AddNetwork("Net", 0, {"NINE", "TEN", "TWO"}, {"7000.0 USB", "8000.0 USB"});
    // Every message comes from X, which is not a member, so each member's count shows only in the
    // To column: NINE 9, TEN 10, TWO 2, and no member gets a From count.
    for (int i = 0; i < 9; ++i) AddMessage("NINE", "X", 7000, "USB");
    for (int i = 0; i < 10; ++i) AddMessage("TEN", "X", 7000, "USB");
    for (int i = 0; i < 2; ++i) AddMessage("TWO", "X", 8000, "USB");
    // The members table reads the per-callsign counts, so they must be filled before the network
    // is shown.
    CountCallsigns();
    // Fills the network menu and shows its first network, which fills the three tables that the
    // tests read.
    SetNetworkPopupMenu(state);
  }
  Texts Column(const ListBox& list, int column) const {
    Texts texts;
    // Collects one column's cells from top to bottom, in the table's current row order.
    for (int64_t r = 0; r < list.RowCount(); ++r) texts.emplace_back(list.Cell(r, column));
    return texts;
  }
  void SortBy(ListBox& list, int column) {
    // Only sets the sort column; the rows move when Sort runs.
    list.SetSortedColumn(column, true);
    list.Sort();
  }
  // The item number counts from 1, matching each item's index, and menu.at throws if the row gave
  // fewer items, for example an empty menu beside the rows.
  MemberMenuEffect Choose(int64_t row, int item) {
    const auto menu = ListboxNetworkInfo_ConstructContextualMenu(state, row);
    return ListboxNetworkInfo_ContextualMenuAction(state, menu.at(size_t(item - 1)));
  }
  std::shared_ptr<NetworkClass> net;
};

TEST_F(MembersTableTest, CountColumnsSortByNumberOthersByText) {
  ListBox& members = state.ListboxNetworkInfo;
  // Sorting by To compares 2, 9 and 10 as numbers, giving TWO, NINE, TEN; as text, "10" would come
  // before "2" and "9".
  SortBy(members, 1);
  EXPECT_EQ(Column(members, 0), (Texts{"TWO", "NINE", "TEN"}));
  SortBy(members, 0);
  EXPECT_EQ(Column(members, 0), (Texts{"NINE", "TEN", "TWO"}));

  // The matrix: numeric per frequency column, an empty cell counting as 0.
  ListBox& matrix = state.ListboxNetworkMatrix;
  // On 7000.0 USB the counts are NINE 9, TEN 10 and TWO empty; the empty cell reads as 0, so TWO
  // comes first.
  SortBy(matrix, 1);
  EXPECT_EQ(Column(matrix, 0), (Texts{"TWO", "NINE", "TEN"}));
  // On 8000.0 USB only TWO has a count, 2, and NINE and TEN both read as 0, so TWO goes last.
  SortBy(matrix, 2);
  EXPECT_EQ(Column(matrix, 0), (Texts{"NINE", "TEN", "TWO"}));

  // The frequency table keeps text order, counts included.
  ListBox& frequencies = state.ListboxFrequenciesForNetwork;
  // The counts are written by hand, so the test depends only on how this table compares cells.
  frequencies.SetCell(0, 1, "9");
  frequencies.SetCell(1, 1, "10");
  SortBy(frequencies, 1);
  // As text "10" comes before "9"; a numeric sort would put them the other way round.
  EXPECT_EQ(Column(frequencies, 1), (Texts{"10", "9"}));
}

TEST_F(MembersTableTest, ContextMenuOffersFourItemsOnARowAndNoneBesideTheRows) {
  // Row -1 is beside the rows, and row 3 is one past the last row, because three rows are numbered
  // 0 to 2.
  EXPECT_TRUE(ListboxNetworkInfo_ConstructContextualMenu(state, -1).empty());
  EXPECT_TRUE(ListboxNetworkInfo_ConstructContextualMenu(state, 3).empty());
  const auto menu = ListboxNetworkInfo_ConstructContextualMenu(state, 1);
  ASSERT_EQ(menu.size(), 4u);
  const Texts texts{menu[0].text, menu[1].text, menu[2].text, menu[3].text};
  EXPECT_EQ(texts, (Texts{"Show callsign", "Hide callsign", "Delete callsign", "Copy callsign"}));
  // The indices run 1 to 4, the numbers that Choose takes.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(menu[size_t(i)].index, i + 1);
  EXPECT_EQ(menu[0].rowTag, 1);
  // Before any sort the rows follow member order, so row 1 is TEN.
  EXPECT_EQ(menu[3].textTag, "TEN");
}

TEST_F(MembersTableTest, HideAndShowReachTheMemberOfTheRowAfterASort) {
  SortBy(state.ListboxNetworkInfo, 1);  // TWO, NINE, TEN
  // nodes[1] is TEN's node, whatever row TEN now shows in.
  net->nodes[1]->highlight = 5;         // TEN has a highlight colour

  // Item 2 on row 0 hides TWO, whose node is nodes[2]; a hidden node has highlight -1.
  MemberMenuEffect hide = Choose(0, 2);
  EXPECT_EQ(net->nodes[2]->highlight, -1);  // TWO
  EXPECT_TRUE(hide.redrawDiagram);
  EXPECT_TRUE(project().dirty);

  // Item 1 on row 2 shows TEN; showing sets highlight 0 and so drops the colour 5.
  Choose(2, 1);
  EXPECT_EQ(net->nodes[1]->highlight, 0);  // TEN: the colour is gone
  EXPECT_EQ(net->nodes[0]->highlight, 0);  // NINE untouched

  // Showing a shown member still counts as a change.
  project().dirty = false;
  Choose(1, 1);
  EXPECT_TRUE(project().dirty);
}

TEST_F(MembersTableTest, StaleRowNumbersDoNothing) {
  // The menu is built while row 2 holds TWO; removing that row leaves its items pointing at a row
  // that no longer exists.
  const auto menu = ListboxNetworkInfo_ConstructContextualMenu(state, 2);
  state.ListboxNetworkInfo.RemoveRow(2);
  for (int item : {1, 2, 3}) {
    const MemberMenuEffect effect = ListboxNetworkInfo_ContextualMenuAction(state, menu[size_t(item - 1)]);
    EXPECT_FALSE(effect.redrawDiagram);
  }
  // 9 + 10 + 2 = 21 messages, so Delete removed nothing.
  EXPECT_EQ(project().messages.size(), 21u);
  EXPECT_EQ(net->nodes[2]->highlight, 0);
  EXPECT_FALSE(project().dirty);
}

TEST_F(MembersTableTest, CopyGivesTheCallsignOfTheRow) {
  SortBy(state.ListboxNetworkInfo, 1);
  // After the sort row 0 holds TWO, so Copy puts "TWO" on the clipboard.
  EXPECT_EQ(Choose(0, 4).clipboardText, "TWO");
  // An item that the menu never offers gives no redraw.
  EXPECT_FALSE(ListboxNetworkInfo_ContextualMenuAction(state, {7, "?", 0, {}}).redrawDiagram);
}

TEST_F(MembersTableTest, DeleteRemovesTheCallsignOfTheRowFromTheWholeProject) {
  SortBy(state.ListboxNetworkInfo, 1);  // TWO, NINE, TEN
  // Row 2 holds TEN after the sort, and item 3 deletes it.
  const MemberMenuEffect effect = Choose(2, 3);

  EXPECT_TRUE(effect.redrawDiagram);
  EXPECT_FALSE(effect.clipboardText);
  // TEN received 10 of the 21 messages, so 11 remain.
  EXPECT_EQ(project().messages.size(), 11u);
  for (const auto& m : project().messages) EXPECT_NE(m->toCallsign, "TEN");
  // The network is shown again, without the deleted member.
  EXPECT_EQ(state.PopupMenuNetworks.Text(), "Net");
  for (int64_t r = 0; r < state.ListboxNetworkInfo.RowCount(); ++r)
    EXPECT_NE(state.ListboxNetworkInfo.Cell(r, 0), "TEN");
  EXPECT_TRUE(project().dirty);
}

TEST_F(MembersTableTest, TheListsContextMenuHooksReachTheSameActions) {
  std::vector<MemberMenuEffect> effects;
  // The callback receives every effect that the list's own menu hooks produce, in the order they
  // happen.
  ConnectNetworkView(state, [&](const MemberMenuEffect& e) { effects.push_back(e); });
  // Shows the network again after the callback is connected.
  SetNetworkPopupMenu(state);
  ListBox& members = state.ListboxNetworkInfo;
  SortBy(members, 1);  // TWO, NINE, TEN

  std::vector<ContextMenuItem> menu;
  // The hook returns false and adds no items for a row outside the table.
  EXPECT_FALSE(members.onConstructContextualMenu(menu, -1, 5, 500));
  EXPECT_TRUE(menu.empty());
  // Row 2 holds TEN after the sort, so the items that follow act on TEN.
  ASSERT_TRUE(members.onConstructContextualMenu(menu, 2, 5, 40));
  ASSERT_EQ(menu.size(), 4u);
  EXPECT_EQ(menu[3].text, "Copy callsign");

  // Hiding TEN gives its node, nodes[1], highlight -1.
  EXPECT_TRUE(members.onContextualMenuAction(menu[1]));  // Hide TEN
  EXPECT_EQ(net->nodes[1]->highlight, -1);
  EXPECT_TRUE(members.onContextualMenuAction(menu[3]));
  // Both actions reach the callback: first Hide, which asks for a redraw, then Copy with TEN's
  // callsign.
  ASSERT_EQ(effects.size(), 2u);
  EXPECT_TRUE(effects[0].redrawDiagram);
  EXPECT_EQ(effects[1].clipboardText, "TEN");
}

TEST_F(NetworkViewTest, MessagesMatrixTextsPlaceTheCountsOfTheShownNetwork) {
  // With no network shown there is nothing to place.
  EXPECT_TRUE(MessagesMatrixTexts(state).empty());
  auto net = AddNetwork("AB", 0, {"A", "B"});
  // The first index is the row (TO) and the second the column (FROM), so the 1 at [0][1] is the
  // message to A from B.
  net->toFromArray = {{0, 1}, {0, 0}};  // one message from B to A
  SetNetworkPopupMenu(state);

  const auto texts = MessagesMatrixTexts(state);
  // Two headings, four member labels (two for each member, one of them rotated) and one cell for
  // each of the 2 × 2 pairs.
  ASSERT_EQ(texts.size(), 2u + 4u + 4u);
  // Finds the upright text at an exact position and returns "none" when nothing is there.
  auto at = [&](double x, double y) {
    for (const auto& t : texts)
      if (t.x == x && t.y == y && !t.rotated) return t.text;
    return std::string("none");
  };
  EXPECT_EQ(at(20, 70), "TO");
  EXPECT_EQ(at(500, 70), "FROM");
  EXPECT_EQ(at(20, 230), "B");
  // Row y 200 is A and column x 240 is B, so this cell holds the one message to A from B.
  EXPECT_EQ(at(240, 200), "1");
  EXPECT_EQ(at(200, 200), "0");
  EXPECT_EQ(at(200, 230), "0");
  EXPECT_EQ(at(240, 230), "0");
  // The sixth text is a rotated column label, placed at (250, 170).
  EXPECT_TRUE(texts[5].rotated);
  EXPECT_EQ(texts[5].x, 250);
  EXPECT_EQ(texts[5].y, 170);

  // A matrix smaller than the member list is read only where it holds cells.
  net->toFromArray = {{3}};
  // Cells follow the headings and labels, so small[6] is the first cell, (A, A), and small[9] is
  // the last, (B, B).
  const auto small = MessagesMatrixTexts(state);
  ASSERT_EQ(small.size(), 2u + 4u + 4u);
  EXPECT_EQ(small[6].text, "3");
  // The 1 × 1 matrix has no cell (B, B), so that cell shows 0.
  EXPECT_EQ(small[9].text, "0");
}

}  // namespace
}  // namespace skein::test
