#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/platform/CellArena.h"

using namespace skein;

namespace {

std::vector<std::string> RowCells(size_t row, bool rewritten) {
  return {std::to_string(7000 + row % 300) + ".0", "CALL" + std::to_string(row),
          rewritten ? "Network " + std::to_string(row % 97) + " of the band" : ""};
}

// Every row of a big list gets a new text of another length (a column filled once the rows
// are there), in a few orders. Each blocks' bytes go back as soon as no row uses them, so
// the arena ends near its live bytes without a compaction, and no row reads a neighbour's text.
TEST(CellArenaTest, RewritingEveryRowHoldsLittleMoreThanTheLiveBytes) {
  constexpr size_t kRows = 100000;
  constexpr size_t kLargestBlock = size_t{1} << 20;
  const std::vector<std::string> orders = {"forward", "backward", "even rows, then odd rows"};
  for (const std::string& order : orders) {
    SCOPED_TRACE(order);
    CellArena arena;
    std::vector<CellArena::RowText> rows;
    for (size_t r = 0; r < kRows; ++r) rows.push_back(arena.Add(RowCells(r, false)));
    std::vector<size_t> sequence;
    if (order == "forward") {
      for (size_t r = 0; r < kRows; ++r) sequence.push_back(r);
    } else if (order == "backward") {
      for (size_t r = kRows; r-- > 0;) sequence.push_back(r);
    } else {
      for (size_t r = 0; r < kRows; r += 2) sequence.push_back(r);
      for (size_t r = 1; r < kRows; r += 2) sequence.push_back(r);
    }
    for (size_t r : sequence) {
      const CellArena::RowText old = rows[r];
      rows[r] = arena.Add(RowCells(r, true));
      arena.Release(old);
    }
    for (size_t r = 0; r < kRows; ++r) {
      const std::vector<std::string> want = RowCells(r, true);
      ASSERT_EQ(arena.CellCount(rows[r]), want.size()) << r;
      for (size_t c = 0; c < want.size(); ++c) ASSERT_EQ(arena.Cell(rows[r], c), want[c]) << r << ", " << c;
    }
    EXPECT_LE(arena.HeldBytes(), arena.LiveBytes() + 2 * kLargestBlock);
    EXPECT_FALSE(arena.WantsCompaction());
  }
}

// Freed blocks keep their places: rows written after them, a copy of the arena and a
// compaction still find every text.
TEST(CellArenaTest, RowsAroundAFreedBlockStayReadableThroughCopyAndCompaction) {
  CellArena arena;
  std::vector<CellArena::RowText> rows;
  std::vector<std::string> texts;
  for (size_t r = 0; r < 60000; ++r) {
    texts.push_back("row " + std::to_string(r));
    rows.push_back(arena.Add(std::vector<std::string>{texts.back()}));
  }
  const size_t heldBefore = arena.HeldBytes();
  for (size_t r = 0; r < 30000; ++r) arena.Release(rows[r]);  // the first blocks empty
  EXPECT_LT(arena.HeldBytes(), heldBefore);
  rows.erase(rows.begin(), rows.begin() + 30000);
  texts.erase(texts.begin(), texts.begin() + 30000);
  texts.push_back("written after");
  rows.push_back(arena.Add(std::vector<std::string>{texts.back()}));

  const auto expectAll = [&](const CellArena& a) {
    for (size_t i = 0; i < rows.size(); ++i) ASSERT_EQ(a.Cell(rows[i], 0), texts[i]) << i;
  };
  expectAll(arena);
  const CellArena copy(arena);
  expectAll(copy);
  arena.Compact(
      rows, [](CellArena::RowText t) { return t; }, [](CellArena::RowText& t, CellArena::RowText moved) { t = moved; });
  expectAll(arena);
  EXPECT_EQ(arena.HeldBytes(), arena.LiveBytes());
}

}  // namespace
