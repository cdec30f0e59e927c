/*
 * Implements the numeric ordering rule of the record and callsign tables in three forms that must
 * agree: a plain per-comparison rule, a comparator with a per-column cache, and whole-column sort
 * keys. A NumericSort names the numeric columns and at most one mode tie column. For any other
 * column every form returns false, so the list falls back to its text order. InstallNumericSort
 * sets a list's compareRows and sortKeys from the same NumericSort. Each table's NumericSort is a
 * function-local static, built once and shared by reference.
 */
#include "core/lists/ListSorting.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "core/platform/Text.h"

namespace skein {

namespace {

bool IsNumeric(const NumericSort& sort, int column) {
  return std::find(sort.numericColumns.begin(), sort.numericColumns.end(), column) != sort.numericColumns.end();
}

// The second part of the text split at every blank; none when it has no blank.
bool ModeWord(std::string_view text, std::string_view& word) {
  // Examples: "14109.0 USB" gives "USB" and "7.0 LSB x" gives "LSB". "7.0" gives false. "7.0
  // USB", with two blanks, gives true with an empty word.
  const size_t first = text.find(' ');
  if (first == std::string_view::npos) return false;
  const size_t start = first + 1;
  const size_t end = text.find(' ', start);
  word = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
  return true;
}

// CompareText's result is reduced to -1, 0 or 1 so the cached and uncached forms return identical
// values.
int Sign(int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); }

// A NaN compares equal to everything, since neither test holds.
int CompareNumbers(double a, double b) { return a < b ? -1 : (b < a ? 1 : 0); }

int CompareModes(std::string_view a, std::string_view b) {
  std::string_view wa;
  std::string_view wb;
  // If either cell lacks a mode word, the tie stays 0 and the rows keep whatever order the sort
  // gives equal rows.
  if (!ModeWord(a, wa) || !ModeWord(b, wb)) return 0;
  return Sign(CompareText(wa, wb));
}

// The numbers (and mode words) of one column, read once; valid while the list's
// revision stays, which a sort does not move until it has placed every row.
struct ColumnCache {
  const ListBox* list = nullptr;
  uint64_t revision = 0;
  int column = -1;
  std::vector<double> numbers;
  std::vector<std::string_view> modes;  // into the list's cells; empty data = no mode word
  std::vector<bool> hasMode;

  // A different list, column or row count, or any revision change, forces a rebuild. Switching the
  // sort column therefore rebuilds the cache.
  bool Fresh(const ListBox& l, int c) const {
    return list == &l && revision == l.Revision() && column == c &&
           numbers.size() == static_cast<size_t>(l.RowCount());
  }

  void Build(const ListBox& l, int c, bool withModes) {
    list = &l;
    revision = l.Revision();
    column = c;
    const auto rows = static_cast<size_t>(l.RowCount());
    numbers.resize(rows);
    // assign rather than resize, so words from an earlier build with modes never linger after a
    // build without them.
    modes.assign(withModes ? rows : 0, {});
    hasMode.assign(withModes ? rows : 0, false);
    for (size_t r = 0; r < rows; ++r) {
      const std::string_view text = l.Cell(static_cast<int64_t>(r), c);
      numbers[r] = ToNumber(text);
      if (withModes) {
        std::string_view word;
        hasMode[r] = ModeWord(text, word);
        modes[r] = word;
      }
    }
  }
};

}  // namespace

bool CompareByNumbers(const NumericSort& sort, const ListBox& list, int64_t row1, int64_t row2, int column,
                      int& result) {
  if (!IsNumeric(sort, column)) return false;
  const std::string_view a = list.Cell(row1, column);
  const std::string_view b = list.Cell(row2, column);
  result = CompareNumbers(ToNumber(a), ToNumber(b));
  // The mode breaks ties only in the tie column. For example, "7.0 USB" and "7.0 LSB" compare as
  // LSB before USB only there.
  if (result == 0 && column == sort.modeTieColumn) result = CompareModes(a, b);
  return true;
}

