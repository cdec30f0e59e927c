#pragma once
// A diagram node's neighbours: member indexes, in the order they were listed.
//
// Busy by-frequency networks list tens of millions of neighbours, and their members number
// thousands, so a list whose indexes all lie in 0..65535 keeps them in 16 bits; an index
// outside that widens the whole list to 32 bits. Either way it reads as 32-bit indexes, and
// it is no larger than a std::vector.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <span>
#include <vector>

namespace skein {

class NeighborList {
 public:
  NeighborList() = default;
  NeighborList(std::initializer_list<int32_t> values);
  NeighborList(const NeighborList& other);
  NeighborList& operator=(const NeighborList& other);
  NeighborList(NeighborList&& other) noexcept;
  NeighborList& operator=(NeighborList&& other) noexcept;
  ~NeighborList() = default;

  void push_back(int32_t value);
  // Appends the values; a list empty before holds them at their exact size.
  void append(std::span<const int32_t> values);
  void clear() { size_ = 0; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  int32_t operator[](size_t index) const { return narrow_ ? narrow_[index] : wide_[index]; }

  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = int32_t;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = int32_t;

    const_iterator() = default;
    int32_t operator*() const { return (*list_)[index_]; }
    int32_t operator[](difference_type n) const { return (*list_)[static_cast<size_t>(static_cast<difference_type>(index_) + n)]; }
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
    const_iterator(const NeighborList* list, size_t index) : list_(list), index_(index) {}
    const NeighborList* list_ = nullptr;
    size_t index_ = 0;
  };
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, size_); }

  operator std::vector<int32_t>() const { return std::vector<int32_t>(begin(), end()); }
  friend bool operator==(const NeighborList& a, const NeighborList& b);
  friend bool operator==(const NeighborList& a, const std::vector<int32_t>& b);

 private:
  static bool FitsNarrow(int32_t value) { return value >= 0 && value <= UINT16_MAX; }
  // Room for `count` values, 32-bit ones when `wide`, keeping the values held.
  void Reserve(size_t count, bool wide);

  // At most one of the two holds the values; neither when nothing was ever added.
  std::unique_ptr<uint16_t[]> narrow_;
  std::unique_ptr<int32_t[]> wide_;
  uint32_t size_ = 0;
  uint32_t capacity_ = 0;
};

}  // namespace skein
