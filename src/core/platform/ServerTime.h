#pragma once
// A display server's time: milliseconds in 32 bits, which wrap about every 49.7 days. Of
// two times, the later is the one reached by counting on from the other by less than half
// the range; the events that the program compares are never that far apart.

#include <cstdint>

namespace skein {

using ServerTime = uint32_t;

// Whether `a` comes after `b` (never for equal times).
constexpr bool ServerTimeAfter(ServerTime a, ServerTime b) {
  const ServerTime ahead = a - b;
  return ahead != 0 && ahead < 0x80000000u;
}

}  // namespace skein
