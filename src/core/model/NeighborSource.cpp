/*
 * Keeps a network's cells and, on the first List call from any thread, turns them through
 * NeighborOrder into one offsets array and one 16-bit or 32-bit entries array that later calls
 * only read. NeighborSourceRef keeps the source alive through an atomic count held in the source.
 */
#include "core/model/NeighborSource.h"

#include <algorithm>

#include "core/model/NeighborOrder.h"

namespace skein {

NeighborSourceRef NeighborSource::Make(SparseToFromCounts cells, size_t members) {
  auto source = std::unique_ptr<NeighborSource>(new NeighborSource(std::move(cells), members));
  // The ref's constructor raises the count from 0 to 1, so the returned ref is the sole holder.
  return NeighborSourceRef(source.release());
}

NeighborSource::Slice NeighborSource::List(size_t member) const {
  std::call_once(computed_, [this] { Compute(); });
  if (member >= members_) return {};
  const size_t first = offsets_[member];
  const size_t size = offsets_[member + 1] - first;
  // The width holds for the whole source: wide_ is non-empty only when some entry needed 32 bits.
  if (!wide_.empty()) return {nullptr, wide_.data() + first, size};
  return {narrow_.data() + first, nullptr, size};
}

void NeighborSource::Compute() const {
  std::vector<size_t> offsets(members_ + 1, 0);
  std::vector<int32_t> entries;
  bool fitsNarrow = true;
  size_t done = 0;  // members whose lists are in
  NeighborOrder order;
  cells_.WithColumns([&](auto columns) {
    order.Run(cells_.RowEnds(), columns, [&](int32_t x, std::span<const int32_t> list) {
      const auto member = static_cast<size_t>(x);
      if (member >= members_) return;
      // Lists arrive with x ascending, so each member up to x still without an offset starts an
      // empty run: 4 members with lists for 1 (two entries) and 3 (one) give offsets 0,0,2,2,3.
      for (; done <= member; ++done) offsets[done] = entries.size();
      entries.insert(entries.end(), list.begin(), list.end());
      fitsNarrow = fitsNarrow && std::all_of(list.begin(), list.end(), [](int32_t v) { return v <= UINT16_MAX; });
    });
  });
  for (; done <= members_; ++done) offsets[done] = entries.size();
  if (fitsNarrow) {
    narrow_.assign(entries.begin(), entries.end());
  } else {
    entries.shrink_to_fit();
    wide_ = std::move(entries);
  }
  offsets_ = std::move(offsets);
}

void NeighborSourceRef::Hold() const {
  if (source_) source_->holders_.fetch_add(1, std::memory_order_relaxed);
}

void NeighborSourceRef::Release() noexcept {
  if (!source_) return;
  if (source_->holders_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    // The last holder: nobody else can reach the source any more.
    std::unique_ptr<const NeighborSource> last(source_);
  }
  source_ = nullptr;
}

}  // namespace skein
