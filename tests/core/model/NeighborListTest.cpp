#include <gtest/gtest.h>

#include <algorithm>
#include <barrier>
#include <functional>
#include <random>
#include <thread>
#include <tuple>
#include <vector>

#include "core/model/NeighborList.h"
#include "core/model/NeighborSource.h"
#include "core/model/SparseCounts.h"

namespace skein::test {
namespace {

struct ListCase {
  const char* title;
  std::vector<int32_t> first;   // appended at once
  std::vector<int32_t> pushed;  // then one by one
};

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
    for (int64_t v : list) walked.push_back(v);
    EXPECT_EQ(walked, std::vector<int64_t>(expected.begin(), expected.end()));
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(list[i], expected[i]);
    if (!expected.empty()) {
      EXPECT_EQ(std::find(list.begin(), list.end(), expected.back()) - list.begin(),
                std::find(expected.begin(), expected.end(), expected.back()) - expected.begin());
    }

    NeighborList copy = list;
    NeighborList assigned{42};
    assigned = list;
    NeighborList moved = std::move(copy);
    EXPECT_EQ(moved, list);
    EXPECT_EQ(assigned, list);
    EXPECT_TRUE(copy.empty());  // a moved-from list is empty
    moved.push_back(3);
    EXPECT_EQ(moved.size(), list.size() + 1);
    EXPECT_EQ(assigned, list);  // copies do not share their values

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
  for (int32_t v : {1, 2, 3}) wide.push_back(v);
  EXPECT_EQ(narrow, wide);
  EXPECT_NE(narrow, (std::vector<int32_t>{1, 2}));
  EXPECT_NE(narrow, (std::vector<int32_t>{1, 2, 4}));
}

// Lists that wait for their first read, on the cells (to, from) of a count.
using Cell = std::pair<int32_t, int32_t>;

SparseToFromCounts Counts(const std::vector<Cell>& cells) {
  SparseToFromCounts counts;
  for (const auto& [to, from] : cells) counts.push_back({to, from, 1});
  return counts;
}

// The lists as a scan of the matrix row by row leaves them: at each cell (k, l) with k != l,
// l is appended to k's list and k to l's, each unless already there.
std::vector<std::vector<int32_t>> ScannedLists(const std::vector<Cell>& cells, size_t members) {
  std::vector<std::vector<int32_t>> lists(members);
  auto addOnce = [](std::vector<int32_t>& list, int32_t v) {
    if (std::find(list.begin(), list.end(), v) == list.end()) list.push_back(v);
  };
  for (const auto& [k, l] : cells) {
    if (k == l) continue;
    addOnce(lists[static_cast<size_t>(k)], l);
    addOnce(lists[static_cast<size_t>(l)], k);
  }
  return lists;
}

// Distinct cells in (to, from) order, each present with the given chance in 1000.
std::vector<Cell> RandomCells(uint64_t seed, int32_t members, int perMille) {
  std::mt19937_64 random(seed);
  std::vector<Cell> cells;
  for (int32_t t = 0; t < members; ++t)
    for (int32_t f = 0; f < members; ++f)
      if (static_cast<int>(random() % 1000) < perMille) cells.emplace_back(t, f);
  return cells;
}

struct SourceCase {
  const char* title;
  size_t members;
  std::vector<Cell> cells;
};

const std::vector<SourceCase>& SourceCases() {
  static const std::vector<SourceCase> cases = {
      {"no cells", 4, {}},
      {"only the diagonal", 3, {{0, 0}, {1, 1}, {2, 2}}},
      {"one way and both ways", 4, {{0, 3}, {1, 2}, {2, 1}}},
      {"a row listing members below and above it", 6, {{0, 4}, {2, 4}, {4, 1}, {4, 2}, {4, 4}, {4, 5}, {5, 4}}},
      {"incoming from above that is outgoing too", 5, {{1, 3}, {3, 0}, {3, 1}, {4, 1}}},
      {"empty rows between and members with no cell", 9, {{1, 7}, {7, 1}, {7, 8}}},
      {"indexes past 16 bits", 70002, {{0, 70001}, {3, 65536}, {65535, 0}, {70001, 3}}},
      {"random, dense", 40, RandomCells(1, 40, 300)},
      {"random, sparse", 300, RandomCells(2, 300, 8)},
  };
  return cases;
}

// Every member's pending list reads what the scan gives, however it is read, and a member
// past the source's members reads an empty list.
TEST(PendingNeighborListTest, ListsReadAsTheScanOfTheCellsGives) {
  for (const auto& c : SourceCases()) {
    SCOPED_TRACE(c.title);
    const auto expected = ScannedLists(c.cells, c.members);
    const NeighborSourceRef source = NeighborSource::Make(Counts(c.cells), c.members);
    for (size_t m = 0; m < c.members; ++m) {
      const NeighborList list = NeighborList::Pending(source, static_cast<uint32_t>(m));
      ASSERT_TRUE(list.IsPending());
      ASSERT_EQ(list, expected[m]) << "member " << m;
      ASSERT_EQ(list.size(), expected[m].size());
      for (size_t i = 0; i < expected[m].size(); ++i) ASSERT_EQ(list[i], expected[m][i]);
      ASSERT_EQ(std::vector<int32_t>(list), expected[m]);
    }
    EXPECT_TRUE(NeighborList::Pending(source, static_cast<uint32_t>(c.members)).empty());
    EXPECT_FALSE(NeighborList::Pending(NeighborSourceRef(), 0).IsPending());
  }
}

// The source keeps the cells of its count: changing or dropping the counts it was made from
// (as a recount or the network's end does) leaves what its lists read, read before or not.
TEST(PendingNeighborListTest, TheSourceOutlivesChangesToTheCountsItWasMadeFrom) {
  const std::vector<Cell> before = {{0, 2}, {1, 0}, {2, 3}};
  const std::vector<Cell> after = {{0, 1}, {3, 3}};
  const auto expected = ScannedLists(before, 4);
  for (bool readFirst : {false, true}) {
    SCOPED_TRACE(readFirst ? "read before the change" : "not read before the change");
    auto counts = std::make_unique<SparseToFromCounts>(Counts(before));
    std::vector<NeighborList> lists;
    {
      const NeighborSourceRef source = NeighborSource::Make(*counts, 4);
      for (uint32_t m = 0; m < 4; ++m) lists.push_back(NeighborList::Pending(source, m));
    }
    if (readFirst) {
      EXPECT_EQ(lists[2], expected[2]);
    }
    const SparseToFromCounts copy = *counts;
    counts->clear();
    for (const auto& [to, from] : after) counts->push_back({to, from, 1});
    EXPECT_EQ(copy.size(), before.size());  // a copy keeps its cells when the original changes
    counts.reset();
    for (size_t m = 0; m < 4; ++m) EXPECT_EQ(lists[m], expected[m]) << "member " << m;
  }
}

// Any write makes the list hold its own values, as if it had held the source's list all
// along; copies made before the write still read the source.
TEST(PendingNeighborListTest, AWriteEndsPendingAndCopiesShareTheSource) {
  const std::vector<Cell> cells = {{0, 1}, {0, 2}, {2, 0}, {3, 0}};
  const NeighborSourceRef source = NeighborSource::Make(Counts(cells), 5);
  const std::vector<int32_t> listOf0 = {1, 2, 3};
  struct WriteCase {
    const char* title;
    std::function<void(NeighborList&)> write;
    std::vector<int32_t> expected;
  };
  const WriteCase writes[] = {
      {"clear", [](NeighborList& l) { l.clear(); }, {}},
      {"push_back", [](NeighborList& l) { l.push_back(7); }, {1, 2, 3, 7}},
      {"push_back past 16 bits", [](NeighborList& l) { l.push_back(70000); }, {1, 2, 3, 70000}},
      {"append", [](NeighborList& l) { l.append(std::vector<int32_t>{4, 0}); }, {1, 2, 3, 4, 0}},
      {"assign a list", [](NeighborList& l) { l = NeighborList{9}; }, {9}},
      {"assign another member's pending list",
       [&](NeighborList& l) { l = NeighborList::Pending(source, 2); }, {0}},
      {"clear then push_back", [](NeighborList& l) { l.clear(); l.push_back(4); }, {4}},
  };
  for (const auto& w : writes) {
    for (bool readFirst : {false, true}) {
      SCOPED_TRACE(std::string(w.title) + (readFirst ? ", read first" : ""));
      NeighborList list = NeighborList::Pending(source, 0);
      const NeighborList copy = list;
      EXPECT_TRUE(copy.IsPending());
      if (readFirst) {
        EXPECT_EQ(list, listOf0);
      }
      w.write(list);
      EXPECT_EQ(list, w.expected);
      EXPECT_EQ(list.IsPending(), std::string(w.title) == "assign another member's pending list");
      EXPECT_EQ(copy, listOf0);
      EXPECT_EQ(NeighborList::Pending(source, 0), listOf0);
      list.push_back(5);  // a list that holds its own values grows as any other
      std::vector<int32_t> grown = w.expected;
      grown.push_back(5);
      EXPECT_EQ(list, grown);
    }
  }
  NeighborList moved = NeighborList::Pending(source, 0);
  NeighborList taken = std::move(moved);
  EXPECT_TRUE(taken.IsPending());
  EXPECT_EQ(taken, listOf0);
  EXPECT_FALSE(moved.IsPending());  // a moved-from list is empty
  EXPECT_TRUE(moved.empty());
  NeighborList empty = NeighborList::Pending(source, 4);  // a member with no neighbour
  empty.push_back(1);
  EXPECT_EQ(empty, (std::vector<int32_t>{1}));
}

// A list of each kind (nothing, 16-bit, 32-bit, pending) copied, moved and assigned over a list
// of each kind: each ends with exactly the values it was given, the one it replaced lets go of
// what it held, and the source lives while a pending list holds it.
TEST(PendingNeighborListTest, EveryKindTakesTheValuesOfEveryOther) {
  const std::vector<std::vector<int32_t>> values = {{}, {3, 1}, {70000, 2}, {1, 2}};
  for (size_t from = 0; from < values.size(); ++from) {
    for (size_t onto = 0; onto < values.size(); ++onto) {
      SCOPED_TRACE(std::to_string(from) + " onto " + std::to_string(onto));
      auto make = [&](size_t kind) {
        if (kind + 1 < values.size()) {
          NeighborList list;
          list.append(values[kind]);
          return list;
        }
        return NeighborList::Pending(NeighborSource::Make(Counts({{0, 1}, {0, 2}}), 3), 0);
      };
      NeighborList source = make(from);
      NeighborList copied = make(onto);
      copied = source;
      EXPECT_EQ(copied, values[from]);
      EXPECT_EQ(copied.IsPending(), from == 3);
      NeighborList moved = make(onto);
      moved = std::move(source);
      EXPECT_EQ(moved, values[from]);
      EXPECT_TRUE(source.empty());
      moved = std::move(moved);  // onto itself: unchanged
      EXPECT_EQ(moved, values[from]);
      NeighborList constructed(std::move(moved));
      EXPECT_EQ(constructed, values[from]);
      EXPECT_EQ(copied, values[from]);
    }
  }
}

// Several threads start reading the lists of one unread source at the same moment (as the
// diagram's layout workers do); each reads every list whole.
TEST(PendingNeighborListTest, SeveralThreadsReadOneSourceAtOnce) {
  constexpr size_t kMembers = 700;
  const auto cells = RandomCells(3, static_cast<int32_t>(kMembers), 20);
  const auto expected = ScannedLists(cells, kMembers);
  constexpr int kThreads = 6;
  for (int round = 0; round < 3; ++round) {
    std::vector<NeighborList> lists;
    const NeighborSourceRef source = NeighborSource::Make(Counts(cells), kMembers);
    for (uint32_t m = 0; m < kMembers; ++m) lists.push_back(NeighborList::Pending(source, m));
    std::vector<std::vector<std::vector<int32_t>>> read(kThreads);
    std::barrier start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        start.arrive_and_wait();
        // Each thread starts at its own member, so the first reads differ.
        for (size_t i = 0; i < kMembers; ++i) {
          const size_t m = (i + static_cast<size_t>(t) * 97) % kMembers;
          read[static_cast<size_t>(t)].emplace_back(lists[m].begin(), lists[m].end());
        }
      });
    }
    for (auto& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) {
      for (size_t i = 0; i < kMembers; ++i) {
        const size_t m = (i + static_cast<size_t>(t) * 97) % kMembers;
        ASSERT_EQ(read[static_cast<size_t>(t)][i], expected[m]) << "thread " << t << ", member " << m;
      }
    }
  }
}

}  // namespace
}  // namespace skein::test
