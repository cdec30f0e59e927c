#pragma once
// The neighbour lists of one count of a large network, worked out on their first read.
//
// A busy by-frequency network has thousands of members and hundreds of thousands of cells;
// hundreds of such networks would list tens of millions of neighbours that nobody reads until
// a user opens one network's diagram. The source keeps the count's cells (a shared copy, so
// no later change of the network alters them) and, the first time any of its lists is read,
// works out all of them at once into one compact array.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "core/model/SparseCounts.h"

namespace skein {

class NeighborSourceRef;

class NeighborSource {
 public:
  // One member's list: 16-bit entries while every index of the source fits them.
  struct Slice {
    const uint16_t* narrow = nullptr;
    const int32_t* wide = nullptr;
    size_t size = 0;
  };

  // The lists of members 0 .. members - 1 of a network counted as `cells`.
  static NeighborSourceRef Make(SparseToFromCounts cells, size_t members);

  // The list of `member`; empty past the members. Safe from several threads at once.
  Slice List(size_t member) const;

  NeighborSource(const NeighborSource&) = delete;
  NeighborSource& operator=(const NeighborSource&) = delete;

 private:
  friend class NeighborSourceRef;
  NeighborSource(SparseToFromCounts cells, size_t members) : cells_(std::move(cells)), members_(members) {}
  void Compute() const;

  SparseToFromCounts cells_;
  size_t members_ = 0;
  // Filled once, by the first read; only read after that.
  mutable std::once_flag computed_;
  mutable std::vector<size_t> offsets_;  // member m's list: entries offsets_[m] .. offsets_[m + 1]
  mutable std::vector<uint16_t> narrow_;
  mutable std::vector<int32_t> wide_;
  // The lists refer to their source with one pointer (a node is one of millions), so the
  // source counts its holders itself.
  mutable std::atomic<uint32_t> holders_{0};
};

// A counted hold on a source, the size of one pointer.
class NeighborSourceRef {
 public:
  NeighborSourceRef() = default;
  NeighborSourceRef(const NeighborSourceRef& other) : source_(other.source_) { Hold(); }
  NeighborSourceRef(NeighborSourceRef&& other) noexcept : source_(std::exchange(other.source_, nullptr)) {}
  NeighborSourceRef& operator=(NeighborSourceRef other) noexcept {
    std::swap(source_, other.source_);
    return *this;
  }
  ~NeighborSourceRef() { Release(); }

  const NeighborSource* get() const { return source_; }
  const NeighborSource* operator->() const { return source_; }
  explicit operator bool() const { return source_ != nullptr; }

 private:
  friend class NeighborSource;
  // A list keeps its hold as a bare pointer beside its other states (see NeighborList.h).
  friend class NeighborList;
  explicit NeighborSourceRef(const NeighborSource* source) : source_(source) { Hold(); }
  void Hold() const;
  void Release() noexcept;

  const NeighborSource* source_ = nullptr;
};

}  // namespace skein
