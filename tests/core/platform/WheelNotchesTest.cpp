/*
 * Checks that WheelNotches turns raw wheel angles into whole notches, 120 units to a notch, and
 * keeps the leftover separately for each axis. Each case feeds its events to a fresh WheelNotches
 * and compares every returned pair. A leftover adds to later events of the same sign, is dropped
 * when an event turns the other way, and is kept through a zero event.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/platform/WheelNotches.h"

using namespace skein;

namespace {

using Notches = WheelNotches::Notches;

struct Angle {
  int32_t x, y;
};

struct Case {
  std::string name;
  std::vector<Angle> events;
  std::vector<Notches> notches;  // given out by each event in turn
};

TEST(WheelNotches, WholeNotchesPerEventAndTheRestWaitsPerAxis) {
  // In the widest case, INT_MAX gives 17895697 notches with 7 left over, and INT_MIN gives
  // -17895697 with -8 left over. So 113 and -112 each complete exactly one more notch.
  const std::vector<Case> cases = {
      {"one notch of a plain wheel", {{0, 120}}, {{0, 1}}},
      {"eighths of a notch add up to one",
       {{0, 15}, {0, 15}, {0, 15}, {0, 15}, {0, 15}, {0, 15}, {0, 15}, {0, 15}},
       {{}, {}, {}, {}, {}, {}, {}, {0, 1}}},
      {"the other way",
       {{0, -15}, {0, -15}, {0, -15}, {0, -15}, {0, -15}, {0, -15}, {0, -15}, {0, -15}},
       {{}, {}, {}, {}, {}, {}, {}, {0, -1}}},
      {"several notches at once, and the rest carried", {{360, 0}, {200, 0}, {40, 0}}, {{3, 0}, {1, 0}, {1, 0}}},
      {"the axes keep their own rest", {{60, 90}, {60, 0}, {0, 30}}, {{0, 0}, {1, 0}, {0, 1}}},
      {"a reversal drops the rest", {{0, 90}, {0, -30}, {0, -90}, {0, 119}}, {{}, {}, {0, -1}, {}}},
      {"no angle keeps the rest", {{0, 90}, {0, 0}, {0, 30}}, {{}, {}, {0, 1}}},
      {"the widest angles", {{INT_MAX, INT_MIN}, {113, -112}}, {{17895697, -17895697}, {1, -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.events.size(), c.notches.size());
    WheelNotches wheel;
    for (size_t i = 0; i < c.events.size(); ++i) {
      const Notches n = wheel.Add(c.events[i].x, c.events[i].y);
      EXPECT_EQ(n.x, c.notches[i].x) << "event " << i;
      EXPECT_EQ(n.y, c.notches[i].y) << "event " << i;
    }
  }
}

}  // namespace
