/*
 * Checks the time-by-frequency statistics table: 30 rows, a label column, and 24 hour columns
 * filled from the project's waterfall entries. An entry's frequency picks row 29 minus its whole
 * MHz, clamped to 0..29, and its hour picks column hour + 1. UpdateTimeFrequencyStatisticsListbox
 * writes the counts and stores the largest one. StatisticsColorIndex and StatisticsCellBackground
 * turn a cell's share of that largest count into a colour from the state's table.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/networks/NetworkBuildFixture.h"
#include "core/shell/Timestamp.h"
#include "core/tables/Statistics.h"

namespace skein::test {
namespace {

class StatisticsTest : public NetworkBuildFixture {
 protected:
  // Creates the entries object on first use, since a project without one is a separate case tested
  // below.
  WaterfallEntriesClass& Entries() {
    if (!project().waterfallEntries) project().waterfallEntries = std::make_shared<WaterfallEntriesClass>();
    return *project().waterfallEntries;
  }
  // Frequencies and timestamps are parallel vectors; each call keeps them the same length.
  void Entry(double frequency, double timestamp) {
    Entries().frequencies.push_back(frequency);
    Entries().timestamps.push_back(timestamp);
  }
  std::string_view Cell(int64_t row, int column) { return state.ListboxTimeFrequencyStatistics.Cell(row, column); }
  // One fixed day, so only the time of day moves the column.
  static double At(int64_t hour, int64_t minute, int64_t second) { return TimestampFromParts(2024, 3, 9, hour, minute, second); }
};

TEST_F(StatisticsTest, EntriesCountIntoTheirBandAndHour) {
  Entry(7000.0, At(10, 0, 0));
  Entry(6999.99, At(10, 30, 0));
  Entry(30000, At(23, 59, 59));
  Entry(45000, At(23, 0, 0));
  Entry(500, At(0, 0, 0));
  Entry(0, At(0, 10, 0));
  Entry(-1500, At(0, 20, 0));
  Entry(NAN, At(0, 30, 0));
  for (int i = 0; i < 5; ++i) Entry(14100, At(7, i, 0));  // five soundings in one hour

  UpdateTimeFrequencyStatisticsListbox(state);

  EXPECT_EQ(Cell(29 - 7, 11), "1");   // 7000.0 kHz: band 7, hour 10
  EXPECT_EQ(Cell(29 - 6, 11), "1");   // 6999.99 kHz: band 6
  EXPECT_EQ(Cell(0, 24), "2");        // 30000 and 45000 kHz at hour 23: the top row
  EXPECT_EQ(Cell(29, 1), "4");        // 500, 0, -1500 kHz and no number: the bottom row
  // 14100 kHz is band 14, row 15; the five entries fall in minutes 0..4 of hour 7, column 8.
  EXPECT_EQ(Cell(29 - 14, 8), "5");
  EXPECT_EQ(Cell(29 - 14, 9), "0");   // a zero shows 0, never empty
  // The largest cell count is kept for colouring.
  EXPECT_EQ(Entries().maxCountsForTimeFreqStatPlot, 5);
  EXPECT_EQ(Cell(0, 0), "29 MHz");
  EXPECT_EQ(Cell(29, 0), "0 MHz");
  // Every grid cell holds text, even where nothing was counted.
  for (int64_t r = 0; r < 30; ++r)
    for (int c = 1; c <= 24; ++c) EXPECT_FALSE(Cell(r, c).empty()) << r << "," << c;

  // A second run over the same entries writes the same texts.
  UpdateTimeFrequencyStatisticsListbox(state);
  // Counts are rebuilt rather than added to: still 4, still 30 rows.
  EXPECT_EQ(Cell(29, 1), "4");
  EXPECT_EQ(state.ListboxTimeFrequencyStatistics.RowCount(), 30);
}

TEST_F(StatisticsTest, WithoutWaterfallEntriesNothingIsTouched) {
  // With no entries object, the table keeps zero rows and no cell has a background.
  UpdateTimeFrequencyStatisticsListbox(state);
  EXPECT_EQ(state.ListboxTimeFrequencyStatistics.RowCount(), 0);
  EXPECT_FALSE(StatisticsCellBackground(state, 0, 1).has_value());
}

TEST_F(StatisticsTest, EmptyEntriesGiveZerosAndLabels) {
  // A stale maximum of 9 must drop to 0 when there are no entries.
  Entries().maxCountsForTimeFreqStatPlot = 9;
  UpdateTimeFrequencyStatisticsListbox(state);
  EXPECT_EQ(Entries().maxCountsForTimeFreqStatPlot, 0);
  EXPECT_EQ(Cell(12, 5), "0");
  // Row 12 is labelled 29 − 12 = 17 MHz.
  EXPECT_EQ(Cell(12, 0), "17 MHz");
}

TEST(StatisticsColorTest, IndexIsTheShareOfTheLargestCount) {
  struct Case {
    const char* text;
    int64_t largest;
    int64_t index;
  };
  // The index is text/largest scaled to 0..1023 and truncated: 1 of 3 gives 341, and 1 of 1000
  // gives 1.023, so 1. Text that is not a number gives 0, a positive count against a largest of 0
  // gives 1023, and shares below 0 or above 1 clamp to 0 or 1023.
  const Case cases[] = {{"1", 3, 341},   {"2", 3, 682},  {"3", 3, 1023},  {"1", 1000, 1}, {"0", 1000, 0},
                        {"", 5, 0},      {"abc", 5, 0},  {"0", 0, 0},     {"7", 0, 1023}, {"-4", 10, 0},
                        {"99", 10, 1023}, {"1e300", 1, 1023}};
  for (const Case& c : cases) EXPECT_EQ(StatisticsColorIndex(c.text, c.largest), c.index) << c.text << "/" << c.largest;
}

TEST_F(StatisticsTest, CellBackgroundsComeFromTheColourTable) {
  for (size_t i = 0; i < state.colorTable.size(); ++i)
    state.colorTable[i] = Rgb8{static_cast<uint8_t>(i % 251), static_cast<uint8_t>(i / 251), 7};
  Entry(7000, At(1, 0, 0));
  Entry(7000, At(1, 5, 0));
  Entry(3000, At(2, 0, 0));
  UpdateTimeFrequencyStatisticsListbox(state);
  // Two entries at 7000 kHz in hour 1 make the largest count 2, so this cell is 2 of 2, index
  // 1023.
  EXPECT_EQ(StatisticsCellBackground(state, 29 - 7, 2), state.colorTable[1023]);
  // One of 2 is 0.5 × 1023 = 511.5, truncated to 511.
  EXPECT_EQ(StatisticsCellBackground(state, 29 - 3, 3), state.colorTable[511]);
  // An hour with no entries is index 0.
  EXPECT_EQ(StatisticsCellBackground(state, 29 - 3, 4), state.colorTable[0]);
  EXPECT_EQ(StatisticsCellBackground(state, 5, 0), (Rgb8{0, 0, 0}));   // the label column is black
  EXPECT_EQ(StatisticsCellBackground(state, 40, 3), state.colorTable[0]);  // below the last row
}

TEST(StatisticsPlaceTest, RowAndColumnOfAnEntry) {
  // 7100.5 kHz is 7 whole MHz, so row 29 − 7 = 22; values past either end clamp to row 0 or 29.
  EXPECT_EQ(StatisticsRowOfFrequency(7100.5), 22);
  EXPECT_EQ(StatisticsRowOfFrequency(29999.9), 0);
  EXPECT_EQ(StatisticsRowOfFrequency(999.9), 29);
  EXPECT_EQ(StatisticsRowOfFrequency(1e300), 0);
  EXPECT_EQ(StatisticsRowOfFrequency(-1e300), 29);
  // Hour 23 is column 24 and midnight is column 1; a timestamp that is not a number also lands in
  // column 1.
  EXPECT_EQ(StatisticsColumnOfTimestamp(TimestampFromParts(1999, 12, 31, 23, 59, 59)), 24);
  EXPECT_EQ(StatisticsColumnOfTimestamp(TimestampFromParts(1999, 12, 31, 0, 0, 0)), 1);
  EXPECT_EQ(StatisticsColumnOfTimestamp(-3600.5), 22 + 1);  // 1903-12-31 22:59:59, the hour the text shows
  EXPECT_EQ(StatisticsColumnOfTimestamp(NAN), 1);
}

}  // namespace
}  // namespace skein::test
