#pragma once
// The "Matrix" page: the sort of the callsign-by-frequency table, and the texts of the
// shown network's TO-by-FROM message matrix for drawing into a picture.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/platform/Controls.h"

namespace skein {

struct WindowState;

// Column 0 ("Callsign") is left to text order; every frequency column compares by
// number, an empty cell counting as 0.
bool ListboxNetworkMatrix_CompareRows(const ListBox& list, int64_t row1, int64_t row2, int column, int& result);
// The same order as the compare handler, by one number a row.
bool ListboxNetworkMatrix_SortKeys(const ListBox& list, int column, ListBox::ColumnKeys& keys);

// The table stores a row's callsign only. Its other cells, sparse, ride on the row's tag:
// the column and the index of the cell's text among the table's texts.
struct MatrixCell {
  int column = 0;
  uint32_t text = 0;
};
// A row's tag for its cells, in any order; where a column repeats, the last one holds.
// None when the row has no cells.
RowTag MatrixRowTag(std::vector<MatrixCell>&& cells);
// The table's cell source over those tags and the texts they index.
ListBox::CellSource MatrixCellSource(std::shared_ptr<const std::vector<std::string>> texts);

// One text of the message matrix at its point; `rotated` texts are turned by 90
// degrees about their point.
struct MatrixText {
  std::string text;
  double x = 0;
  double y = 0;
  bool rotated = false;
};

// The texts DrawMessagesMatrix draws, in drawing order: "TO", "FROM", each member's
// row label and rotated column label, then every cell of toFromArray (row = TO member,
// column = FROM member). None when no network is selected. A cell that the network's
// matrix does not hold reads 0.
std::vector<MatrixText> MessagesMatrixTexts(const WindowState& state);

}  // namespace skein
