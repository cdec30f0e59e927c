#pragma once
// The numeric order of count columns: the cells' numbers, not their texts, so 9 comes
// before 10 and an empty cell counts as 0.

#include <cstdint>

#include "core/platform/Controls.h"
#include "core/platform/Text.h"

namespace skein {

inline int CompareNumericCells(const ListBox& list, int64_t row1, int64_t row2, int column) {
  const double a = ToNumber(list.Cell(row1, column));
  const double b = ToNumber(list.Cell(row2, column));
  return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace skein