ListBox::CompareRows CachedCompare(NumericSort sort) {
  // The cache is held by shared_ptr so that every copy of the returned function shares one cache.
  // It covers one column at a time.
  auto cache = std::make_shared<ColumnCache>();
  return [sort = std::move(sort), cache](const ListBox& list, int64_t row1, int64_t row2, int column, int& result) {
    if (!IsNumeric(sort, column)) return false;
    const bool withModes = column == sort.modeTieColumn;
    // Fresh does not check withModes. For one NumericSort the column alone decides it, so an equal
    // column means the same kind of build.
    if (!cache->Fresh(list, column)) cache->Build(list, column, withModes);
    const auto a = static_cast<size_t>(row1);
    const auto b = static_cast<size_t>(row2);
    result = CompareNumbers(cache->numbers[a], cache->numbers[b]);
    if (result == 0 && withModes) {
      // This mirrors CompareModes: with a word missing on either side the rows compare equal.
      result = cache->hasMode[a] && cache->hasMode[b] ? Sign(CompareText(cache->modes[a], cache->modes[b])) : 0;
    }
    return true;
  };
}

ListBox::SortKeys SortKeysFor(NumericSort sort) {
  return [sort = std::move(sort)](const ListBox& list, int column, ListBox::ColumnKeys& keys) {
    if (!IsNumeric(sort, column)) return false;
    const bool withModes = column == sort.modeTieColumn;
    const auto rows = static_cast<size_t>(list.RowCount());
    keys.numbers.resize(rows);
    keys.ties.assign(withModes ? rows : 0, {});
    // The tie flags are stored as 1 or 0, the same test ModeWord makes in the other two forms.
    keys.hasTie.assign(withModes ? rows : 0, 0);
    for (size_t r = 0; r < rows; ++r) {
      const std::string_view text = list.Cell(static_cast<int64_t>(r), column);
      keys.numbers[r] = ToNumber(text);
      if (withModes) keys.hasTie[r] = ModeWord(text, keys.ties[r]) ? 1 : 0;
    }
    return true;
  };
}

void InstallNumericSort(ListBox& list, const NumericSort& sort) {
  list.compareRows = CachedCompare(sort);
  list.sortKeys = SortKeysFor(sort);
}

const NumericSort& ListboxInputSort() {
  // Column 0 is numeric and there is no tie column.
  static const NumericSort sort{{0}, -1};
  return sort;
}
const NumericSort& ListboxSoundingsSort() {
  // Columns 0 and 2 are numeric. Equal numbers in column 0 are ordered by mode word.
  static const NumericSort sort{{0, 2}, 0};
  return sort;
}
// The lone-TO table returns the very same object as the sounding table, so changing one changes
// both.
const NumericSort& ListboxLoneToSort() { return ListboxSoundingsSort(); }
const NumericSort& ListboxToCallsignsSort() {
  static const NumericSort sort{{1}, -1};
  return sort;
}
const NumericSort& ListboxFromCallsignsSort() { return ListboxToCallsignsSort(); }
const NumericSort& ListboxCallsignsSort() {
  static const NumericSort sort{{1, 2}, -1};
  return sort;
}

// The named handlers use the uncached rule, reading both cells on each call. InstallNumericSort
// installs the cached form instead.
bool ListboxInput_CompareRows(const ListBox& list, int64_t row1, int64_t row2, int column, int& result) {
  return CompareByNumbers(ListboxInputSort(), list, row1, row2, column, result);
}
bool ListboxSoundings_CompareRows(const ListBox& list, int64_t row1, int64_t row2, int column, int& result) {
  return CompareByNumbers(ListboxSoundingsSort(), list, row1, row2, column, result);
}
bool ListboxLoneTo_CompareRows(const ListBox& list, int64_t row1, int64_t row2, int column, int& result) {
  return CompareByNumbers(ListboxLoneToSort(), list, row1, row2, column, result);
}
bool ListboxToCallsigns_CompareRows(const ListBox& list, int64_t row1, int64_t row2, int column, int& result) {
  return CompareByNumbers(ListboxToCallsignsSort(), list, row1, row2, column, result);
}
bool ListboxFromCallsigns_CompareRows(const ListBox& list, int64_t row1, int64_t row2, int column, int& result) {
  return CompareByNumbers(ListboxFromCallsignsSort(), list, row1, row2, column, result);
}
bool ListboxCallsigns_CompareRows(const ListBox& list, int64_t row1, int64_t row2, int column, int& result) {
  return CompareByNumbers(ListboxCallsignsSort(), list, row1, row2, column, result);
}

}  // namespace skein
