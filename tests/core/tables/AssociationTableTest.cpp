/*
 * Checks the association table. UpdateTables sorts the keys chosen in ListboxAssociatedFreqs and
 * heads one column per key. It then fills ListboxAssociatedCallsigns with one row per callsign,
 * giving its decode count under each key, and keeps only callsigns counted under at least the
 * minimum picked in PopupMenuMinNumReqAssociated. Each test fills the project's messages,
 * soundings and lone TOs, chooses keys and a minimum, rebuilds, and reads the rows back as texts.
 * The last test compares the rebuilt table on seeded random projects with LiteralAssociation, a
 * direct walk over every record and every key.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/model/FrequencyTexts.h"
#include "core/shell/AppState.h"
#include "core/state/WindowState.h"
#include "core/tables/AssociatedPage.h"
#include "core/tables/AssociationTable.h"
#include "core/tables/TableTestSupport.h"
#include "core/tables/UpdateTables.h"
#include "core/window/ControlOpen.h"

using namespace skein;
using namespace skein::testing;

namespace {

class AssociationTableTest : public ::testing::Test {
 protected:
  // Installs a fresh empty project before running the control open handlers and connecting the
  // associated page, so every test starts from the window as just opened.
  AssociationTableTest() {
    state.theDataSet = MakeNewDataSet();
    RunControlOpenHandlers(state);
    ConnectAssociatedPage(state);
  }
  DataSetClass& project() { return *state.theDataSet; }

  // Messages, soundings and lone TOs on 7000 and 14000 kHz, and one message on a
  // channel that is never chosen.
  void MakeSmallProject() {
    // On 07000.0 USB this gives A 1 from message 1 plus 2 from its sounding, B 1, D 2 from the
    // message to itself, and L 3 from the lone TO. On 14000.0 USB it gives A 1, C 1 and S 5. The
    // 3000 kHz message matches no chosen key.
    project().messages = {Message(7000, "USB", 1, "B", "A"), Message(14000, "USB", 2, "A", "C"),
                          Message(7000, "USB", 3, "D", "D"), Message(3000, "USB", 4, "E", "F")};
    project().soundings = {Sounding(14000, "USB", "S", 5), Sounding(7000, "USB", "A", 2)};
    project().loneTos = {LoneTo(7000, "USB", "L", 3)};
  }

  // Rows are appended in the order given; the rebuild sorts them, so tests may choose keys out of
  // order.
  void Choose(std::vector<std::string> keys) {
    for (auto& key : keys) state.ListboxAssociatedFreqs.AddRow({std::move(key)});
  }
  // Selects the popup row with exactly this text; the assertion stops the test when no row has it,
  // which is why the "none" row is added before it is selected.
  void Minimum(const std::string& text) { ASSERT_TRUE(state.PopupMenuMinNumReqAssociated.SelectRowWithValue(text)); }
  // Three columns cover the callsign and two chosen keys; pass more to see the empty cell past the
  // last key.
  Rows Table(int columns = 3) { return RowsOf(state.ListboxAssociatedCallsigns, columns); }

  AppState app;
  WindowState state{app};
};

TEST_F(AssociationTableTest, LargeCountsBesideSmallOnesInOneRowKeepTheirTexts) {
  project().soundings = {Sounding(7000, "USB", "A", 300),  Sounding(14000, "USB", "A", 70000),
                         Sounding(7000, "USB", "B", 255),  Sounding(14000, "USB", "B", 256),
                         Sounding(7000, "USB", "C", 1000), Sounding(14000, "USB", "C", 9)};
  Choose({"07000.0 USB", "14000.0 USB"});
  UpdateTables(state);
  // Each cell is the decimal text of its own sum, whatever the size of the other cells in its row.
  EXPECT_EQ(Table(), (Rows{{"A", "300", "70000"}, {"B", "255", "256"}, {"C", "1000", "9"}}));
}

TEST_F(AssociationTableTest, CountsEachCallsignOnTheChosenKeysInOrderOfFirstMatch) {
  MakeSmallProject();
  Choose({"14000.0 USB", "07000.0 USB"});
  UpdateTables(state);

  // The chosen list is sorted, and the headings follow it.
  EXPECT_EQ(RowsOf(state.ListboxAssociatedFreqs, 1), (Rows{{"07000.0 USB"}, {"14000.0 USB"}}));
  const ListBox& table = state.ListboxAssociatedCallsigns;
  EXPECT_EQ(table.Heading(0), "Callsign");
  EXPECT_EQ(table.Heading(1), "07000.0 USB");
  EXPECT_EQ(table.Heading(2), "14000.0 USB");
  // Every column past the last key, checked up to the hundredth, has a single space as its
  // heading.
  for (int c = 3; c <= 100; ++c) EXPECT_EQ(table.Heading(c), " ") << c;

  // FROM before TO within a message; messages, then soundings, then lone TOs. A message
  // to itself counts twice; soundings and lone TOs by their count.
  EXPECT_EQ(Table(4), (Rows{{"A", "3", "1", ""},
                            {"B", "1", "0", ""},
                            {"C", "0", "1", ""},
                            {"D", "2", "0", ""},
                            {"S", "0", "5", ""},
                            {"L", "3", "0", ""}}));
  // Rebuilding the table leaves the project unmarked.
  EXPECT_FALSE(project().dirty);

  // With minimum 2 a callsign needs a nonzero count under both keys: only A, with 3 and 1,
  // qualifies, while S and L each reach one key.
  Minimum("2");
  UpdateTables(state);
  EXPECT_EQ(Table(), (Rows{{"A", "3", "1"}}));

  // Three exceeds the two chosen keys, so no callsign can qualify and the table empties.
  Minimum("3");
  UpdateTables(state);
  EXPECT_EQ(table.RowCount(), 0);
}

TEST_F(AssociationTableTest, NoChosenKeysGivesNoRowsAndBlankHeadings) {
  MakeSmallProject();
  Choose({"07000.0 USB"});
  UpdateTables(state);
  ASSERT_GT(state.ListboxAssociatedCallsigns.RowCount(), 0);

  // With no chosen keys left, the rebuild clears the rows and blanks every key heading, keeping
  // only "Callsign".
  state.ListboxAssociatedFreqs.DeleteAllRows();
  UpdateTables(state);
  EXPECT_EQ(state.ListboxAssociatedCallsigns.RowCount(), 0);
  EXPECT_EQ(state.ListboxAssociatedCallsigns.Heading(0), "Callsign");
  EXPECT_EQ(state.ListboxAssociatedCallsigns.Heading(1), " ");
}

TEST_F(AssociationTableTest, ARecordCountsUnderItsOwnKeyText) {
  // 7039.36 kHz is listed by the census as 07039.4; a mode of two words is one mode.
  project().messages = {Message(7039.36, "USB", 1, "G", "H"), Message(7000, "USB X", 2, "J", "K"),
                        Message(7000, "USB", 3, "M", "N")};
  // Keys are matched by their full text, mode included, so "07000.0 USB X" takes only message 2.
  Choose({"07039.4 USB", "07000.0 USB X"});
  UpdateTables(state);
  // The census list holds every key met, sorted as text.
  EXPECT_EQ(RowsOf(state.ListboxAllFrequencies, 1), (Rows{{"07000.0 USB"}, {"07000.0 USB X"}, {"07039.4 USB"}}));
  // Columns follow the sorted choice, 07000.0 USB X then 07039.4 USB. Message 1 gives H and G
  // under the second column, message 2 gives K and J under the first, and message 3 is on an
  // unchosen key, so M and N are absent.
  EXPECT_EQ(Table(), (Rows{{"H", "0", "1"}, {"G", "0", "1"}, {"K", "1", "0"}, {"J", "1", "0"}}));
}

TEST_F(AssociationTableTest, AMinimumWithoutANumberListsEveryCallsignMet) {
  // A sounding of count 0 makes its callsign met, with no decodes.
  project().soundings = {Sounding(7000, "USB", "Z", 0), Sounding(7000, "USB", "Y", 1)};
  Choose({"07000.0 USB"});
  UpdateTables(state);
  // Under the popup's initial minimum, Z, counted under no key, is left out.
  EXPECT_EQ(Table(2), (Rows{{"Y", "1"}}));

  state.PopupMenuMinNumReqAssociated.AddRow("none");
  Minimum("none");
  UpdateTables(state);
  // Z now appears with its zero count, listed before Y because its sounding comes first.
  EXPECT_EQ(Table(2), (Rows{{"Z", "0"}, {"Y", "1"}}));
}

TEST_F(AssociationTableTest, CountColumnsSortByNumberAndTheCallsignColumnByText) {
  project().soundings = {Sounding(7000, "USB", "b", 10), Sounding(7000, "USB", "A", 9), Sounding(7000, "USB", "C", 100)};
  Choose({"07000.0 USB"});
  UpdateTables(state);
  ListBox& table = state.ListboxAssociatedCallsigns;
  // Count columns compare as numbers, 9 < 10 < 100, where text order would give 10, 100, 9.
  table.SetSortedColumn(1, true);
  table.Sort();
  EXPECT_EQ(Table(2), (Rows{{"A", "9"}, {"b", "10"}, {"C", "100"}}));
  // The callsign column compares as text, so upper-case C sorts before lower-case b.
  table.SetSortedColumn(0, true);
  table.Sort();
  EXPECT_EQ(Table(2), (Rows{{"A", "9"}, {"C", "100"}, {"b", "10"}}));
}

TEST_F(AssociationTableTest, ChangingTheChoiceShowsOnlyAtTheNextRebuild) {
  MakeSmallProject();
  Choose({"07000.0 USB"});
  UpdateTables(state);
  const Rows before = Table();
  // Neither the new key nor the new minimum reaches the table or its headings until UpdateTables
  // runs again.
  state.ListboxAssociatedFreqs.AddRow({"14000.0 USB"});
  Minimum("2");
  EXPECT_EQ(Table(), before);
  EXPECT_EQ(state.ListboxAssociatedCallsigns.Heading(2), " ");
  UpdateTables(state);
  // After the rebuild both keys are columns, and minimum 2 leaves only A.
  EXPECT_EQ(Table(), (Rows{{"A", "3", "1"}}));
}

// The walk as first written: every record against every chosen key, a callsign found
// by searching the callsigns met so far; a record matching where its key is the text.
Rows LiteralAssociation(const DataSetClass& p, const std::vector<std::string>& keys, int64_t minimum) {
  std::vector<std::string> callsigns;
  std::vector<std::vector<int64_t>> counts;
  // Finds the callsign by a linear search over those met so far; a new one gets a zero count per
  // key, so rows keep first-match order.
  auto add = [&](const std::string& c, size_t k, int64_t amount) {
    size_t i = 0;
    while (i < callsigns.size() && callsigns[i] != c) ++i;
    if (i == callsigns.size()) {
      callsigns.push_back(c);
      counts.emplace_back(keys.size(), 0);
    }
    counts[i][k] += amount;
  };
  for (const auto& m : p.messages)
    for (size_t k = 0; k < keys.size(); ++k)
      if (FrequencyKey(m->frequency, m->mode) == keys[k]) {
        add(m->fromCallsign, k, 1);
        add(m->toCallsign, k, 1);
      }
  for (const auto& s : p.soundings)
    for (size_t k = 0; k < keys.size(); ++k)
      if (FrequencyKey(s->frequency, s->mode) == keys[k]) add(s->fromCallsign, k, s->count);
  for (const auto& l : p.loneTos)
    for (size_t k = 0; k < keys.size(); ++k)
      if (FrequencyKey(l->frequency, l->mode) == keys[k]) add(l->toCallsign, k, l->count);
  Rows rows;
  for (size_t i = 0; i < callsigns.size(); ++i) {
    int64_t hits = 0;
    // A key counts toward the minimum only when the callsign's sum under it is above zero.
    for (const int64_t c : counts[i]) hits += c > 0;
    if (hits < minimum) continue;
    rows.push_back({callsigns[i]});
    for (const int64_t c : counts[i]) rows.back().push_back(std::to_string(c));
    rows.back().resize(keys.size() + 2);  // one cell past the last key, empty
  }
  return rows;
}

TEST_F(AssociationTableTest, GivesTheRowsOfTheLiteralWalkOnGeneratedProjects) {
  const auto& frequencies = kGeneratedFrequencies;
  const auto& modes = kGeneratedModes;
  // Twenty fixed seeds make the generated projects repeatable.
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    std::mt19937_64 random(seed);
    auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
    project().messages.clear();
    project().soundings.clear();
    project().loneTos.clear();
    AddGeneratedRecords(project(), random);
    state.ListboxAssociatedFreqs.DeleteAllRows();
    std::vector<std::string> keys;
    for (int k = 0; k < 4; ++k) {
      // Draws four keys from eight frequencies and five modes; a repeated key is dropped, so one
      // to four distinct keys are chosen.
      std::string key = FrequencyKey(frequencies[pick(8)], modes[pick(5)]);
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    }
    Choose(keys);
    // The minimum is 1, 2 or 3, set through the popup by its text.
    const int64_t minimum = 1 + int64_t(pick(3));
    Minimum(std::to_string(minimum));
    UpdateTables(state);
    // The table's columns follow the sorted chosen list, so the literal walk gets the keys in that
    // order.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(Table(int(keys.size()) + 2), LiteralAssociation(project(), keys, minimum)) << seed;
  }
}

}  // namespace
