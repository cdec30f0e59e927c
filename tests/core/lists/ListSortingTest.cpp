#include "core/lists/ListSorting.h"

#include <random>

#include "core/lists/ListsFixture.h"

namespace skein::test {
namespace {

// Two cells of one column compared by a table's handler: -1, 0, 1, or 9 when it declines.
int Compare(bool (*handler)(const ListBox&, int64_t, int64_t, int, int&), int column, const std::string& a,
            const std::string& b) {
  ListBox list("L", 4);
  std::vector<std::string> rowA(4), rowB(4);
  rowA[static_cast<size_t>(column)] = a;
  rowB[static_cast<size_t>(column)] = b;
  list.AddRow(rowA);
  list.AddRow(rowB);
  int result = 7;
  return handler(list, 0, 1, column, result) ? result : 9;
}

TEST(ListSorting, HandlersCompareNumbersThenTheModeWordWhereTheTableSaysSo) {
  const auto input = ListboxInput_CompareRows;
  const auto soundings = ListboxSoundings_CompareRows;
  const auto loneTos = ListboxLoneTo_CompareRows;
  struct Case {
    bool (*handler)(const ListBox&, int64_t, int64_t, int, int&);
    int column;
    const char* a;
    const char* b;
    int expected;
  } cases[] = {
      // By number, not by text: four digits before five.
      {input, 0, "7102.0 USB", "14100.5 LSB", -1},
      {soundings, 0, "7102.0 USB", "14100.5 LSB", -1},
      // Equal numbers: the message table ignores the mode, the sounding table compares it.
      {input, 0, "14100.5 USB", "14100.5 LSB", 0},
      {soundings, 0, "14100.5 LSB", "14100.5 USB", -1},
      {loneTos, 0, "14100.5 USB", "14100.5 LSB", 1},
      // A mode alone counts as 0 and has no mode word: two of them are equal.
      {soundings, 0, "USB", "7000.0 USB", -1},
      {soundings, 0, "USB", "LSB", 0},
      {input, 0, "LSB", "USB", 0},
      // Only the first word of a mode with a blank counts.
      {soundings, 0, "7000.0 J3E X", "7000.0 J3E A", 0},
      // Counts: "9" before "10"; a text without a number reads 0.
      {soundings, 2, "9", "10", -1},
      {loneTos, 2, "10", "9", 1},
      {soundings, 2, "abc", "0", 0},
      // Text columns are left to the list.
      {input, 1, "a", "b", 9},
      {input, 2, "a", "b", 9},
      {soundings, 1, "a", "b", 9},
      {soundings, 3, "a", "b", 9},
      {ListboxToCallsigns_CompareRows, 1, "9", "10", -1},
      {ListboxToCallsigns_CompareRows, 0, "9", "10", 9},
      {ListboxFromCallsigns_CompareRows, 1, "10", "9", 1},
      {ListboxCallsigns_CompareRows, 1, "9", "10", -1},
      {ListboxCallsigns_CompareRows, 2, "9", "10", -1},
      {ListboxCallsigns_CompareRows, 0, "9", "10", 9},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Compare(c.handler, c.column, c.a, c.b), c.expected) << c.a << " / " << c.b << " column " << c.column;
  }
}

// The cached compare and the whole-column keys that the tables use order rows exactly
// as the cell-by-cell rule does, with and without the mode tie, in both directions.
TEST(ListSorting, CachedCompareAndSortKeysGiveTheRulesOrder) {
  std::mt19937_64 random(7);
  const char* modes[] = {"USB", "LSB", "J3E X", "", "AM"};
  ListBox reference("R", 4);
  for (int r = 0; r < 3000; ++r) {
    const int kind = static_cast<int>(random() % 6);
    const std::string sign = random() % 4 == 0 ? "-" : "";
    std::string frequency = kind == 0 ? "" : sign + std::to_string(7000 + random() % 5) + (kind == 1 ? "" : ".5");
    std::string mode = modes[random() % 5];
    std::string cell = kind == 5 ? mode : frequency + (mode.empty() && kind == 4 ? "" : " " + mode);
    reference.AddRow({cell, "C" + std::to_string(random() % 50), sign + std::to_string(random() % 12), ""},
                     std::make_shared<int>(r));
  }
  struct Rule {
    bool (*handler)(const ListBox&, int64_t, int64_t, int, int&);
    const NumericSort& sort;
  } rules[] = {{ListboxSoundings_CompareRows, ListboxSoundingsSort()}, {ListboxInput_CompareRows, ListboxInputSort()}};
  for (const Rule& rule : rules) {
    for (int column : {0, 1, 2}) {
      for (bool ascending : {true, false}) {
        ListBox literal = reference;
        ListBox cached = reference;
        ListBox keyed = reference;
        literal.compareRows = rule.handler;
        cached.compareRows = CachedCompare(rule.sort);
        keyed.compareRows = rule.handler;
        keyed.sortKeys = SortKeysFor(rule.sort);
        for (ListBox* list : {&literal, &cached, &keyed}) {
          list->SetSortedColumn(column, ascending);
          list->Sort();
        }
        for (int64_t r = 0; r < reference.RowCount(); ++r) {
          ASSERT_EQ(literal.RowTagAt(r), cached.RowTagAt(r)) << "column " << column << " row " << r;
          ASSERT_EQ(literal.RowTagAt(r), keyed.RowTagAt(r)) << "column " << column << " row " << r;
        }
        if (column == 1) continue;
        // Sorting again after an edit reads the new cells.
        cached.SetCell(0, column, "99999 ZZZ");
        cached.Sort();
        EXPECT_EQ(cached.Cell(ascending ? cached.RowCount() - 1 : 0, column), "99999 ZZZ") << column;
      }
    }
  }
}

class CallsignTableSortTest : public ListsTest {};

TEST_F(CallsignTableSortTest, CountColumnsOfTheListsPageSortAsNumbers) {
  for (int i = 0; i < 10; ++i) AddMessage("TEN", "A");
  for (int i = 0; i < 2; ++i) AddMessage("TWO", "A");
  for (int i = 0; i < 9; ++i) AddMessage("NINE", "B");
  Analyse();
  SortBy(state.ListboxToCallsigns, 1);
  EXPECT_EQ(Column(state.ListboxToCallsigns, 1), (Texts{"2", "9", "10"}));
  SortBy(state.ListboxToCallsigns, 1, false);
  EXPECT_EQ(Column(state.ListboxToCallsigns, 0), (Texts{"TEN", "NINE", "TWO"}));
  SortBy(state.ListboxFromCallsigns, 1);
  EXPECT_EQ(Column(state.ListboxFromCallsigns, 0), (Texts{"B", "A"}));
  SortBy(state.ListboxCallsigns, 1);
  EXPECT_EQ(Column(state.ListboxCallsigns, 1), (Texts{"0", "0", "2", "9", "10"}));
  SortBy(state.ListboxCallsigns, 0);
  EXPECT_EQ(Column(state.ListboxCallsigns, 0), (Texts{"A", "B", "NINE", "TEN", "TWO"}));
  EXPECT_FALSE(state.ListboxCallsignsNetworks.compareRows);
}

}  // namespace
}  // namespace skein::test
