/*
 * Implements a neighbour list that keeps values in a 16-bit array until one falls outside
 * 0..65535. From then on, Reserve moves them all into a 32-bit array, and the list stays wide.
 * push_back and append both call Reserve, which picks the width and capacity, and then write into
 * whichever array is live. Copying builds a new list at the source's exact size and width. Moving
 * hands over both arrays and leaves the source empty with no capacity.
 */
#include "model/NeighborList.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace skein {

NeighborList::NeighborList(std::initializer_list<int32_t> values) {
  append(std::span<const int32_t>(values.begin(), values.size()));
}

NeighborList::NeighborList(const NeighborList& other) {
  if (other.empty()) return;
  // On a list with no capacity, Reserve allocates exactly other.size_ slots, so the copy holds no
  // spare room.
  Reserve(other.size_, other.wide_ != nullptr);
  if (other.wide_) {
    std::copy_n(other.wide_.get(), other.size_, wide_.get());
  } else {
    std::copy_n(other.narrow_.get(), other.size_, narrow_.get());
  }
  size_ = other.size_;
}

NeighborList& NeighborList::operator=(const NeighborList& other) {
  // Builds the copy first and then move-assigns it, so an allocation failure leaves this list as
  // it was.
  if (this != &other) *this = NeighborList(other);
  return *this;
}

NeighborList::NeighborList(NeighborList&& other) noexcept
    : narrow_(std::move(other.narrow_)),
      wide_(std::move(other.wide_)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

NeighborList& NeighborList::operator=(NeighborList&& other) noexcept {
  narrow_ = std::move(other.narrow_);
  wide_ = std::move(other.wide_);
  size_ = std::exchange(other.size_, 0);
  capacity_ = std::exchange(other.capacity_, 0);
  return *this;
}

void NeighborList::Reserve(size_t count, bool wide) {
  // A narrow request never narrows a list that is already 32-bit.
  wide = wide || wide_ != nullptr;
  // haveWidth is false only when widening a narrow list that already has capacity; a list with no
  // capacity can take either width.
  const bool haveWidth = wide == (wide_ != nullptr) || capacity_ == 0;
  if (count <= capacity_ && haveWidth) return;
  if (count > UINT32_MAX) throw std::length_error("neighbour list too long");
  // Widening never shrinks: with 10 narrow slots and a wide request for 3, the list gets 10 wide
  // slots.
  const size_t capacity = std::max<size_t>(count, capacity_);
  if (wide) {
    auto values = std::make_unique_for_overwrite<int32_t[]>(capacity);
    // Reads through operator[] while narrow_ is still live, so each 16-bit value is converted to
    // 32 bits as it is copied.
    for (size_t i = 0; i < size_; ++i) values[i] = (*this)[i];
    wide_ = std::move(values);
    narrow_.reset();
  } else {
    auto values = std::make_unique_for_overwrite<uint16_t[]>(capacity);
    std::copy_n(narrow_.get(), size_, values.get());
    narrow_ = std::move(values);
  }
  capacity_ = static_cast<uint32_t>(capacity);
}

void NeighborList::push_back(int32_t value) {
  const size_t need = size_t{size_} + 1;
  // Growth doubles capacity, capped at UINT32_MAX, so a fifth value in a full list of 4 gives
  // capacity 8, and an empty list gets 1. A widening value that still has room keeps the current
  // capacity, now 32-bit.
  Reserve(need > capacity_ ? std::max<size_t>(need, std::min<size_t>(size_t{capacity_} * 2, UINT32_MAX)) : need,
          !FitsNarrow(value));
  if (wide_) {
    wide_[size_] = value;
  } else {
    narrow_[size_] = static_cast<uint16_t>(value);
  }
  ++size_;
}

void NeighborList::append(std::span<const int32_t> values) {
  if (values.empty()) return;
  // One value outside 0..65535 widens the whole list, including the values already held.
  const bool wide = !std::all_of(values.begin(), values.end(), FitsNarrow);
  Reserve(size_t{size_} + values.size(), wide);
  if (wide_) {
    std::copy(values.begin(), values.end(), wide_.get() + size_);
  } else {
    // This branch is only reached when every new value fits in 16 bits, so the cast keeps each
    // value unchanged.
    for (size_t i = 0; i < values.size(); ++i) narrow_[size_ + i] = static_cast<uint16_t>(values[i]);
  }
  size_ += static_cast<uint32_t>(values.size());
}

bool operator==(const NeighborList& a, const NeighborList& b) {
  // Compares values as read through the iterators, so a narrow list and a wide list holding the
  // same indexes are equal.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

bool operator==(const NeighborList& a, const std::vector<int32_t>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

}  // namespace skein
