/*
 * Drives the callsign-pair table and the four callsign tables through the fixture's window state,
 * using context menus and cell edits as a user would, and then checks the project records behind
 * the rows. The pair test adds, edits, sorts and deletes entries on one table and checks that each
 * of these marks the project changed. The delete test removes one callsign through the tables,
 * then checks the messages, soundings and lone TOs left, the refilled tables and the diagram
 * redraw count.
 */
#include "core/lists/PairsAndCallsignTables.h"

#include "core/lists/ListsFixture.h"

namespace skein::test {
namespace {

// Lists the project's pairs as "callsign1+callsign2" in record order, so a test can compare the
// records themselves rather than the table's rows, which may be sorted.
class PairsTableTest : public ListsTest {
 protected:
  Texts Pairs() {
    Texts t;
    for (const auto& p : project().callsignPairsToMerge) t.push_back(p->callsign1 + "+" + p->callsign2);
    return t;
  }
};

TEST_F(PairsTableTest, AddEditAndDeleteEachMarkTheProjectChanged) {
  ListBox& table = state.ListboxCallsignPairsToMerge;
  Analyse();
  // Over no row (-1) the menu offers only adding, and the new row is filled with the placeholder
  // texts the next checks expect.
  EXPECT_EQ(MenuTexts(table, -1), Texts{"Add  Entry"});
  Choose(table, -1, "Add  Entry");
  EXPECT_EQ(Column(table, 0), Texts{"Callsign 1"});
  EXPECT_EQ(Column(table, 1), Texts{"Callsign 2"});
  EXPECT_EQ(Pairs(), Texts{"Callsign 1+Callsign 2"});
  EXPECT_TRUE(project().dirty);

  // Adding over a row appends a new, separate pair record rather than reusing the first one; row 1
  // is tagged with that second record.
  Choose(table, 0, "Add  Entry");
  EXPECT_EQ(project().callsignPairsToMerge.size(), 2u);
  EXPECT_NE(project().callsignPairsToMerge[0], project().callsignPairsToMerge[1]);
  EXPECT_EQ(table.RowTagAt(1), project().callsignPairsToMerge[1]);

  project().dirty = false;
  Edit(table, 0, 0, "A");
  Edit(table, 1, 0, "C");
  // A single blank is not an empty text, so it is stored as typed, as the "C+ " pair shows.
  Edit(table, 1, 1, " ");
  EXPECT_EQ(Pairs(), (Texts{"A+Callsign 2", "C+ "}));
  EXPECT_TRUE(project().dirty);

  Choose(table, 1, "Add  Entry");
  Edit(table, 2, 0, "B");
  // Sorted by "Callsign 1": A, B, C. Deleting the last row removes C's pair only.
  SortBy(table, 0);
  EXPECT_EQ(MenuTexts(table, 2), (Texts{"Add  Entry", "Delete  Entry"}));
  // The dirty flag is cleared first so that only the deletion can set it again.
  project().dirty = false;
  Choose(table, 2, "Delete  Entry");
  EXPECT_EQ(Pairs(), (Texts{"A+Callsign 2", "B+Callsign 2"}));
  EXPECT_EQ(Column(table, 0), (Texts{"A", "B"}));
  EXPECT_TRUE(project().dirty);

  // The next analysis run shows the pairs in list order again.
  SortBy(table, 0, false);
  // After the descending sort, analysis refills the rows from the records in list order, so A
  // comes before B again.
  Analyse();
  EXPECT_EQ(Column(table, 0), (Texts{"A", "B"}));
}

class CallsignTablesTest : public ListsTest {};

TEST_F(CallsignTablesTest, DeleteCallsignRemovesItFromTheWholeProjectAndRedrawsTheDiagram) {
  AddMessage("ABC", "DEF");
  AddMessage("DEF", "ABC");
  AddMessage("DEF", "GHI");
  AddSounding("ABC", 7000, "USB", {1});
  AddLoneTo("ABC", 7000, "USB", {1});
  AddSounding("GHI", 7000, "USB", {1});
  Analyse();
  for (ListBox* table : {&state.ListboxToCallsigns, &state.ListboxFromCallsigns, &state.ListboxCallsigns,
                         &state.ListboxCallsignsNetworks}) {
    // Building the menu one past the last row yields no menu on all four callsign tables.
    EXPECT_EQ(MenuTexts(*table, table->RowCount()), Texts{}) << table->Name();
    EXPECT_EQ(MenuTexts(*table, 0), Texts{"Delete callsign"}) << table->Name();
  }
  // The "To" table's row of ABC: its sent message goes too.
  ListBox& tos = state.ListboxToCallsigns;
  ASSERT_EQ(tos.Cell(0, 0), "ABC");
  Choose(tos, 0, "Delete callsign");
  ASSERT_EQ(project().messages.size(), 1u);
  EXPECT_EQ(project().messages[0]->fromCallsign, "GHI");
  EXPECT_EQ(project().soundings.size(), 1u);
  EXPECT_TRUE(project().loneTos.empty());
  EXPECT_EQ(Column(tos, 0), Texts{"DEF"});
  // The combined callsign table is refilled too, so ABC is gone from every table and not just the
  // one it was deleted from.
  EXPECT_EQ(Column(state.ListboxCallsigns, 0), (Texts{"DEF", "GHI"}));
  EXPECT_EQ(diagramRedraws, 1);
  EXPECT_TRUE(project().dirty);

  // From the networks table: the member's callsign, from the whole project.
  ListBox& members = state.ListboxCallsignsNetworks;
  // The first member is whichever callsign heads the networks table now; deleting it leaves no
  // message at all.
  const Texts before = Column(members, 0);
  ASSERT_FALSE(before.empty());
  Choose(members, 0, "Delete callsign");
  EXPECT_TRUE(project().messages.empty());
  EXPECT_EQ(diagramRedraws, 2);
}

}  // namespace
}  // namespace skein::test
