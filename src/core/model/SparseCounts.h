#pragma once
// The non-zero cells of a large network's to/from matrix, row by row.
//
// Busy by-frequency networks hold tens of millions of cells, nearly all counting one or two
// messages, so a cell costs three bytes: its column (16 bits while every column fits, else 32)
// and a one-byte count, with the few larger counts kept aside; each row costs four more bytes
// for where it ends. The rows themselves are implied, and come back when the cells are walked
// in order.
//
// Copies share the cells until one of them changes (it then takes its own), so a copy is
// cheap and never sees a later change of the original: neighbour lists left to be worked
// out on their first read keep the cells of their count this way.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "core/model/IndexArray.h"

namespace skein {

// One non-zero cell: messages to member `to` from member `from`.
struct ToFromEntry {
  int32_t to = 0;
  int32_t from = 0;
  uint32_t count = 0;
};

class SparseToFromCounts {
 public:
  static constexpr size_t kNone = static_cast<size_t>(-1);

  SparseToFromCounts() = default;
  SparseToFromCounts(std::initializer_list<ToFromEntry> entries);

  // A copy that holds the cells alone, at their exact size: a copy made of a working list
  // would keep its spare room for as long as it lives.
  SparseToFromCounts ExactCopy() const;

  // Cells come in ascending (to, from) order with both positions at least 0; any other
  // throws std::invalid_argument and leaves the cells as they were.
  void push_back(const ToFromEntry& entry);
  void clear();
  size_t size() const { return cells_ ? cells_->from.size() : 0; }
  bool empty() const { return size() == 0; }
  // The cells row by row: RowEnds()[t] is one past the last cell of row t (rows past the
  // end hold none). WithColumns calls `use` with a span of each cell's `from`, ascending within
  // its row: of uint16_t while every column fits 16 bits, else of int32_t.
  std::span<const uint32_t> RowEnds() const;
  template <class Use>
  decltype(auto) WithColumns(Use&& use) const {
    if (cells_ && cells_->from.Wide()) return use(cells_->from.WideValues());
    return use(cells_ ? cells_->from.NarrowValues() : std::span<const uint16_t>());
  }

  // The index of cell (to, from); kNone when it holds no count.
  size_t Find(int64_t to, int64_t from) const;
  // The count of cell `index` (below size()).
  uint32_t CountAt(size_t index) const;

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = ToFromEntry;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = ToFromEntry;

    const_iterator() = default;
    ToFromEntry operator*() const;
    const_iterator& operator++();
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++*this;
      return before;
    }
    // The cell's index, as CountAt and Find number it.
    size_t Index() const { return index_; }
    bool operator==(const const_iterator& other) const { return index_ == other.index_; }

   private:
    friend class SparseToFromCounts;
    const_iterator(const SparseToFromCounts* counts, size_t index, size_t row)
        : counts_(counts), index_(index), row_(row) {}
    void SkipEndedRows();
    const SparseToFromCounts* counts_ = nullptr;
    size_t index_ = 0;
    size_t row_ = 0;
  };
  const_iterator begin() const;
  const_iterator end() const;

 private:
  static constexpr uint8_t kCountAside = UINT8_MAX;

  struct Cells {
    // rowEnd[t]: one past the last cell of row t. A network's cells never reach 2^32: each
    // counts at least one message, and each message is a record of well over 64 bytes.
    std::vector<uint32_t> rowEnd;
    IndexArray from;
    std::vector<uint8_t> counts;
    // (cell index, count) of the cells whose count is kCountAside or more, by index.
    std::vector<std::pair<size_t, uint32_t>> countsAside;
  };

  static size_t RowStart(const Cells& cells, size_t row) { return row == 0 ? 0 : cells.rowEnd[row - 1]; }
  // The cells to change: this copy's own, made so when another copy shares them.
  Cells& Own();

  // Null while there are none. Changed in place only while no other copy holds them.
  std::shared_ptr<Cells> cells_;
};

}  // namespace skein
