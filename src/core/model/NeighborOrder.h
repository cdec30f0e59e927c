#pragma once
// The order in which a network's diagram nodes list their neighbours.
//
// A row-by-row scan of the to/from matrix that, at each non-zero (k, l) with k != l, appends
// l to k's list and k to l's list unless already listed. For node x that is: the k < x with
// (k, x) > 0; then the l with (x, l) > 0 not yet listed; then the k > x with (k, x) > 0 and
// (x, k) = 0; each run ascending. The lists come from the non-zero cells alone, in one pass
// over a transpose, rather than from the scan itself.
//
// Member indexes fit 32 bits: every member holds its callsign text and its own node in memory
// (well over 64 bytes each), so 2^31 members would need over 128 GB before one could overflow.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace skein {

// Working lists kept from one network to the next.
class NeighborOrder {
 public:
  // The cells are given row by row: rowEnds[t] is one past the last cell of row t in
  // `columns`, whose columns ascend within each row; all positions are at least 0. Calls
  // emit(x, list) for every x with a neighbour, x ascending; `list` lasts until the next call.
  // Columns come as int32_t or, from a network whose columns fit, as uint16_t.
  template <class Column, class Emit>
  void Run(std::span<const uint32_t> rowEnds, std::span<const Column> columns, Emit&& emit) {
    Transpose(rowEnds, columns);
    const size_t rows = rowEnds.size();
    const size_t limit = std::max(rows, start_.size() - 1);
    for (size_t x = 0; x < limit; ++x) {
      const size_t outBegin = x == 0 || x > rows ? 0 : rowEnds[x - 1];
      const size_t outEnd = x < rows ? rowEnds[x] : outBegin;
      const size_t inBegin = x + 1 < start_.size() ? start_[x] : 0;
      const size_t inEnd = x + 1 < start_.size() ? start_[x + 1] : inBegin;
      if (outBegin == outEnd && inBegin == inEnd) continue;
      List(static_cast<int32_t>(x), columns.subspan(outBegin, outEnd - outBegin),
           std::span<const int32_t>(incoming_).subspan(inBegin, inEnd - inBegin));
      if (!list_.empty()) emit(static_cast<int32_t>(x), std::span<const int32_t>(list_));
    }
  }

 private:
  // incoming_[start_[x] .. start_[x + 1]): the rows k != x with (k, x) > 0, ascending.
  template <class Column>
  void Transpose(std::span<const uint32_t> rowEnds, std::span<const Column> columns);
  // Leaves in list_ the list of x, from its row's cells and its column's rows.
  template <class Column>
  void List(int32_t x, std::span<const Column> outgoing, std::span<const int32_t> incoming);

  std::vector<size_t> start_;
  std::vector<size_t> fill_;
  std::vector<int32_t> incoming_;
  std::vector<int32_t> list_;
};

}  // namespace skein
