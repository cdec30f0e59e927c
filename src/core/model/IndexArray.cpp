/*
 * Stores indexes in 16 bits until one exceeds 65535. At that point all values are copied into the
 * 32-bit vector and the 16-bit one is freed. From then on every push and read uses the wide
 * vector, until clear returns the array to the narrow form.
 */
#include "core/model/IndexArray.h"

#include <algorithm>
#include <stdexcept>

namespace skein {

void IndexArray::push_back(int32_t value) {
  if (value < 0) throw std::invalid_argument("negative index");
  if (!wide_ && value > UINT16_MAX) {
    // Exact size first: the narrow values may be tens of millions.
    std::vector<int32_t> widened;
    // The wide vector keeps at least the narrow one's capacity, so later pushes trigger a
    // reallocation no sooner than before.
    widened.reserve(std::max<size_t>(narrowValues_.capacity(), narrowValues_.size() + 1));
    widened.assign(narrowValues_.begin(), narrowValues_.end());
    wideValues_.swap(widened);
    // Swapping with an empty vector releases the narrow storage, which clear alone would keep.
    std::vector<uint16_t>().swap(narrowValues_);
    wide_ = true;
  }
  if (wide_) {
    wideValues_.push_back(value);
  } else {
    narrowValues_.push_back(static_cast<uint16_t>(value));
  }
}

void IndexArray::clear() {
  narrowValues_.clear();
  wideValues_.clear();
  wide_ = false;
}

void IndexArray::shrink_to_fit() {
  narrowValues_.shrink_to_fit();
  wideValues_.shrink_to_fit();
}

size_t IndexArray::LowerBound(size_t first, size_t last, int64_t value) const {
  auto search = [&](const auto& values) {
    const auto begin = values.begin();
    return static_cast<size_t>(std::lower_bound(begin + static_cast<std::ptrdiff_t>(first),
                                                begin + static_cast<std::ptrdiff_t>(last), value,
                                                [](auto held, int64_t v) { return static_cast<int64_t>(held) < v; }) -
                               begin);
  };
  return wide_ ? search(wideValues_) : search(narrowValues_);
}

}  // namespace skein
