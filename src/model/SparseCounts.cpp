/*
 * Implements a row-compressed store of matrix cells. push_back appends cells in (to, from) order
 * and extends rowEnd_ over any rows skipped. Each cell stores its column in from_ and a one-byte
 * count; a count of 255 or more is stored as 255, with the real value in countsAside_. Find
 * searches only one row's columns, and CountAt looks up marked counts in countsAside_. The
 * iterator walks cells by index and moves its row past every row already ended, so rows are
 * recovered without being stored per cell.
 */
#include "model/SparseCounts.h"

#include <algorithm>
#include <stdexcept>

namespace skein {

SparseToFromCounts::SparseToFromCounts(std::initializer_list<ToFromEntry> entries) {
  for (const auto& entry : entries) push_back(entry);
}

void SparseToFromCounts::push_back(const ToFromEntry& entry) {
  if (entry.to < 0 || entry.from < 0) throw std::invalid_argument("sparse count at a negative position");
  const auto to = static_cast<size_t>(entry.to);
  if (!rowEnd_.empty()) {
    const size_t lastRow = rowEnd_.size() - 1;
    // The column is compared with from_.back() only when the last row already has a cell;
    // otherwise any column may start the row.
    const bool rowHasCells = RowStart(lastRow) < rowEnd_[lastRow];
    if (to < lastRow || (to == lastRow && rowHasCells && entry.from <= from_.back()))
      throw std::invalid_argument("sparse counts out of order");
  }
  if (size() >= UINT32_MAX) throw std::length_error("too many sparse counts");
  // Skipped rows get empty ranges: with 2 cells stored in row 0, a cell for row 3 sets rows 1 to 3
  // to end at 2, then row 3 to end at 3.
  const auto end = static_cast<uint32_t>(size());
  while (rowEnd_.size() <= to) rowEnd_.push_back(end);
  from_.push_back(entry.from);
  if (entry.count >= kCountAside) {
    // countsAside_ stays sorted by index because cells are only ever appended.
    countsAside_.emplace_back(size() - 1, entry.count);
    counts_.push_back(kCountAside);
  } else {
    counts_.push_back(static_cast<uint8_t>(entry.count));
  }
  rowEnd_[to] = end + 1;
}

void SparseToFromCounts::clear() {
  rowEnd_.clear();
  from_.clear();
  counts_.clear();
  countsAside_.clear();
}

size_t SparseToFromCounts::Find(int64_t to, int64_t from) const {
  if (to < 0 || from < 0 || static_cast<uint64_t>(to) >= rowEnd_.size()) return kNone;
  const size_t last = rowEnd_[static_cast<size_t>(to)];
  // The search covers only row to's cells, from RowStart(to) up to rowEnd_[to].
  const size_t at = from_.LowerBound(RowStart(static_cast<size_t>(to)), last, from);
  return at != last && from_[at] == from ? at : kNone;
}

uint32_t SparseToFromCounts::CountAt(size_t index) const {
  const uint8_t count = counts_[index];
  if (count != kCountAside) return count;
  // Binary search by cell index in countsAside_, which push_back keeps in index order.
  const auto it = std::lower_bound(countsAside_.begin(), countsAside_.end(), index,
                                   [](const std::pair<size_t, uint32_t>& c, size_t i) { return c.first < i; });
  return it != countsAside_.end() && it->first == index ? it->second : count;
}

SparseToFromCounts::const_iterator SparseToFromCounts::begin() const {
  const_iterator it(this, 0, 0);
  // Skips any leading rows that hold no cell.
  it.SkipEndedRows();
  return it;
}

// Equality compares only the index, so the row given here does not affect loop ends.
SparseToFromCounts::const_iterator SparseToFromCounts::end() const { return const_iterator(this, size(), rowEnd_.size()); }

void SparseToFromCounts::const_iterator::SkipEndedRows() {
  // Example: with rowEnd_ {0, 0, 2} at index 0, rows 0 and 1 are passed, so the first cell reports
  // row 2.
  const auto& rowEnd = counts_->rowEnd_;
  while (row_ < rowEnd.size() && rowEnd[row_] <= index_) ++row_;
}

ToFromEntry SparseToFromCounts::const_iterator::operator*() const {
  return {static_cast<int32_t>(row_), counts_->from_[index_], counts_->CountAt(index_)};
}

SparseToFromCounts::const_iterator& SparseToFromCounts::const_iterator::operator++() {
  ++index_;
  SkipEndedRows();
  return *this;
}

}  // namespace skein
