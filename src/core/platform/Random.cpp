/*
 * Draws unbiased whole numbers from the 64-bit Mersenne Twister by rejection, and gives a seed
 * taken from the system clock.
 */
#include "core/platform/Random.h"

#include <chrono>

namespace skein {

int64_t RandomSource::InRange(int64_t lo, int64_t hi) {
  if (hi <= lo) return lo;
  const uint64_t span = static_cast<uint64_t>(hi) - static_cast<uint64_t>(lo);
  // Here the span covers every int64_t, so any raw draw is in range; adding 1 would wrap range to
  // 0.
  if (span == UINT64_MAX) return static_cast<int64_t>(engine_());
  const uint64_t range = span + 1;
  // Reject the top sliver so that every value is equally likely.
  const uint64_t limit = UINT64_MAX - (UINT64_MAX % range);
  uint64_t draw;
  do {
    draw = engine_();
  } while (draw >= limit);
  return static_cast<int64_t>(static_cast<uint64_t>(lo) + draw % range);
}

uint64_t ClockSeed() {
  return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace skein
