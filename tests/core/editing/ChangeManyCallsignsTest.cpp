#include "core/editing/ChangeManyCallsigns.h"

#include <algorithm>
#include <random>

#include "core/lists/ListsFixture.h"

namespace skein::test {
namespace {

class BulkRenameTest : public ListsTest {
 protected:
  RenameRequest Chosen(ListBox& table, RenameKind kind, std::initializer_list<int64_t> rows) {
    Select(table, rows);
    return CollectSelectedRows(table, kind);
  }
  Texts Soundings() {
    Texts t;
    for (const auto& s : project().soundings) t.push_back(s->fromCallsign);
    return t;
  }
};

TEST_F(BulkRenameTest, SoundingsWithoutAMatchKeepTheirRows) {
  for (int i = 0; i < 10; ++i) AddSounding("S" + std::to_string(i), 7000 + i, "USB", {double(i)});
  Analyse();
  const RenameRequest request = Chosen(state.ListboxSoundings, RenameKind::Soundings, {1, 4, 7});
  EXPECT_EQ(request.rows, (std::vector<int64_t>{7, 4, 1}));
  DoRename(state, request, "new one");
  const Texts expected{"S0", "new one", "S2", "S3", "new one", "S5", "S6", "new one", "S8", "S9"};
  EXPECT_EQ(Column(state.ListboxSoundings, 1), expected);
  EXPECT_EQ(Soundings(), expected);
  EXPECT_TRUE(project().dirty);
}

TEST_F(BulkRenameTest, RenamedRowsFoldIntoTheFirstTakenOrIntoAnUnselectedMatch) {
  auto a = AddSounding("A", 7000, "USB", {4, 1});
  auto b = AddSounding("B", 7000, "USB", {3});
  auto c = AddSounding("C", 7000, "LSB", {2});
  auto z = AddLoneTo("Z", 9000, "USB", {8});
  auto y = AddLoneTo("Y", 9000, "USB", {7, 9});
  Analyse();
  // Rows 1 (B) and 0 (A) get "N": B is taken first, A folds into it.
  DoRename(state, Chosen(state.ListboxSoundings, RenameKind::Soundings, {0, 1}), "N");
  EXPECT_EQ(project().soundings, (std::vector<std::shared_ptr<SoundingClass>>{b, c}));
  EXPECT_EQ(b->timestamps, (Stamps{1, 3, 4}));
  EXPECT_EQ(b->lastTimestamp, 4);
  EXPECT_EQ(Column(state.ListboxSoundings, 1), (Texts{"N", "C"}));
  EXPECT_EQ(Column(state.ListboxSoundings, 2), (Texts{"3", "1"}));

  // A lone TO given the callsign of one that was not selected folds into it.
  DoRename(state, Chosen(state.ListboxLoneTo, RenameKind::LoneTos, {1}), "Z");
  EXPECT_EQ(project().loneTos, (std::vector<std::shared_ptr<LoneToClass>>{z}));
  EXPECT_EQ(z->timestamps, (Stamps{7, 8, 9}));
  EXPECT_EQ(Column(state.ListboxLoneTo, 2), (Texts{"3"}));
}

TEST_F(BulkRenameTest, MessagesGetTheFieldAndCellAndAnEmptyTextChangesNothing) {
  for (int i = 0; i < 4; ++i) AddMessage("T" + std::to_string(i), "F" + std::to_string(i));
  Analyse();
  ListBox& table = state.ListboxInput;
  const std::string network(table.Cell(0, 4));
  DoRename(state, Chosen(table, RenameKind::MessageTos, {0, 2}), "");
  EXPECT_EQ(Column(table, 2), (Texts{"T0", "T1", "T2", "T3"}));
  EXPECT_FALSE(project().dirty);

  DoRename(state, Chosen(table, RenameKind::MessageTos, {0, 2}), " to x");
  DoRename(state, Chosen(table, RenameKind::MessageFroms, {3}), "fr");
  EXPECT_EQ(Column(table, 2), (Texts{" to x", "T1", " to x", "T3"}));
  EXPECT_EQ(Column(table, 3), (Texts{"F0", "F1", "F2", "fr"}));
  EXPECT_EQ(project().messages[2]->toCallsign, " to x");
  EXPECT_EQ(project().messages[2]->fromCallsign, "F2");
  EXPECT_EQ(project().messages[3]->fromCallsign, "fr");
  EXPECT_EQ(table.Cell(0, 4), network);  // the network column waits for the next analysis run
  EXPECT_TRUE(project().dirty);

  // No rows chosen: nothing renamed, the project still marked changed.
  project().dirty = false;
  DoRename(state, Chosen(table, RenameKind::MessageFroms, {}), "Q");
  EXPECT_TRUE(project().dirty);
}

// The dialog keeps the chosen records: a re-sort, a delete or an analysis run while it
// is open renames those records where they now stand, and never the rows' new occupants.
TEST_F(BulkRenameTest, ChangesBetweenOpeningAndOkRenameOnlyTheChosenRecords) {
  for (int i = 0; i < 6; ++i) AddSounding("S" + std::to_string(i), 7000 + i, "USB", {1});
  Analyse();
  ListBox& table = state.ListboxSoundings;
  const RenameRequest request = Chosen(table, RenameKind::Soundings, {1, 4});  // S1 and S4
  SortBy(table, 0, false);                                                   // S5 .. S0
  Select(table, {1});                                                        // S4's new row
  Choose(table, 1, "Delete Sounding");
  Analyse();
  SortBy(table, 0, false);
  DoRename(state, request, "NEW");
  EXPECT_EQ(Soundings(), (Texts{"S0", "NEW", "S2", "S3", "S5"}));
  EXPECT_EQ(Column(table, 1), (Texts{"S5", "S3", "S2", "NEW", "S0"}));
}

}  // namespace
}  // namespace skein::test

