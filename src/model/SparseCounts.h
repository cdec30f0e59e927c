#pragma once
// The non-zero cells of a large network's to/from matrix, row by row.
//
// Busy by-frequency networks hold tens of millions of cells, nearly all counting one or two
// messages, so a cell costs three bytes: its column (16 bits while every column fits, else 32)
// and a one-byte count, with the few larger counts kept aside; each row costs four more bytes
// for where it ends. The rows
// themselves are implied, and come back when the cells are walked in order.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

#include "model/IndexArray.h"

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

  // Cells come in ascending (to, from) order with both positions at least 0; any other
  // throws std::invalid_argument and leaves the cells as they were.
  void push_back(const ToFromEntry& entry);
  void clear();
  size_t size() const { return from_.size(); }
  bool empty() const { return from_.empty(); }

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

  size_t RowStart(size_t row) const { return row == 0 ? 0 : rowEnd_[row - 1]; }

  // rowEnd_[t]: one past the last cell of row t. A network's cells never reach 2^32: each
  // counts at least one message, and each message is a record of well over 64 bytes.
  std::vector<uint32_t> rowEnd_;
  IndexArray from_;  // 16 bits a cell while the columns fit
  std::vector<uint8_t> counts_;
  // (cell index, count) of the cells whose count is kCountAside or more, by index.
  std::vector<std::pair<size_t, uint32_t>> countsAside_;
};

}  // namespace skein
