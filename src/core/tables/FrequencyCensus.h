#pragma once
// How often each frequency key was decoded: messages count 1 each, lone TOs and
// soundings their `count`. Keys come out in ordinal text order.

#include <cstdint>
#include <string>
#include <vector>

#include "core/model/Records.h"
#include "core/platform/Controls.h"

namespace skein {

struct FrequencyCensus {
  std::vector<std::string> keys;  // frequency keys, ascending, no two equal
  std::vector<int64_t> totals;    // parallel to `keys`
};

// Walks messages, then lone TOs, then soundings, each first to last; null entries are
// skipped. Totals saturate instead of overflowing.
FrequencyCensus CountFrequencies(const DataSetClass& project);

// Appends one row per key: the key, then its total as decimal text.
void FillFrequencyCensusList(ListBox& list, const FrequencyCensus& census);

// Row comparison of ListboxAllFrequencies: column 1 compares the leading numbers of the
// cells; other columns are left to text order (returns false).
bool ListboxAllFrequencies_CompareRows(const ListBox& list, int64_t row1, int64_t row2, int column, int& result);

}  // namespace skein
