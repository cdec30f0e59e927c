/*
 * Tests IndexArray, a growable array of non-negative int32 values that reports Wide() once any
 * value above 65535 is pushed. The first test pushes each case's values, then checks the width
 * flag, every element, back(), and, for sorted cases, LowerBound from every start position against
 * std::lower_bound. The second test checks that a refused negative push leaves the array unchanged
 * and that clear() makes it narrow again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "core/model/IndexArray.h"

namespace skein::test {
namespace {

// Values come back as given, whether the array stayed narrow or widened part way, and
// LowerBound answers as std::lower_bound does on the same values.
TEST(IndexArrayTest, ValuesAndSearchesSurviveWidening) {
  const struct {
    const char* title;
    std::vector<int32_t> values;
    bool wide;
  } cases[] = {
      {"empty", {}, false},
      {"all narrow, up to the largest 16-bit value", {0, 1, 1, 300, 65535}, false},
      {"widened by the first value past 16 bits", {2, 4, 65535, 65536, 65536, 70000}, true},
      {"widened at once", {INT32_MAX}, true},
      {"narrow values after a wide one stay exact", {5, 100000, 6, 7}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    IndexArray array;
    for (int32_t v : c.values) array.push_back(v);
    ASSERT_EQ(array.size(), c.values.size());
    EXPECT_EQ(array.Wide(), c.wide);
    for (size_t i = 0; i < c.values.size(); ++i) EXPECT_EQ(array[i], c.values[i]);
    if (!c.values.empty()) {
      EXPECT_EQ(array.back(), c.values.back());
    }
    const std::vector<int32_t>& sorted = c.values;
    // std::lower_bound gives a meaningful reference only on sorted input, so the unsorted case
    // skips the search checks.
    if (!std::is_sorted(sorted.begin(), sorted.end())) continue;
    // Probes are int64, so 1 << 40 lies past every stored value and must land at size(). For {2,
    // 4, 65535, 65536, 65536, 70000} from 0, probe 65536 gives 3.
    for (int64_t probe : {-1LL, 0LL, 1LL, 5LL, 65535LL, 65536LL, 70000LL, 1LL << 40}) {
      for (size_t first = 0; first <= sorted.size(); ++first) {
        const size_t expected = static_cast<size_t>(
            std::lower_bound(sorted.begin() + static_cast<std::ptrdiff_t>(first), sorted.end(), probe,
                             [](int32_t v, int64_t p) { return v < p; }) -
            sorted.begin());
        EXPECT_EQ(array.LowerBound(first, sorted.size(), probe), expected) << probe << " from " << first;
      }
    }
  }
}

TEST(IndexArrayTest, NegativeValuesAreRefusedAndClearNarrowsAgain) {
  IndexArray array;
  array.push_back(3);
  // The refused value must leave the array as it was, which the size check that follows confirms.
  EXPECT_THROW(array.push_back(-1), std::invalid_argument);
  EXPECT_EQ(array.size(), 1u);
  array.push_back(1 << 20);
  EXPECT_TRUE(array.Wide());
  array.clear();
  EXPECT_TRUE(array.empty());
  EXPECT_FALSE(array.Wide());
  array.push_back(9);
  EXPECT_FALSE(array.Wide());
  EXPECT_EQ(array[0], 9);
}

}  // namespace
}  // namespace skein::test
