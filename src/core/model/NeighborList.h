#pragma once
// A diagram node's neighbours: member indexes, in the order they were listed.
//
// Busy by-frequency networks list tens of millions of neighbours, and their members number
// thousands, so a list whose indexes all lie in 0..65535 keeps them in 16 bits; an index
// outside that widens the whole list to 32 bits. Either way it reads as 32-bit indexes, and
// it is no larger than a std::vector.
//
// A list may also be pending: it names a member of a NeighborSource and reads that member's
// list, which the source works out on the first read of any of its lists. Copies of a pending
// list share its source; any write makes the list hold its own values, starting from what it
// read until then.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <span>
#include <vector>

#include "core/model/NeighborSource.h"

namespace skein {

class NeighborList {
 public:
  NeighborList() = default;
  NeighborList(std::initializer_list<int32_t> values);
  NeighborList(const NeighborList& other);
  NeighborList& operator=(const NeighborList& other);
  NeighborList(NeighborList&& other) noexcept;
  NeighborList& operator=(NeighborList&& other) noexcept;
  ~NeighborList() { Free(); }

  // A list that reads the list of `member` in `source`.
  static NeighborList Pending(NeighborSourceRef source, uint32_t member);
  bool IsPending() const { return Kind() == kPending; }

  void push_back(int32_t value);
  // Appends the values; a list empty before holds them at their exact size.
  void append(std::span<const int32_t> values);
  void clear();
  size_t size() const { return IsPending() ? Read().size : size_; }
  bool empty() const { return size() == 0; }
  int32_t operator[](size_t index) const { return At(Read(), index); }

  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = int32_t;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = int32_t;

    const_iterator() = default;
    int32_t operator*() const { return At(values_, index_); }
    int32_t operator[](difference_type n) const { return At(values_, static_cast<size_t>(static_cast<difference_type>(index_) + n)); }
    const_iterator& operator++() { ++index_; return *this; }
    const_iterator operator++(int) { const_iterator before = *this; ++index_; return before; }
    const_iterator& operator--() { --index_; return *this; }
    const_iterator operator--(int) { const_iterator before = *this; --index_; return before; }
    const_iterator& operator+=(difference_type n) { index_ = static_cast<size_t>(static_cast<difference_type>(index_) + n); return *this; }
    const_iterator& operator-=(difference_type n) { return *this += -n; }
    friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
    friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
    friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
      return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
    }
    bool operator==(const const_iterator& other) const { return index_ == other.index_; }
    auto operator<=>(const const_iterator& other) const { return index_ <=> other.index_; }

   private:
    friend class NeighborList;
    const_iterator(NeighborSource::Slice values, size_t index) : values_(values), index_(index) {}
    NeighborSource::Slice values_;
    size_t index_ = 0;
  };
  const_iterator begin() const { return const_iterator(Read(), 0); }
  const_iterator end() const {
    const NeighborSource::Slice values = Read();
    return const_iterator(values, values.size);
  }

  operator std::vector<int32_t>() const { return std::vector<int32_t>(begin(), end()); }
  friend bool operator==(const NeighborList& a, const NeighborList& b);
  friend bool operator==(const NeighborList& a, const std::vector<int32_t>& b);

 private:
  // What the list holds, in one word: its own values, 16-bit or 32-bit, or, while pending, a
  // counted hold on its source. The two low bits say which (every block pointed at is
  // aligned to more than that), so that a node's list takes two words rather than three.
  enum : uintptr_t { kNarrow = 0, kWide = 1, kPending = 2, kKindBits = 3 };

  static bool FitsNarrow(int32_t value) { return value >= 0 && value <= UINT16_MAX; }
  static int32_t At(const NeighborSource::Slice& values, size_t index) {
    return values.narrow ? values.narrow[index] : values.wide[index];
  }
  uintptr_t Kind() const { return held_ & kKindBits; }
  void* Pointer() const { return reinterpret_cast<void*>(held_ & ~uintptr_t{kKindBits}); }
  const NeighborSource* Source() const {
    return Kind() == kPending ? static_cast<const NeighborSource*>(Pointer()) : nullptr;
  }
  // Lets go of what the list holds; it then holds nothing (narrow, no values).
  void Free() noexcept;
  // Takes over `pointer`, an array of the kind given or a source's hold.
  void Hold(void* pointer, uintptr_t kind) noexcept;
  // The values as they read now, the source's list for a pending list.
  NeighborSource::Slice Read() const;
  // Room for `count` values, 32-bit ones when `wide`, keeping the values read until then.
  void Reserve(size_t count, bool wide);
  uint16_t* NarrowValues() const;
  int32_t* WideValues() const;

  uintptr_t held_ = kNarrow;  // no values yet
  uint32_t size_ = 0;
  uint32_t capacity_ = 0;  // while pending: the member whose list this is
};

// Every diagram node holds one; a busy project has millions of nodes.
static_assert(sizeof(NeighborList) == 2 * sizeof(void*));

}  // namespace skein