namespace skein::test {
namespace {

// The rename and merge as the plain walk does them, row by row: the survivor is the
// first other record of the list with the same frequency, mode and callsign; stamps are
// sorted after each fold; rows and list elements leave at once.
void LiteralRename(DataSetClass& project, ListBox& table, const std::vector<int64_t>& rows, const std::string& name) {
  auto& list = project.soundings;
  for (const int64_t row : rows) {
    if (row < 0 || row >= table.RowCount()) continue;
    const auto record = table.RowTagAs<SoundingClass>(row);
    record->fromCallsign = name;
    table.SetCell(row, 1, name);
    if (record->timestamps.empty()) continue;
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto& m) {
      return m != record && m->frequency == record->frequency && m->mode == record->mode &&
             m->fromCallsign == record->fromCallsign;
    });
    if (it == list.end()) continue;
    SoundingClass& m = **it;
    m.timestamps.insert(m.timestamps.end(), record->timestamps.begin(), record->timestamps.end());
    m.count += static_cast<int64_t>(record->timestamps.size());
    list.erase(std::find(list.begin(), list.end(), record));
    table.RemoveRow(row);
    std::sort(m.timestamps.begin(), m.timestamps.end());
    m.lastTimestamp = m.timestamps.back();
    for (int64_t r = 0; r < table.RowCount(); ++r) {
      if (table.RowTagAt(r).get() == &m) table.SetCell(r, 2, std::to_string(m.timestamps.size()));
    }
  }
}

std::string Describe(const DataSetClass& project, const ListBox& table) {
  std::string text;
  for (const auto& s : project.soundings) {
    text += s->fromCallsign + " " + std::to_string(s->frequency) + s->mode + " n" + std::to_string(s->count) + " last" +
            std::to_string(s->lastTimestamp) + ":";
    for (double t : s->timestamps) text += " " + std::to_string(t);
    text += "\n";
  }
  for (int64_t r = 0; r < table.RowCount(); ++r) text += std::string(table.Cell(r, 1)) + "|" + std::string(table.Cell(r, 2)) + "\n";
  return text;
}

TEST_F(BulkRenameTest, TheIndexedRenameGivesThePlainWalksResult) {
  std::mt19937_64 random(3);
  for (int round = 0; round < 40; ++round) {
    project().soundings.clear();
    for (int i = 0; i < 60; ++i) {
      Stamps stamps;
      for (int k = static_cast<int>(random() % 4); k > 0; --k) stamps.push_back(static_cast<double>(random() % 50));
      AddSounding("K" + std::to_string(random() % 4), 7000 + static_cast<double>(random() % 3) * (round % 2 ? 0.5 : -0.0),
                  random() % 2 ? "USB" : "LSB", stamps);
    }
    Analyse();
    SortBy(state.ListboxSoundings, static_cast<int>(random() % 3), random() % 2);
    state.ListboxSoundings.SetListIndex(-1);
    for (int64_t r = 0; r < state.ListboxSoundings.RowCount(); ++r) {
      if (random() % 3 == 0) state.ListboxSoundings.SetSelected(r, true);
    }
    const std::string name = "K" + std::to_string(random() % 4);

    // The same project and table, copied record by record, for the plain walk.
    DataSetClass plain;
    ListBox plainTable = state.ListboxSoundings;
    for (const auto& s : project().soundings) plain.soundings.push_back(std::make_shared<SoundingClass>(*s));
    for (int64_t r = 0; r < plainTable.RowCount(); ++r) {
      const auto it = std::find(project().soundings.begin(), project().soundings.end(),
                                state.ListboxSoundings.RowTagAs<SoundingClass>(r));
      plainTable.SetRowTag(r, plain.soundings[static_cast<size_t>(it - project().soundings.begin())]);
    }

    const RenameRequest request = CollectSelectedRows(state.ListboxSoundings, RenameKind::Soundings);
    DoRename(state, request, name);
    LiteralRename(plain, plainTable, request.rows, name);
    ASSERT_EQ(Describe(project(), state.ListboxSoundings), Describe(plain, plainTable)) << "round " << round;
  }
}

}  // namespace
}  // namespace skein::test
