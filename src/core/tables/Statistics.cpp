/*
 * Builds the hour-by-band count table from the waterfall entries and colours its cells. Each entry
 * is placed by the same two mappings offered for lookups. The row comes from the frequency, with
 * the highest band in row 0. The column comes from the hour, with column 0 keeping the band label.
 * The largest cell count is stored on the entries; the cell painter later scales each cell's
 * number by it into a colour index from 0 to 1023.
 */
#include "core/tables/Statistics.h"

#include <algorithm>
#include <array>

#include "core/platform/Text.h"
#include "core/shell/Timestamp.h"
#include "core/state/WindowState.h"

namespace skein {

namespace {

std::string BandLabel(int64_t band) { return IntText(band) + " MHz"; }

// The frame the table's opening makes, for a table that does not have it yet.
void MakeMissingRows(ListBox& table) {
  // Rows are added only from the current count upward, so existing rows stay. Row r is labelled
  // with band kStatisticsBands-1-r.
  for (int64_t row = table.RowCount(); row < kStatisticsBands; ++row) table.AddRow({BandLabel(kStatisticsBands - 1 - row)});
}

}  // namespace

int64_t StatisticsRowOfFrequency(double frequencyKHz) {
  // The MHz value becomes an integer band and is then clamped, so frequencies below 0 or past the
  // last band land in the edge rows.
  const int64_t band = std::clamp<int64_t>(SaturatingToInt64(frequencyKHz / 1000.0), 0, kStatisticsBands - 1);
  return kStatisticsBands - 1 - band;
}

int64_t StatisticsColumnOfTimestamp(double timestamp) {
  // Hours out of range are pulled into the first or last hour; the +1 skips the label column.
  return std::clamp<int64_t>(HourOfTimestamp(timestamp), 0, kStatisticsHours - 1) + 1;
}

void UpdateTimeFrequencyStatisticsListbox(WindowState& state) {
  if (!state.theDataSet || !state.theDataSet->waterfallEntries) return;
  WaterfallEntriesClass& entries = *state.theDataSet->waterfallEntries;
  std::array<std::array<int64_t, kStatisticsBands>, kStatisticsHours> grid{};
  int64_t largest = 0;
  // The shorter of the two parallel lists bounds the walk, so unmatched trailing entries are not
  // counted.
  const size_t count = std::min(entries.timestamps.size(), entries.frequencies.size());
  for (size_t j = 0; j < count; ++j) {
    const int64_t hour = StatisticsColumnOfTimestamp(entries.timestamps[j]) - 1;
    // Reverses the row flip to recover the band index the grid is keyed by.
    const int64_t band = kStatisticsBands - 1 - StatisticsRowOfFrequency(entries.frequencies[j]);
    largest = std::max(largest, ++grid[static_cast<size_t>(hour)][static_cast<size_t>(band)]);
  }
  entries.maxCountsForTimeFreqStatPlot = largest;

  ListBox& table = state.ListboxTimeFrequencyStatistics;
  MakeMissingRows(table);
  for (int hour = 0; hour < kStatisticsHours; ++hour) {
    for (int band = 0; band < kStatisticsBands; ++band) {
      // Grid cell [hour][band] goes to row kStatisticsBands-1-band and column hour+1, matching the
      // two mappings above.
      table.SetCell(kStatisticsBands - 1 - band, hour + 1, IntText(grid[static_cast<size_t>(hour)][static_cast<size_t>(band)]));
    }
  }
  // The labels are rewritten on every update, so a row whose label was changed gets its band label
  // back.
  for (int band = kStatisticsBands - 1; band >= 0; --band) table.SetCell(kStatisticsBands - 1 - band, 0, BandLabel(band));
}

int64_t StatisticsColorIndex(std::string_view cellText, int64_t largestCount) {
  const int64_t count = SaturatingToInt64(ToNumber(cellText));
  // A largest count of 0, which happens when there are no entries, is treated as 1, so the divisor
  // is never zero.
  const int64_t divisor = std::max<int64_t>(largestCount, 1);
  // Worked example: count 5 with a largest count of 10 gives 5*1023/10 = 511.5, which is then made
  // an integer and clamped to 0..1023.
  const double index = static_cast<double>(count) * 1023.0 / static_cast<double>(divisor);
  return std::clamp<int64_t>(SaturatingToInt64(index), 0, 1023);
}

std::optional<Rgb8> StatisticsCellBackground(const WindowState& state, int64_t row, int64_t column) {
  if (!state.theDataSet || !state.theDataSet->waterfallEntries) return std::nullopt;
  // Column 0 holds the band labels and is painted black.
  if (column < 1) return Rgb8{0, 0, 0};
  const ListBox& table = state.ListboxTimeFrequencyStatistics;
  const bool inTable = row < table.RowCount() && column <= kStatisticsHours;
  // Cells outside the table are read as empty text and passed through the same scaling.
  const std::string_view text = inTable ? std::string_view(table.Cell(row, static_cast<int>(column))) : "";
  const int64_t index = StatisticsColorIndex(text, state.theDataSet->waterfallEntries->maxCountsForTimeFreqStatPlot);
  // The clamp above keeps the index within 0..1023 before colorTable is read.
  return state.colorTable[static_cast<size_t>(index)];
}

Rgb8 StatisticsCellTextColor() { return Rgb8{255, 255, 255}; }

}  // namespace skein
