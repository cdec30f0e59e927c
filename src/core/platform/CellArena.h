#pragma once
// The texts of a list box's rows, packed. A list of a million rows would otherwise hold a
// string object per cell and a vector per row; here each row is one run of bytes
//   [width][cell count][end of each cell][texts]
// where width (1, 2, 4 or 8) is the fewest bytes that hold both the count and the texts'
// total length. Runs are written into blocks that never move or grow. A cell changed to a
// text of another length has its row written anew; the old run is garbage until Compact.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace skein {

class CellArena {
 public:
  // Where a row's run is: its block (from 1) and its offset there. 0: a row without cells.
  using RowText = uint64_t;
  // A RowText fits in these low bits: the list's row record keeps its flag beside it.
  static constexpr unsigned kRowTextBits = 63;

  CellArena() = default;
  CellArena(const CellArena& other);
  CellArena& operator=(const CellArena& other);
  CellArena(CellArena&&) noexcept = default;
  CellArena& operator=(CellArena&&) noexcept = default;

  template <class Cells>
  RowText Add(const Cells& cells) {
    size_t count = 0, total = 0;
    for (const auto& cell : cells) {
      ++count;
      total += std::string_view(cell).size();
    }
    if (count == 0) return 0;
    const unsigned width = WidthFor(count > total ? count : total);
    const RowText row = Allocate(1 + width * (count + 1) + total);
    char* out = At(row);
    out[0] = static_cast<char>(width);
    Put(out + 1, width, count);
    char* end = out + 1 + width;
    char* text = end + width * count;
    size_t at = 0;
    for (const auto& cell : cells) {
      const std::string_view view(cell);
      if (!view.empty()) std::memcpy(text + at, view.data(), view.size());
      at += view.size();
      Put(end, width, at);
      end += width;
    }
    return row;
  }

  size_t CellCount(RowText row) const { return row ? Get(At(row) + 1, Width(row)) : 0; }

  std::string_view Cell(RowText row, size_t column) const {
    if (row == 0) return {};
    const char* run = At(row);
    const auto width = static_cast<unsigned>(run[0]);
    const size_t count = Get(run + 1, width);
    if (column >= count) return {};
    const char* ends = run + 1 + width;
    const size_t begin = column == 0 ? 0 : Get(ends + width * (column - 1), width);
    const size_t end = Get(ends + width * column, width);
    return {ends + width * count + begin, end - begin};
  }

  // Overwrites one cell with a text of the same length: the run keeps its size.
  void OverwriteCell(RowText row, size_t column, std::string_view text) {
    const std::string_view cell = Cell(row, column);
    if (!text.empty()) std::memmove(At(row) + (cell.data() - At(row)), text.data(), text.size());
  }

  // The row's run is no longer used. A block left without a used run is freed at once:
  // rewriting every row in turn (a column filled after the rows) then holds little more
  // than the live bytes, without waiting for a compaction.
  void Release(RowText row);
  size_t LiveBytes() const { return used_ - garbage_; }
  // The bytes the blocks hold, used or not.
  size_t HeldBytes() const;
  // The garbage passes half the bytes in use, and is enough to be worth a copy.
  bool WantsCompaction() const { return garbage_ > kCompactionFloor && 2 * garbage_ > LiveBytes(); }

  // Copies the run of each row (in row order, so neighbours stay together) into one fresh
  // block, repoints the row and drops everything else. textOf(row) reads a row's RowText,
  // repoint(row, text) sets it.
  template <class Rows, class TextOf, class Repoint>
  void Compact(Rows& rows, TextOf textOf, Repoint repoint) {
    CellArena fresh;
    fresh.AddBlock(LiveBytes());
    for (auto& row : rows) {
      const RowText text = textOf(row);
      if (text == 0) continue;
      const size_t size = Size(text);
      const RowText moved = fresh.Allocate(size);
      std::memcpy(fresh.At(moved), At(text), size);
      repoint(row, moved);
    }
    *this = std::move(fresh);
  }
  void Clear() { *this = CellArena(); }

 private:
  static constexpr size_t kCompactionFloor = 4096;
  static constexpr size_t kFirstBlock = 256;
  static constexpr size_t kLargestBlock = size_t{1} << 20;
  static constexpr unsigned kOffsetBits = 40;

  char* At(RowText row) const {
    return blocks_[(row >> kOffsetBits) - 1].bytes.get() + (row & ((RowText{1} << kOffsetBits) - 1));
  }
  unsigned Width(RowText row) const { return static_cast<unsigned>(At(row)[0]); }
  size_t Size(RowText row) const {
    if (row == 0) return 0;
    const char* run = At(row);
    const auto width = static_cast<unsigned>(run[0]);
    const size_t count = Get(run + 1, width);
    return 1 + width * (count + 1) + Get(run + 1 + width * count, width);
  }

  static unsigned WidthFor(size_t largest) {
    if (largest <= UINT8_MAX) return 1;
    if (largest <= UINT16_MAX) return 2;
    if (largest <= UINT32_MAX) return 4;
    return 8;
  }
  static void Put(char* at, unsigned width, size_t value) {
    switch (width) {
      case 1: *at = static_cast<char>(value); return;
      case 2: { const auto v = static_cast<uint16_t>(value); std::memcpy(at, &v, 2); return; }
      case 4: { const auto v = static_cast<uint32_t>(value); std::memcpy(at, &v, 4); return; }
      default: { const auto v = static_cast<uint64_t>(value); std::memcpy(at, &v, 8); return; }
    }
  }
  static size_t Get(const char* at, unsigned width) {
    switch (width) {
      case 1: return static_cast<unsigned char>(*at);
      case 2: { uint16_t v; std::memcpy(&v, at, 2); return v; }
      case 4: { uint32_t v; std::memcpy(&v, at, 4); return v; }
      default: { uint64_t v; std::memcpy(&v, at, 8); return static_cast<size_t>(v); }
    }
  }
  RowText Allocate(size_t bytes);
  void AddBlock(size_t capacity);

  struct Block {
    std::unique_ptr<char[]> bytes;
    size_t capacity = 0;
    size_t used = 0;
    size_t garbage = 0;  // of `used`; a freed block keeps its place so later rows' RowTexts hold
  };
  std::vector<Block> blocks_;
  size_t used_ = 0;     // bytes written into all blocks
  size_t garbage_ = 0;  // of which no row uses them any more
};

}  // namespace skein
