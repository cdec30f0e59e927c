#include "core/platform/CellArena.h"

#include <algorithm>

namespace skein {

CellArena::CellArena(const CellArena& other) : used_(other.used_), garbage_(other.garbage_) {
  // Same blocks at the same offsets, so the rows' RowTexts hold in the copy.
  blocks_.reserve(other.blocks_.size());
  for (const Block& block : other.blocks_) {
    Block copy{std::make_unique_for_overwrite<char[]>(block.capacity), block.capacity, block.used, block.garbage};
    if (block.used > 0) std::memcpy(copy.bytes.get(), block.bytes.get(), block.used);
    blocks_.push_back(std::move(copy));
  }
}

CellArena& CellArena::operator=(const CellArena& other) {
  if (this != &other) *this = CellArena(other);
  return *this;
}

CellArena::RowText CellArena::Allocate(size_t bytes) {
  if (blocks_.empty() || blocks_.back().capacity - blocks_.back().used < bytes) {
    // Blocks double up to a megabyte: small lists stay small, big ones take few blocks.
    const size_t next = blocks_.empty() ? kFirstBlock : std::min(blocks_.back().capacity * 2, kLargestBlock);
    AddBlock(std::max(next, bytes));
  }
  Block& block = blocks_.back();
  const RowText row = (static_cast<RowText>(blocks_.size()) << kOffsetBits) | block.used;
  block.used += bytes;
  used_ += bytes;
  return row;
}

void CellArena::Release(RowText row) {
  if (row == 0) return;
  const size_t size = Size(row);
  garbage_ += size;
  const size_t at = (row >> kOffsetBits) - 1;
  Block& block = blocks_[at];
  block.garbage += size;
  // The last block takes the next rows, and its size sets the next block's: it stays.
  if (block.garbage == block.used && at + 1 < blocks_.size()) {
    used_ -= block.used;
    garbage_ -= block.used;
    block = Block{};
  }
}

size_t CellArena::HeldBytes() const {
  size_t held = 0;
  for (const Block& block : blocks_) held += block.capacity;
  return held;
}

void CellArena::AddBlock(size_t capacity) {
  if (capacity == 0) return;
  // Every byte is written before it is read: no zeroing.
  blocks_.push_back(Block{std::make_unique_for_overwrite<char[]>(capacity), capacity, 0});
}

}  // namespace skein
