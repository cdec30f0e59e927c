#pragma once
// A growing array of non-negative 32-bit indexes held in 16 bits while every one fits, and
// widened to 32 bits on the first that does not. The columns of a busy network's sparse
// counts are tens of millions of indexes below a few thousand.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace skein {

class IndexArray {
 public:
  // Values below 0 are refused with std::invalid_argument.
  void push_back(int32_t value);
  void clear();
  void shrink_to_fit();
  size_t size() const { return wide_ ? wideValues_.size() : narrowValues_.size(); }
  bool empty() const { return size() == 0; }
  int32_t operator[](size_t index) const { return wide_ ? wideValues_[index] : narrowValues_[index]; }
  int32_t back() const { return (*this)[size() - 1]; }
  bool Wide() const { return wide_; }
  // The values as held: NarrowValues() while not Wide(), else WideValues().
  std::span<const uint16_t> NarrowValues() const { return narrowValues_; }
  std::span<const int32_t> WideValues() const { return wideValues_; }
  // The first index in [first, last) whose value is not below `value`, in ascending values.
  size_t LowerBound(size_t first, size_t last, int64_t value) const;

 private:
  std::vector<uint16_t> narrowValues_;
  std::vector<int32_t> wideValues_;
  bool wide_ = false;
};

}  // namespace skein
