/*
 * Tests SparseToFromCounts, a list of (to, from, count) cells that must be appended in
 * row-then-column order. The cases are walked back, looked up through Find and CountAt, copied and
 * cleared. Out-of-order or negative cells must throw std::invalid_argument and leave the list
 * untouched. Copies share cells but never see each other's changes. Walk turns the container into
 * plain tuples so whole lists compare in one EXPECT_EQ.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "core/model/SparseCounts.h"

namespace skein::test {
namespace {

using Cell = std::tuple<int32_t, int32_t, uint32_t>;

// Reads the cells through the container's own iteration, so each comparison also checks the order
// begin to end yields.
std::vector<Cell> Walk(const SparseToFromCounts& counts) {
  std::vector<Cell> cells;
  for (const auto& e : counts) cells.emplace_back(e.to, e.from, e.count);
  return cells;
}

struct CellsCase {
  const char* title;
  std::vector<Cell> cells;
};

// Each list is already sorted by row, then by column, as push_back requires; the titles name the
// storage edge each one probes.
const CellsCase kCellsCases[] = {
    {"none", {}},
    {"one cell in row 0", {{0, 0, 1}}},
    {"empty rows before, between and none after", {{2, 5, 1}, {2, 9, 2}, {5, 0, 3}, {9, 1, 1}}},
    {"counts that do not fit a byte are kept whole",
     {{0, 1, 254}, {0, 2, 255}, {0, 3, 256}, {1, 0, UINT32_MAX}, {3, 3, 70000}, {3, 4, 1}}},
    {"a count of zero is held as given", {{1, 1, 0}, {1, 2, 4}}},
    {"columns past 16 bits after narrow ones",
     {{0, 3, 1}, {0, 65535, 2}, {0, 65536, 1}, {1, 7, 1}, {1, 65537, 300}, {2, INT32_MAX, 9}}},
};

// Every cell comes back in order, with its row and whole count, and Find names its index;
// the cells around it hold nothing.
TEST(SparseCountsTest, CellsComeBackInOrderAndAreFoundByPosition) {
  for (const auto& c : kCellsCases) {
    SCOPED_TRACE(c.title);
    SparseToFromCounts counts;
    for (const auto& [to, from, count] : c.cells) counts.push_back({to, from, count});
    EXPECT_EQ(counts.size(), c.cells.size());
    EXPECT_EQ(Walk(counts), c.cells);
    for (size_t i = 0; i < c.cells.size(); ++i) {
      EXPECT_EQ(counts.CountAt(i), std::get<2>(c.cells[i]));
      EXPECT_EQ(counts.Find(std::get<0>(c.cells[i]), std::get<1>(c.cells[i])), i);
    }
    // Scans a 12 by 12 grid: a position expects an index only if some case cell sits there, and
    // kNone everywhere else.
    for (int32_t to = 0; to < 12; ++to) {
      for (int32_t from = 0; from < 12; ++from) {
        size_t expected = SparseToFromCounts::kNone;
        for (size_t i = 0; i < c.cells.size(); ++i)
          if (std::get<0>(c.cells[i]) == to && std::get<1>(c.cells[i]) == from) expected = i;
        EXPECT_EQ(counts.Find(to, from), expected) << to << " " << from;
      }
    }
    // Positions below zero or far past 32 bits must miss too.
    for (const auto& [to, from] : std::vector<std::pair<int64_t, int64_t>>{{-1, 0}, {0, -1}, {1LL << 40, 0}, {0, 1LL << 40}})
      EXPECT_EQ(counts.Find(to, from), SparseToFromCounts::kNone) << to << " " << from;
    const SparseToFromCounts copy = counts;
    EXPECT_EQ(Walk(copy), c.cells);
    counts.clear();
    EXPECT_TRUE(counts.empty());
    EXPECT_EQ(counts.begin(), counts.end());
  }
}

// A cell out of order or at a negative position is refused, and the cells stay as they were.
TEST(SparseCountsTest, CellsOutOfOrderAreRefused) {
  // Against the fixed cells (0,2) and (1,4): (1,4) repeats the last cell, (1,3) and (0,9) sort
  // before it, and the last two are negative.
  const Cell refused[] = {{1, 4, 1}, {1, 3, 1}, {0, 9, 1}, {-1, 0, 1}, {2, -1, 1}};
  for (const auto& [to, from, count] : refused) {
    SparseToFromCounts counts{{0, 2, 1}, {1, 4, 300}};
    EXPECT_THROW(counts.push_back({to, from, count}), std::invalid_argument) << to << " " << from;
    EXPECT_EQ(Walk(counts), (std::vector<Cell>{{0, 2, 1}, {1, 4, 300}}));
    // After a refusal the list still accepts the next in-order cell, which lands at index 2.
    counts.push_back({1, 5, 1});
    EXPECT_EQ(counts.Find(1, 5), 2u);
  }
}

// Copies share their cells, but a change to one never shows in another, whichever changes;
// an exact copy reads the same.
TEST(SparseCountsTest, ACopyNeverSeesAChangeOfAnother) {
  const std::vector<Cell> cells = {{0, 2, 1}, {1, 4, 300}};
  const std::function<void(SparseToFromCounts&)> changes[] = {
      [](SparseToFromCounts& c) { c.push_back({3, 1, 2}); },
      [](SparseToFromCounts& c) { c.clear(); },
      [](SparseToFromCounts& c) { c = SparseToFromCounts{{5, 5, 5}}; },
  };
  for (const auto& change : changes) {
    SparseToFromCounts original{{0, 2, 1}, {1, 4, 300}};
    SparseToFromCounts copy = original;
    // ExactCopy is taken before any change and must keep the two original cells after both the
    // original and the plain copy have changed.
    const SparseToFromCounts exact = original.ExactCopy();
    change(original);
    EXPECT_EQ(Walk(copy), cells);
    EXPECT_EQ(Walk(exact), cells);
    const auto changed = Walk(original);
    // Changing the copy the same way must make it read like the changed original, while the
    // original is left as it was.
    change(copy);
    EXPECT_EQ(Walk(copy), changed);
    EXPECT_EQ(Walk(original), changed);
    EXPECT_EQ(Walk(exact), cells);
    EXPECT_EQ(exact.Find(1, 4), 1u);
  }
  EXPECT_TRUE(SparseToFromCounts().ExactCopy().empty());
}

}  // namespace
}  // namespace skein::test
