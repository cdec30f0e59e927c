/*
 * Checks that a NeighborList, fed values inside and outside 0..65535 in varying orders, reads back
 * exactly what went in. Every case goes through comparison, size, conversion, iteration, indexing,
 * search, copy, assignment, move and clear. A separate test checks that equality goes by values
 * alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "model/NeighborList.h"

namespace skein::test {
namespace {

struct ListCase {
  const char* title;
  std::vector<int32_t> first;   // appended at once
  // first goes in through a single append, and pushed follows through push_back one value at a
  // time.
  std::vector<int32_t> pushed;  // then one by one
};

// The titles name the storage width each case is meant to reach.
const ListCase kListCases[] = {
    {"nothing", {}, {}},
    {"16-bit indexes only", {0, 7, 65535}, {3, 65534}},
    {"an index past 16 bits widens what came before", {1, 2}, {65536, 4}},
    {"a negative index widens", {5}, {-1, 6}},
    {"wide from the start, narrow ones after", {70000, INT32_MAX, 0}, {1, 2}},
    {"many pushed, growing past the first room", {}, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 100000, 11, 12}},
};

// Whatever the width, the list reads back what went in, in order, through every way in.
TEST(NeighborListTest, ReadsBackWhatWasAddedInOrder) {
  for (const auto& c : kListCases) {
    SCOPED_TRACE(c.title);
    NeighborList list;
    list.append(c.first);
    for (int32_t v : c.pushed) list.push_back(v);
    std::vector<int32_t> expected = c.first;
    expected.insert(expected.end(), c.pushed.begin(), c.pushed.end());
    EXPECT_EQ(list, expected);
    EXPECT_EQ(list.size(), expected.size());
    EXPECT_EQ(std::vector<int32_t>(list), expected);
    std::vector<int64_t> walked;
    // Iterated values are taken as int64_t and must match the expected int32_t values widened.
    for (int64_t v : list) walked.push_back(v);
    EXPECT_EQ(walked, std::vector<int64_t>(expected.begin(), expected.end()));
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(list[i], expected[i]);
    if (!expected.empty()) {
      // find from begin must land where the first occurrence of the last value sits in the
      // expected vector.
      EXPECT_EQ(std::find(list.begin(), list.end(), expected.back()) - list.begin(),
                std::find(expected.begin(), expected.end(), expected.back()) - expected.begin());
    }

    NeighborList copy = list;
    // Assigning over a list that already holds 42 must replace its contents, not add to them.
    NeighborList assigned{42};
    assigned = list;
    NeighborList moved = std::move(copy);
    EXPECT_EQ(moved, list);
    EXPECT_EQ(assigned, list);
    // Both the moved-to list and the untouched copy are checked, so a move must leave its source
    // empty.
    EXPECT_TRUE(copy.empty());  // a moved-from list is empty
    moved.push_back(3);
    EXPECT_EQ(moved.size(), list.size() + 1);
    EXPECT_EQ(assigned, list);  // copies do not share their values

    // A cleared list must be usable again from its empty state.
    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.begin(), list.end());
    list.push_back(12);
    EXPECT_EQ(list, (std::vector<int32_t>{12}));
  }
}

TEST(NeighborListTest, ListsCompareByTheirValuesWhateverTheirWidth) {
  NeighborList narrow{1, 2, 3};
  NeighborList wide{1, 2, 3, 70000};
  EXPECT_NE(narrow, wide);
  wide.clear();
  // A list that held 70000 compares equal to one built only from small values once its contents
  // match.
  for (int32_t v : {1, 2, 3}) wide.push_back(v);
  EXPECT_EQ(narrow, wide);
  EXPECT_NE(narrow, (std::vector<int32_t>{1, 2}));
  EXPECT_NE(narrow, (std::vector<int32_t>{1, 2, 4}));
}

}  // namespace
}  // namespace skein::test
