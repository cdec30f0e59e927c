/*
 * Checks the frequency census, which turns a project's messages, lone TOs and soundings into keys
 * of printed frequency and mode, each with one total. It also checks the list filler and row
 * comparer that display the census. CensusOf builds a project from compact Record rows and runs
 * CountFrequencies. The table cases check weighting, key printing and text ordering. The last two
 * tests cover sums that stop at the int64 limit and numeric sorting of the total column.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/tables/FrequencyCensus.h"
#include "core/tables/TableTestSupport.h"

using namespace skein;
using namespace skein::testing;

namespace {

// One row of a table case. kind picks the record type CensusOf builds, and count is ignored for
// messages, which weigh one each.
struct Record {
  char kind;  // 'm' message, 'l' lone TO, 's' sounding
  double frequency;
  const char* mode;
  int64_t count;  // lone TOs and soundings
};

// Messages get timestamp 1 and callsigns B and A; the expected keys carry only frequency and mode.
FrequencyCensus CensusOf(std::initializer_list<Record> records) {
  DataSetClass project;
  for (const auto& r : records) {
    if (r.kind == 'm') project.messages.push_back(Message(r.frequency, r.mode, 1, "B", "A"));
    if (r.kind == 'l') project.loneTos.push_back(LoneTo(r.frequency, r.mode, "B", r.count));
    if (r.kind == 's') project.soundings.push_back(Sounding(r.frequency, r.mode, "A", r.count));
  }
  return CountFrequencies(project);
}

TEST(FrequencyCensus, WeighsEachRecordKindAndOrdersTheKeysAsText) {
  // Keys are listed in text order with totals aligned by index. For example, 7040.04, 7040.0 and
  // 7039.96 all print as 07040.0 and total 1 + 1 + 1 = 3, while 7040.05 prints as 07040.1.
  // 123456.7 sorts before 20000.0 because '1' precedes '2'.
  struct Case {
    const char* what;
    std::initializer_list<Record> records;
    std::vector<std::string> keys;
    std::vector<int64_t> totals;
  } cases[] = {
      {"nothing", {}, {}, {}},
      {"one key from all three kinds", {{'m', 7040, "USB", 0}, {'l', 7040, "USB", 3}, {'s', 7040, "USB", 5}},
       {"07040.0 USB"}, {9}},
      {"messages count one each", {{'m', 7040, "USB", 0}, {'m', 7040, "USB", 0}, {'m', 7040, "USB", 0}},
       {"07040.0 USB"}, {3}},
      {"soundings alone sum their counts", {{'s', 3500, "LSB", 2}, {'s', 3500, "LSB", 4}}, {"03500.0 LSB"}, {6}},
      {"two modes, two rows", {{'m', 7040, "USB", 0}, {'m', 7040, "LSB", 0}}, {"07040.0 LSB", "07040.0 USB"},
       {1, 1}},
      {"frequencies printing alike share a key",
       {{'m', 7040.04, "USB", 0}, {'l', 7040.0, "USB", 1}, {'s', 7039.96, "USB", 1}, {'m', 7040.05, "USB", 0}},
       {"07040.0 USB", "07040.1 USB"}, {3, 1}},
      {"a count of zero still shows its key", {{'s', 14000, "USB", 0}, {'m', 3000, "USB", 0}},
       {"03000.0 USB", "14000.0 USB"}, {1, 0}},
      {"six digits sort as text", {{'m', 20000, "USB", 0}, {'m', 123456.7, "USB", 0}},
       {"123456.7 USB", "20000.0 USB"}, {1, 1}},
      {"zero, negative, empty mode and zero sign",
       {{'m', 0, "USB", 0}, {'m', -0.0, "USB", 0}, {'l', -7, "AM", 1}, {'s', 7040, "", 2}},
       {"-00007.0 AM", "00000.0 USB", "07040.0 "}, {1, 2, 2}},
      {"mode case is kept apart", {{'m', 7040, "usb", 0}, {'m', 7040, "USB", 0}},
       {"07040.0 USB", "07040.0 usb"}, {1, 1}},
  };
  for (const auto& c : cases) {
    const FrequencyCensus census = CensusOf(c.records);
    EXPECT_EQ(census.keys, c.keys) << c.what;
    EXPECT_EQ(census.totals, c.totals) << c.what;
  }
}

TEST(FrequencyCensus, TotalsSaturateInsteadOfOverflowing) {
  // Two counts of max − 1 would sum past the int64 range; the expected total stops at max instead
  // of wrapping.
  const int64_t big = std::numeric_limits<int64_t>::max() - 1;
  DataSetClass project;
  auto a = LoneTo(7040, "USB", "B", 0);
  // The helpers store one timestamp per count, so the huge count is set only after building with
  // zero.
  a->count = big;
  auto b = Sounding(7040, "USB", "A", 0);
  b->count = big;
  project.loneTos = {a};
  project.soundings = {b};
  EXPECT_EQ(CountFrequencies(project).totals, (std::vector<int64_t>{std::numeric_limits<int64_t>::max()}));
}

TEST(FrequencyCensus, FillsTheListAndSortsTheTotalColumnByNumber) {
  // Two columns with relative widths 5 to 2. The census comparer is installed so the total column
  // compares by number.
  ListBox list("ListboxAllFrequencies", 2, "5*,2*");
  list.compareRows = ListboxAllFrequencies_CompareRows;
  FillFrequencyCensusList(list, FrequencyCensus{{"03000.0 USB", "07040.0 LSB", "14000.0 USB"}, {10, 9, 100}});
  EXPECT_EQ(RowsOf(list, 2), (Rows{{"03000.0 USB", "10"}, {"07040.0 LSB", "9"}, {"14000.0 USB", "100"}}));
  // Census rows carry no record reference.
  for (int64_t r = 0; r < list.RowCount(); ++r) EXPECT_EQ(list.RowTagAt(r), nullptr);

  // As text, "10" and "100" would sort before "9"; by number the order becomes 9, 10, 100.
  list.SetSortedColumn(1, true);
  list.Sort();
  EXPECT_EQ(RowsOf(list, 2), (Rows{{"07040.0 LSB", "9"}, {"03000.0 USB", "10"}, {"14000.0 USB", "100"}}));

  // result starts at 7 so the checks show the comparer writes it. The comparer declines the key
  // column 0 and handles column 1: after the sort, row 1 against itself gives 0, and row 2 (100)
  // against row 0 (9) gives 1.
  int result = 7;
  EXPECT_FALSE(ListboxAllFrequencies_CompareRows(list, 0, 1, 0, result));
  EXPECT_TRUE(ListboxAllFrequencies_CompareRows(list, 1, 1, 1, result));
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(ListboxAllFrequencies_CompareRows(list, 2, 0, 1, result));
  EXPECT_EQ(result, 1);
}

}  // namespace
