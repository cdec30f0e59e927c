/*
 * Checks the message, sounding and lone-TO tables, and the refusal of an empty text that every
 * callsign cell shares. Each fixture fills the project, runs the analysis chain once, and then
 * drives the tables through selections, menus, double-clicks and in-place edits. The fixture only
 * records rename and open requests, so the tests check those requests and not any dialog. Row
 * numbers follow the table's current sort, while deletions and edits act on the records behind the
 * rows, compared by pointer.
 */
#include "core/lists/RecordLists.h"

#include "core/editing/EmptyCallsign.h"
#include "core/lists/ListsFixture.h"
#include "core/shell/ScriptedDialogs.h"

namespace skein::test {
namespace {

class MessageTableTest : public ListsTest {
 protected:
  MessageTableTest() {
    // Makes eleven messages, T0 to T10 from F0 to F10 on 7000 to 7010, so each To text names the
    // message's place in project order.
    for (int i = 0; i < 11; ++i) AddMessage("T" + std::to_string(i), "F" + std::to_string(i), 7000 + i);
    Analyse();
  }
  Texts Tos() const {
    Texts texts;
    for (const auto& m : state.theDataSet->messages) texts.push_back(m->toCallsign);
    return texts;
  }
};

TEST_F(MessageTableTest, CellEditsStoreTheTextAsTypedAndMarkTheProjectChanged) {
  ListBox& table = state.ListboxInput;
  // The network cell is read before the edits, to show that editing does not recompute it.
  const std::string network(table.Cell(4, 4));
  Edit(table, 4, 2, " new to ");
  Edit(table, 5, 3, " ");
  EXPECT_EQ(project().messages[4]->toCallsign, " new to ");
  EXPECT_EQ(project().messages[5]->fromCallsign, " ");
  EXPECT_EQ(project().messages[4]->fromCallsign, "F4");
  EXPECT_TRUE(project().dirty);
  // The network column and the counts wait for the next analysis run.
  EXPECT_EQ(table.Cell(4, 4), network);
  // The summary still reads 11 because the edits do not recount it.
  EXPECT_EQ(state.LabelInputSummary.Text(), "11 messages");

  project().dirty = false;
  // An action over no row, then an edit to a row added straight to the list with no record behind
  // it, must leave the project unchanged.
  table.onCellAction(-1, 2);
  table.AddRow({"x", "", "y", "z"});  // a row without a record
  Edit(table, table.RowCount() - 1, 2, "Q");
  EXPECT_FALSE(project().dirty);
}

TEST_F(MessageTableTest, MenuShowsOverARowOnlyAndCarriesThatRow) {
  EXPECT_EQ(MenuTexts(state.ListboxInput, 11), Texts{});
  EXPECT_EQ(MenuTexts(state.ListboxInput, -1), Texts{});
  EXPECT_EQ(MenuTexts(state.ListboxInput, 3), (Texts{"Delete message", "Edit To Callsign", "Edit From Callsign"}));
  // Each item's tag is the row the menu was built over, here 3.
  for (const auto& item : MenuAt(state.ListboxInput, 3)) EXPECT_EQ(item.tag, 3);
}

TEST_F(MessageTableTest, DeleteRemovesTheSelectedMessagesByIdentityAndKeepsTheOthersInOrder) {
  ListBox& table = state.ListboxInput;
  // A message equal to row 5's but another record stays.
  auto twin = std::make_shared<MessageClass>(*project().messages[5]);
  project().messages.push_back(twin);
  SortBy(table, 0, false);  // rows now run from T10 down to T0
  Select(table, {1, 4, 8});  // T9, T6, T2
  Choose(table, 0, "Delete message");  // the row under the pointer plays no part
  // The survivors keep their project order and the twin stays last. That means 12 messages become
  // 9.
  EXPECT_EQ(Tos(), (Texts{"T0", "T1", "T3", "T4", "T5", "T7", "T8", "T10", "T5"}));
  EXPECT_EQ(project().messages.back(), twin);
  // The three rows are taken out in place rather than refilled, so the table keeps its descending
  // order, the twin never appears in it, and the summary keeps its count of 11.
  EXPECT_EQ(Column(table, 2), (Texts{"T10", "T8", "T7", "T5", "T4", "T3", "T1", "T0"}));
  EXPECT_TRUE(project().dirty);
  EXPECT_EQ(state.LabelInputSummary.Text(), "11 messages");

  project().dirty = false;
  Select(table, {});
  // With nothing selected, the item deletes nothing even over row 2, and the project stays
  // unchanged.
  Choose(table, 2, "Delete message");
  EXPECT_EQ(project().messages.size(), 9u);
  EXPECT_FALSE(project().dirty);
}

TEST_F(MessageTableTest, EditItemsOpenTheBulkRenameWithTheSelectedRowsHighestFirst) {
  ListBox& table = state.ListboxInput;
  Select(table, {1, 4, 6});
  Choose(table, 9, "Edit To Callsign");
  Select(table, {});
  Choose(table, 2, "Edit From Callsign");
  ASSERT_EQ(renames.size(), 2u);
  EXPECT_EQ(renames[0].kind, RenameKind::MessageTos);
  // Rows 1, 4 and 6 reach the request highest first. The row under the pointer, 9, is not added,
  // and since the table is in project order here, the first record is message 6.
  EXPECT_EQ(renames[0].rows, (std::vector<int64_t>{6, 4, 1}));
  EXPECT_EQ(renames[0].records.front(), project().messages[6]);
  EXPECT_EQ(renames[1].kind, RenameKind::MessageFroms);
  // With no selection the request carries no rows, even though the menu was built over row 2.
  EXPECT_TRUE(renames[1].rows.empty());
  // Opening a rename only records a request, so nothing in the project has changed yet.
  EXPECT_FALSE(project().dirty);
}

class RecordTableTest : public ListsTest {
 protected:
  RecordTableTest() {
    for (const char* c : {"S0", "S1", "S2", "S3", "S4"}) AddSounding(c, 7000, "USB", {1, 2});
    for (const char* c : {"L0", "L1", "L2", "L3", "L4"}) AddLoneTo(c, 7000, "USB", {1, 2});
    Analyse();
  }
  Texts Soundings() {
    Texts t;
    for (const auto& s : project().soundings) t.push_back(s->fromCallsign);
    return t;
  }
  Texts LoneTos() {
    Texts t;
    for (const auto& l : project().loneTos) t.push_back(l->toCallsign);
    return t;
  }
};

// Which rows the delete item takes: the sounding table takes the selection only when more
// than one row is selected, the lone-TO table always takes the selection.
TEST_F(RecordTableTest, DeleteTakesTheRowsEachTableSays) {
  // In each case, pointer is the row the menu is built over, and left lists the callsigns expected
  // to remain both in the project and in column 1. For example, the sounding table with only row 1
  // selected ignores the selection and deletes row 3, leaving S0 S1 S2 S4.
  struct Case {
    bool soundings;
    std::initializer_list<int64_t> selected;
    int64_t pointer;
    Texts left;
  } cases[] = {
      {true, {1}, 3, {"S0", "S1", "S2", "S4"}},
      {true, {}, 3, {"S0", "S1", "S2", "S4"}},
      {true, {0, 2, 4}, 1, {"S1", "S3"}},
      {false, {1}, 3, {"L0", "L2", "L3", "L4"}},
      {false, {}, 3, {"L0", "L1", "L2", "L3", "L4"}},
      {false, {0, 4}, 2, {"L1", "L2", "L3"}},
  };
  for (const Case& c : cases) {
    // Analysing at the top of each case refills both tables from the records restored at the end
    // of the previous case.
    Analyse();
    ListBox& table = c.soundings ? state.ListboxSoundings : state.ListboxLoneTo;
    Select(table, c.selected);
    Choose(table, c.pointer, c.soundings ? "Delete Sounding" : "Delete");
    EXPECT_EQ(c.soundings ? Soundings() : LoneTos(), c.left) << c.pointer;
    EXPECT_EQ(Column(table, 1), c.left) << c.pointer;
    // The project counts as changed exactly when a record went, that is, when fewer than five
    // remain.
    EXPECT_EQ(project().dirty, c.left.size() < 5) << c.pointer;
    // Put the records back for the next case.
    project().soundings.clear();
    project().loneTos.clear();
    for (const char* s : {"S0", "S1", "S2", "S3", "S4"}) AddSounding(s, 7000, "USB", {1, 2});
    for (const char* l : {"L0", "L1", "L2", "L3", "L4"}) AddLoneTo(l, 7000, "USB", {1, 2});
  }
}

TEST_F(RecordTableTest, MenusEditItemsAndDoubleClicks) {
  EXPECT_EQ(MenuTexts(state.ListboxSoundings, 5), Texts{});
  EXPECT_EQ(MenuTexts(state.ListboxSoundings, 0), (Texts{"Delete Sounding", "Edit Sounding Callsign"}));
  EXPECT_EQ(MenuTexts(state.ListboxLoneTo, 4), (Texts{"Delete", "Edit Callsign"}));

  Select(state.ListboxSoundings, {0, 2, 4});
  Choose(state.ListboxSoundings, 1, "Edit Sounding Callsign");
  Select(state.ListboxLoneTo, {});
  Choose(state.ListboxLoneTo, 1, "Edit Callsign");
  ASSERT_EQ(renames.size(), 2u);
  EXPECT_EQ(renames[0].kind, RenameKind::Soundings);
  // The sounding selection 0, 2, 4 arrives highest first, and the pointer row 1 plays no part.
  EXPECT_EQ(renames[0].rows, (std::vector<int64_t>{4, 2, 0}));
  EXPECT_EQ(renames[1].kind, RenameKind::LoneTos);
  EXPECT_TRUE(renames[1].rows.empty());
  EXPECT_FALSE(project().dirty);

  // A double-click opens the selected row's record, each time anew; none without a selection.
  Select(state.ListboxSoundings, {});
  // This double-click opens nothing. The two on row 3 each open S3 again, and row 1 of the lone-TO
  // table opens L1.
  state.ListboxSoundings.onDoubleClick();
  Select(state.ListboxSoundings, {3});
  state.ListboxSoundings.onDoubleClick();
  state.ListboxSoundings.onDoubleClick();
  Select(state.ListboxLoneTo, {1});
  state.ListboxLoneTo.onDoubleClick();
  EXPECT_EQ(opened, (Texts{"sounding S3", "sounding S3", "lone TO L1"}));
  EXPECT_FALSE(project().dirty);
}

TEST_F(RecordTableTest, EditingACallsignToAnUnusedOneChangesTheRecordAndCellOnly) {
  Edit(state.ListboxSoundings, 2, 1, "s2 new");
  EXPECT_EQ(project().soundings[2]->fromCallsign, "s2 new");
  // The sounding is renamed in place, and no row is added or removed.
  EXPECT_EQ(state.ListboxSoundings.RowCount(), 5);
  EXPECT_TRUE(project().dirty);
  // The same text again still counts as an edit.
  project().dirty = false;
  Edit(state.ListboxLoneTo, 1, 1, "L1");
  EXPECT_TRUE(project().dirty);
  // The summary still shows what analysis set, since cell edits do not recount it.
  EXPECT_EQ(state.LabelSoundingsSummary.Text(), "10 FROMs");
}

class EmptyCallsignTest : public ListsTest {
 protected:
  EmptyCallsignTest() {
    // The scripted dialogs stand in for the app's dialogs: each refusal is announced with
    // ExpectMessage before the edit and checked with Verify after it.
    app.dialogs = dialogs;
    AddMessage("T0", "F0");
    AddSounding("S0", 7000, "USB", {1});
    AddLoneTo("L0", 7000, "USB", {1});
    // With one record of each kind, every table has a single row 0, and Callsigns reads six
    // callsigns in the same order as the cases below.
    project().callsignPairsToMerge.push_back(std::make_shared<CallsignPairClass>(CallsignPairClass{"P1", "P2"}));
    Analyse();
  }
  Texts Callsigns() {
    const DataSetClass& p = project();
    return {p.messages[0]->toCallsign, p.messages[0]->fromCallsign, p.soundings[0]->fromCallsign,
            p.loneTos[0]->toCallsign, p.callsignPairsToMerge[0]->callsign1, p.callsignPairsToMerge[0]->callsign2};
  }
  std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
};

// No cell edit leaves a record without a station: an empty text is refused with a message,
// the cell keeps its text and the record its callsign. Blanks, as the rename dialogs take
// them, are stored as typed.
TEST_F(EmptyCallsignTest, EveryCallsignCellRefusesAnEmptyText) {
  const Texts before = Callsigns();
  struct Case {
    ListBox* table;
    int column;
  } cases[] = {
      {&state.ListboxInput, 2},
      {&state.ListboxInput, 3},
      {&state.ListboxSoundings, 1},
      {&state.ListboxLoneTo, 1},
      {&state.ListboxCallsignPairsToMerge, 0},
      {&state.ListboxCallsignPairsToMerge, 1},
  };
  for (const Case& c : cases) {
    const std::string cell(c.table->Cell(0, c.column));
    dialogs->ExpectMessage(kEmptyCallsignRefused);
    Edit(*c.table, 0, c.column, "");
    // Verify returns an empty text when the refusal message appeared as expected.
    EXPECT_EQ(dialogs->Verify(), "") << c.table->Name() << " " << c.column;
    EXPECT_EQ(c.table->Cell(0, c.column), cell) << c.table->Name();
    EXPECT_EQ(c.table->RowCount(), 1) << c.table->Name();
  }
  EXPECT_EQ(Callsigns(), before);
  EXPECT_FALSE(project().dirty);

  for (const Case& c : cases) Edit(*c.table, 0, c.column, " ");
  // A single blank passes in all six cells and is stored unchanged, which sets the project changed
  // without any message.
  EXPECT_EQ(Callsigns(), Texts(6, " "));
  EXPECT_TRUE(project().dirty);
  EXPECT_EQ(dialogs->Verify(), "");
}

}  // namespace
}  // namespace skein::test
