/*
 * Checks ServerTimeAfter on 32-bit server times, where the later time is decided by the wrapped
 * difference rather than by plain comparison.
 */
#include "core/platform/ServerTime.h"

#include <gtest/gtest.h>

using namespace skein;

namespace {

// Whether the first time comes after the second, across the wrap of the 32-bit count too.
TEST(ServerTimeTest, TellsTheLaterOfTwoTimesAcrossTheWrap) {
  const struct {
    const char* times;
    // From 0xfffffffd to 3 the wrapped difference is 6, so 3 counts as after; a difference of
    // exactly 0x80000000 counts as not after.
    ServerTime a;
    ServerTime b;
    bool after;
  } cases[] = {
      {"a millisecond later", 1001, 1000, true},
      {"a millisecond earlier", 1000, 1001, false},
      {"the same time", 5000, 5000, false},
      {"just after the count wrapped", 3, 0xfffffffdu, true},
      {"just before the count wrapped", 0xfffffffdu, 3, false},
      {"almost half the range later", 0x7fffffffu, 0, true},
      {"half the range apart, taken as earlier", 0x80000000u, 0, false},
      {"an hour later, from high in the range", 0xfffffff0u + 3600000u, 0xfffffff0u, true},
  };
  // In the last case 0xfffffff0u + 3600000u wraps to 3599984, which must still be after
  // 0xfffffff0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.times);
    EXPECT_EQ(ServerTimeAfter(c.a, c.b), c.after);
  }
}

}  // namespace
