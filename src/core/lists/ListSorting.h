#pragma once
// The compare handlers of the record and callsign tables. A numeric column orders rows
// by the number that each cell begins with (0 when it begins with none), so "9" comes
// before "10"; the frequency column of the sounding and lone-TO tables breaks ties by
// the mode word. Every other column is left to the list's text order.

#include <cstdint>
#include <vector>

#include "core/platform/Controls.h"

namespace skein {

// Which columns a table compares as numbers, and the one column (if any) whose equal
// numbers are then ordered by the second blank-separated word of the cell.
struct NumericSort {
  std::vector<int> numericColumns;
  int modeTieColumn = -1;
};

// The rule, cell by cell: true with `result` set for a numeric column, false otherwise.
bool CompareByNumbers(const NumericSort& sort, const ListBox& list, int64_t row1, int64_t row2, int column,
                      int& result);

// The same rule for a list's compareRows, reading every cell of the sorted column once
// per sort instead of twice per comparison. Gives exactly the results of the rule.
ListBox::CompareRows CachedCompare(NumericSort sort);

// The same rule as whole-column keys for a list's sortKeys: a number per row and, in the
// tie column, the mode word.
ListBox::SortKeys SortKeysFor(NumericSort sort);

// Installs the rule on a list: its compareRows and its sortKeys.
void InstallNumericSort(ListBox& list, const NumericSort& sort);

// The sorts of the tables, as their handlers name them.
const NumericSort& ListboxInputSort();         // column 0 by number only
const NumericSort& ListboxSoundingsSort();     // column 0 by number then mode, column 2 by number
const NumericSort& ListboxLoneToSort();        // as the sounding table
const NumericSort& ListboxToCallsignsSort();   // column 1
const NumericSort& ListboxFromCallsignsSort(); // column 1
const NumericSort& ListboxCallsignsSort();     // columns 1 and 2

bool ListboxInput_CompareRows(const ListBox& list, int64_t row1, int64_t row2, int column, int& result);
bool ListboxSoundings_CompareRows(const ListBox& list, int64_t row1, int64_t row2, int column, int& result);
bool ListboxLoneTo_CompareRows(const ListBox& list, int64_t row1, int64_t row2, int column, int& result);
bool ListboxToCallsigns_CompareRows(const ListBox& list, int64_t row1, int64_t row2, int column, int& result);
bool ListboxFromCallsigns_CompareRows(const ListBox& list, int64_t row1, int64_t row2, int column, int& result);
bool ListboxCallsigns_CompareRows(const ListBox& list, int64_t row1, int64_t row2, int column, int& result);

}  // namespace skein
