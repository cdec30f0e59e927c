// The time stamps of one key against a plain search over every value it was given,
// with enough values, in enough orders, to fill and split many chunks.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "core/import/TimeSet.h"

using namespace skein;

namespace {

bool PlainSearch(const std::vector<Timestamp>& values, Timestamp t) {
  for (Timestamp v : values) {
    if (std::fabs(v - t) < 30.0) return true;
  }
  return false;
}

Timestamp RandomTime(std::mt19937_64& rng, Timestamp around) {
  switch (std::uniform_int_distribution<int>(0, 9)(rng)) {
    case 0: return around + std::uniform_int_distribution<int>(-3, 3)(rng) * 29.999999;
    case 1: return around + std::uniform_int_distribution<int>(-3, 3)(rng) * 30.0;
    case 2: return std::numeric_limits<double>::quiet_NaN();
    case 3: return -std::numeric_limits<double>::infinity();
    case 4: return around + std::uniform_real_distribution<double>(-2000, 2000)(rng);
    default: return around + std::uniform_real_distribution<double>(-60, 60)(rng);
  }
}

}  // namespace

TEST(TimeSet, AnswersAsASearchOverEveryValue) {
  enum Order { kRising, kFalling, kShuffled, kOlderBlockLater };
  for (int order = kRising; order <= kOlderBlockLater; ++order) {
    for (bool loaded : {false, true}) {
      std::mt19937_64 rng(static_cast<uint64_t>(order * 2 + loaded + 1));
      std::vector<Timestamp> input;
      // 100 s apart, so that a probe between two values may be near one of them or none.
      for (int i = 0; i < 1200; ++i) input.push_back(i * 100.0);
      if (order == kFalling) std::reverse(input.begin(), input.end());
      if (order == kShuffled) std::shuffle(input.begin(), input.end(), rng);
      if (order == kOlderBlockLater) std::rotate(input.begin(), input.begin() + 600, input.end());

      TimeSet set;
      std::vector<Timestamp> kept;
      size_t from = 0;
      if (loaded) {  // the first third as when an index is built from stored records
        for (; from < input.size() / 3; ++from) {
          set.AddUnsorted(input[from]);
          kept.push_back(input[from]);
        }
        set.Finish();
      }
      for (size_t i = from; i < input.size(); ++i) {
        const Timestamp probe = RandomTime(rng, input[i]);
        ASSERT_EQ(set.HasWithinWindow(probe), PlainSearch(kept, probe)) << "order " << order << ", value " << i;
        const Timestamp value = i % 50 == 0 ? RandomTime(rng, input[i]) : input[i];
        set.Add(value);
        kept.push_back(value);
      }
      // Beside every value, the edges of its window included: this reaches the seams
      // between chunks and between the chunks and the tail.
      int near = 0;
      for (Timestamp v : input) {
        for (double offset : {-35.0, -30.0, -29.999999, -10.0, 10.0, 29.999999, 30.0, 35.0}) {
          const bool expected = PlainSearch(kept, v + offset);
          near += expected;
          ASSERT_EQ(set.HasWithinWindow(v + offset), expected) << "order " << order << ", probe " << v + offset;
        }
      }
      EXPECT_GT(near, 3000);  // both answers are common
      EXPECT_LT(near, 8000);
    }
  }
}

TEST(TimeSet, EmptyAndNotFiniteValues) {
  TimeSet set;
  EXPECT_FALSE(set.HasWithinWindow(0));
  set.Add(std::numeric_limits<double>::quiet_NaN());
  set.Add(std::numeric_limits<double>::infinity());
  EXPECT_FALSE(set.HasWithinWindow(std::numeric_limits<double>::infinity()));
  set.Add(100);
  EXPECT_TRUE(set.HasWithinWindow(129.9));
  EXPECT_FALSE(set.HasWithinWindow(130));
  EXPECT_FALSE(set.HasWithinWindow(std::numeric_limits<double>::quiet_NaN()));
}
