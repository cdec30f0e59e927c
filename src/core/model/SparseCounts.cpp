/*
 * Keeps non-zero matrix cells row by row, with rowEnd giving where each row stops and one-byte
 * counts whose larger values are kept aside. Copies share one Cells block: every change goes
 * through Own, which copies the block first while another copy holds it. push_back only appends in
 * (to, from) order. Find and CountAt read a cell by index, and the iterator walks the indexes in
 * order, moving its row forward as each row's end is passed.
 */
#include "core/model/SparseCounts.h"

#include <algorithm>
#include <stdexcept>

namespace skein {

// Entries out of order throw from push_back partway through the list.
SparseToFromCounts::SparseToFromCounts(std::initializer_list<ToFromEntry> entries) {
  for (const auto& entry : entries) push_back(entry);
}

SparseToFromCounts SparseToFromCounts::ExactCopy() const {
  SparseToFromCounts copy;
  if (cells_) copy.cells_ = std::make_shared<Cells>(*cells_);  // vectors copy at their size
  return copy;
}

// More than one holder means another copy shares the cells; changing them in place would show in
// that copy too.
SparseToFromCounts::Cells& SparseToFromCounts::Own() {
  if (!cells_) {
    cells_ = std::make_shared<Cells>();
  } else if (cells_.use_count() != 1) {
    cells_ = std::make_shared<Cells>(*cells_);
  }
  return *cells_;
}

void SparseToFromCounts::push_back(const ToFromEntry& entry) {
  if (entry.to < 0 || entry.from < 0) throw std::invalid_argument("sparse count at a negative position");
  const auto to = static_cast<size_t>(entry.to);
  // With the last row 3 ending at column 5, (3, 5) and (2, 9) throw, while (3, 6) and (5, 0) are
  // taken.
  if (cells_ && !cells_->rowEnd.empty()) {
    const Cells& held = *cells_;
    const size_t lastRow = held.rowEnd.size() - 1;
    const bool rowHasCells = RowStart(held, lastRow) < held.rowEnd[lastRow];
    if (to < lastRow || (to == lastRow && rowHasCells && entry.from <= held.from.back()))
      throw std::invalid_argument("sparse counts out of order");
  }
  // Every check comes before Own, so a throw neither changes nor copies the cells.
  if (size() >= UINT32_MAX) throw std::length_error("too many sparse counts");
  Cells& cells = Own();
  const auto end = static_cast<uint32_t>(cells.from.size());
  while (cells.rowEnd.size() <= to) cells.rowEnd.push_back(end);
  cells.from.push_back(entry.from);
  // A count of exactly 255 goes aside too, since the byte 255 marks an aside count; indexes only
  // grow, so countsAside stays sorted.
  if (entry.count >= kCountAside) {
    cells.countsAside.emplace_back(cells.from.size() - 1, entry.count);
    cells.counts.push_back(kCountAside);
  } else {
    cells.counts.push_back(static_cast<uint8_t>(entry.count));
  }
  cells.rowEnd[to] = end + 1;
}

// Shared cells are only let go, leaving the other copies as they were.
void SparseToFromCounts::clear() {
  // Cells no other copy holds keep their room for the next ones.
  if (!cells_ || cells_.use_count() != 1) {
    cells_.reset();
    return;
  }
  cells_->rowEnd.clear();
  cells_->from.clear();
  cells_->counts.clear();
  cells_->countsAside.clear();
}

std::span<const uint32_t> SparseToFromCounts::RowEnds() const {
  return cells_ ? std::span<const uint32_t>(cells_->rowEnd) : std::span<const uint32_t>();
}

// The row's cells are [RowStart, rowEnd[to]), ascending by column, so a lower bound finds the
// column or shows it absent.
size_t SparseToFromCounts::Find(int64_t to, int64_t from) const {
  if (!cells_ || to < 0 || from < 0 || static_cast<uint64_t>(to) >= cells_->rowEnd.size()) return kNone;
  const size_t last = cells_->rowEnd[static_cast<size_t>(to)];
  const size_t at = cells_->from.LowerBound(RowStart(*cells_, static_cast<size_t>(to)), last, from);
  return at != last && cells_->from[at] == from ? at : kNone;
}

uint32_t SparseToFromCounts::CountAt(size_t index) const {
  const uint8_t count = cells_->counts[index];
  if (count != kCountAside) return count;
  const auto& aside = cells_->countsAside;
  // countsAside is sorted by cell index, which allows a binary search.
  const auto it = std::lower_bound(aside.begin(), aside.end(), index,
                                   [](const std::pair<size_t, uint32_t>& c, size_t i) { return c.first < i; });
  return it != aside.end() && it->first == index ? it->second : count;
}

// Leading empty rows are skipped so that row_ is the row of cell 0.
SparseToFromCounts::const_iterator SparseToFromCounts::begin() const {
  const_iterator it(this, 0, 0);
  it.SkipEndedRows();
  return it;
}

SparseToFromCounts::const_iterator SparseToFromCounts::end() const { return const_iterator(this, size(), RowEnds().size()); }

// Moves past rows that end at or before the current index; with rowEnd {0, 0, 2}, index 0 lands on
// row 2.
void SparseToFromCounts::const_iterator::SkipEndedRows() {
  const auto rowEnd = counts_->RowEnds();
  while (row_ < rowEnd.size() && rowEnd[row_] <= index_) ++row_;
}

ToFromEntry SparseToFromCounts::const_iterator::operator*() const {
  return {static_cast<int32_t>(row_), counts_->cells_->from[index_], counts_->CountAt(index_)};
}

SparseToFromCounts::const_iterator& SparseToFromCounts::const_iterator::operator++() {
  ++index_;
  SkipEndedRows();
  return *this;
}

}  // namespace skein
