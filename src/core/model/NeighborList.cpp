/*
 * Keeps a node's neighbour indexes in one tagged word beside a size and a capacity, as a 16-bit
 * array, a 32-bit array or a counted hold on a NeighborSource. Reads go through Read, which gives
 * a Slice of either the list's own array or the source's list for the member kept in capacity_.
 * push_back and append go through Reserve first, which copies what was read into a new array of
 * the needed width before Hold lets go of the old block or hold.
 */
#include "core/model/NeighborList.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace skein {

NeighborList::NeighborList(std::initializer_list<int32_t> values) {
  append(std::span<const int32_t>(values.begin(), values.size()));
}

NeighborList::NeighborList(const NeighborList& other) {
  if (const NeighborSource* source = other.Source()) {
    NeighborSourceRef hold(source);
    // The private constructor raised the holder count; taking the pointer out of `hold` keeps that
    // raise for this list, and the emptied ref releases nothing when it goes.
    Hold(const_cast<NeighborSource*>(std::exchange(hold.source_, nullptr)), kPending);
    capacity_ = other.capacity_;
    return;
  }
  if (other.empty()) return;
  const bool wide = other.Kind() == kWide;
  // This list is empty with no room, so Reserve gives it exactly other.size_ slots of other's
  // width; a copy never keeps other's spare room.
  Reserve(other.size_, wide);
  if (wide) {
    std::copy_n(other.WideValues(), other.size_, WideValues());
  } else {
    std::copy_n(other.NarrowValues(), other.size_, NarrowValues());
  }
  size_ = other.size_;
}

NeighborList& NeighborList::operator=(const NeighborList& other) {
  if (this != &other) *this = NeighborList(other);
  return *this;
}

NeighborList::NeighborList(NeighborList&& other) noexcept
    : held_(std::exchange(other.held_, kNarrow)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

NeighborList& NeighborList::operator=(NeighborList&& other) noexcept {
  if (this == &other) return *this;
  Free();
  held_ = std::exchange(other.held_, kNarrow);
  size_ = std::exchange(other.size_, 0);
  capacity_ = std::exchange(other.capacity_, 0);
  return *this;
}

NeighborList NeighborList::Pending(NeighborSourceRef source, uint32_t member) {
  NeighborList list;
  if (!source) return list;
  // The ref's hold passes to the list without changing the count; a null ref gives an empty list
  // that is not pending.
  list.Hold(const_cast<NeighborSource*>(std::exchange(source.source_, nullptr)), kPending);
  list.capacity_ = member;
  return list;
}

void NeighborList::Free() noexcept {
  void* pointer = Pointer();
  switch (Kind()) {
    case kNarrow: delete[] static_cast<uint16_t*>(pointer); break;
    case kWide: delete[] static_cast<int32_t*>(pointer); break;
    default: {
      // Taken back into a hold, which lets go of it.
      NeighborSourceRef hold;
      hold.source_ = static_cast<const NeighborSource*>(pointer);
      break;
    }
  }
  held_ = kNarrow;
}

// The kind bits are free in every pointer held: arrays come from new[], sources are objects.
static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ > 3 && alignof(NeighborSource) > 3);

void NeighborList::Hold(void* pointer, uintptr_t kind) noexcept {
  Free();
  held_ = reinterpret_cast<uintptr_t>(pointer) | kind;
}

NeighborSource::Slice NeighborList::Read() const {
  // While pending, capacity_ is the member index; an owned empty list gives two null pointers and
  // size 0.
  if (const NeighborSource* source = Source()) return source->List(capacity_);
  return {NarrowValues(), WideValues(), size_};
}

uint16_t* NeighborList::NarrowValues() const { return Kind() == kNarrow ? static_cast<uint16_t*>(Pointer()) : nullptr; }

int32_t* NeighborList::WideValues() const { return Kind() == kWide ? static_cast<int32_t*>(Pointer()) : nullptr; }

void NeighborList::clear() {
  if (IsPending()) {
    Free();
    capacity_ = 0;
  }
  size_ = 0;
}

void NeighborList::Reserve(size_t count, bool wide) {
  const bool pending = IsPending();
  const NeighborSource::Slice now = Read();
  const bool isWide = now.wide != nullptr || Kind() == kWide;
  // A list never narrows: once it or its source holds 32-bit values, every new array is 32-bit
  // too.
  wide = wide || isWide;
  const bool haveWidth = wide == isWide || capacity_ == 0;
  if (!pending && count <= capacity_ && haveWidth) return;
  if (count > UINT32_MAX) throw std::length_error("neighbour list too long");
  // While pending, capacity_ is a member index rather than room, so the array is sized to
  // max(count, values read); an owned list keeps its larger capacity.
  const size_t capacity = std::max<size_t>(count, pending ? now.size : capacity_);
  // The values are copied out before the list lets go of where they were.
  if (wide) {
    auto values = std::make_unique_for_overwrite<int32_t[]>(capacity);
    for (size_t i = 0; i < now.size; ++i) values[i] = At(now, i);
    Hold(values.release(), kWide);
  } else {
    auto values = std::make_unique_for_overwrite<uint16_t[]>(capacity);
    std::copy_n(now.narrow, now.size, values.get());
    Hold(values.release(), kNarrow);
  }
  size_ = static_cast<uint32_t>(now.size);
  capacity_ = static_cast<uint32_t>(capacity);
}

void NeighborList::push_back(int32_t value) {
  if (IsPending()) Reserve(size(), false);  // its own values first, at their exact size
  // Room doubles, capped at UINT32_MAX: at size 4 with capacity 4, need is 5 and the new room is
  // max(5, 8) = 8; from capacity 0 it is max(1, 0) = 1.
  const size_t need = size_t{size_} + 1;
  Reserve(need > capacity_ ? std::max<size_t>(need, std::min<size_t>(size_t{capacity_} * 2, UINT32_MAX)) : need,
          !FitsNarrow(value));
  if (int32_t* wide = WideValues()) {
    wide[size_] = value;
  } else {
    NarrowValues()[size_] = static_cast<uint16_t>(value);
  }
  ++size_;
}

void NeighborList::append(std::span<const int32_t> values) {
  if (values.empty()) return;
  const bool wide = !std::all_of(values.begin(), values.end(), FitsNarrow);
  if (IsPending()) {
    Reserve(size() + values.size(), wide);
  } else {
    // Grows to exactly the new total, without doubling; a total past UINT32_MAX makes Reserve
    // throw.
    Reserve(size_t{size_} + values.size(), wide);
  }
  if (int32_t* held = WideValues()) {
    std::copy(values.begin(), values.end(), held + size_);
  } else {
    uint16_t* narrow = NarrowValues();
    for (size_t i = 0; i < values.size(); ++i) narrow[size_ + i] = static_cast<uint16_t>(values[i]);
  }
  size_ += static_cast<uint32_t>(values.size());
}

bool operator==(const NeighborList& a, const NeighborList& b) {
  // Compares the values as read, so width and pending state never affect equality.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

bool operator==(const NeighborList& a, const std::vector<int32_t>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

}  // namespace skein
