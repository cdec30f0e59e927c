#pragma once
// The hour-by-frequency statistics table: how many waterfall entries fall into each hour
// of the day and each whole MHz, and the heat-map colour of each cell.

#include <cstdint>
#include <optional>
#include <string_view>

namespace skein {

struct WindowState;
struct Rgb8;

constexpr int kStatisticsBands = 30;  // rows: 29 MHz at the top down to 0 MHz
constexpr int kStatisticsHours = 24;  // columns 1..24: hours 0..23

// Counts the project's waterfall entries into the 720 cells, writes every count and band
// label, and stores the largest count in maxCountsForTimeFreqStatPlot. Does nothing when the
// project has no waterfall entries. Rows missing from the table are made first.
void UpdateTimeFrequencyStatisticsListbox(WindowState& state);

// The row (0..29) of a frequency in kHz and the column (1..24) of a time stamp.
int64_t StatisticsRowOfFrequency(double frequencyKHz);
int64_t StatisticsColumnOfTimestamp(double timestamp);

// Index into colorTable of a count cell: count x 1023 / max(1, largest count), in 0..1023;
// a text without a number counts 0.
int64_t StatisticsColorIndex(std::string_view cellText, int64_t largestCount);

// The background of a cell as the painter fills it: nothing (the default background) before
// the project has waterfall entries; black in the label column; otherwise the colour-table
// entry of the cell's count (rows below the table count 0).
std::optional<Rgb8> StatisticsCellBackground(const WindowState& state, int64_t row, int64_t column);

// Every cell's text, labels and counts alike, is drawn in white.
Rgb8 StatisticsCellTextColor();

}  // namespace skein
