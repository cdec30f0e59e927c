/*
 * Sorts the callsign-by-frequency table by number, and stores that table's sparse counts on row
 * tags. A row's cells are sorted by column and stripped of repeats once, in MatrixRowTag. The cell
 * source then finds each cell by binary search and reads its text from one shared list of texts.
 * MessagesMatrixTexts lays out the chosen network's TO-by-FROM counts as positioned texts.
 */
#include "core/networkview/NetworkMatrix.h"

#include <algorithm>

#include "core/networks/NetworkMatrices.h"
#include "core/platform/NumericCells.h"
#include "core/platform/Text.h"
#include "core/state/WindowState.h"

namespace skein {

bool ListboxNetworkMatrix_CompareRows(const ListBox& list, int64_t row1, int64_t row2, int column, int& result) {
  if (column == 0) return false;
  result = CompareNumericCells(list, row1, row2, column);
  return true;
}

bool ListboxNetworkMatrix_SortKeys(const ListBox& list, int column, ListBox::ColumnKeys& keys) {
  if (column == 0) return false;
  keys.numbers.resize(static_cast<size_t>(list.RowCount()));
  for (int64_t row = 0; row < list.RowCount(); ++row)
    keys.numbers[static_cast<size_t>(row)] = ToNumber(list.Cell(row, column));
  return true;
}

namespace {
struct MatrixRowCells {
  std::vector<MatrixCell> cells;  // by column, each column once
};
}  // namespace

RowTag MatrixRowTag(std::vector<MatrixCell>&& cells) {
  if (cells.empty()) return {};
  // The sort is stable, so within one column the entries keep their written order.
  std::stable_sort(cells.begin(), cells.end(),
                   [](const MatrixCell& a, const MatrixCell& b) { return a.column < b.column; });
  // Of a repeated column, keep the last written.
  size_t kept = 0;
  for (size_t i = 0; i < cells.size(); ++i) {
    // An entry is kept only when the next one has another column; for example, columns {3, 1, 3}
    // sort to {1, 3, 3}, and column 1 plus the second 3 remain.
    if (i + 1 < cells.size() && cells[i + 1].column == cells[i].column) continue;
    cells[kept++] = cells[i];
  }
  cells.resize(kept);
  auto row = std::make_shared<MatrixRowCells>();
  row->cells = std::move(cells);
  return row;
}

ListBox::CellSource MatrixCellSource(std::shared_ptr<const std::vector<std::string>> texts) {
  return [texts = std::move(texts)](const ListBox& list, int64_t row, int column) -> std::string_view {
    // The tag is read as a MatrixRowCells; this table's rows are tagged only through MatrixRowTag.
    const auto* cells = static_cast<const MatrixRowCells*>(list.RowTagAt(row).get());
    if (!cells) return {};
    // The binary search depends on the cells being sorted by column and free of repeats.
    const auto at = std::lower_bound(cells->cells.begin(), cells->cells.end(), column,
                                     [](const MatrixCell& cell, int c) { return cell.column < c; });
    // A missing column or a text index past the shared list reads as an empty cell.
    if (at == cells->cells.end() || at->column != column || at->text >= texts->size()) return {};
    return (*texts)[at->text];
  };
}

std::vector<MatrixText> MessagesMatrixTexts(const WindowState& state) {
  const int64_t k = state.PopupMenuNetworks.ListIndex();
  // A negative index means no selection; an index past the network list yields no texts.
  if (k < 0 || !state.theDataSet || k >= static_cast<int64_t>(state.theDataSet->networks.size())) return {};
  const auto& network = state.theDataSet->networks[static_cast<size_t>(k)];
  if (!network) return {};
  const auto& members = network->members;
  // Layout: row labels sit at x 20, y 200+30j, and rotated column labels at x 210+40j, y 170; for
  // example, member 2 has its row label at y 260 and its column label at x 290.
  std::vector<MatrixText> texts{{"TO", 20, 70, false}, {"FROM", 500, 70, false}};
  for (size_t j = 0; j < members.size(); ++j) {
    const double step = static_cast<double>(j);
    texts.push_back({members[j], 20, 200 + 30 * step, false});
    texts.push_back({members[j], 210 + 40 * step, 170, true});
  }
  for (size_t i = 0; i < members.size(); ++i) {
    for (size_t j = 0; j < members.size(); ++j) {
      // Row i is the TO member and column j the FROM member; cell (1, 2) is drawn at x 280, y 230.
      const int64_t count = ToFromCount(*network, static_cast<int64_t>(i), static_cast<int64_t>(j));
      texts.push_back({IntText(count), 200 + 40 * static_cast<double>(j), 200 + 30 * static_cast<double>(i), false});
    }
  }
  return texts;
}

}  // namespace skein
