#include "core/platform/WheelNotches.h"

namespace skein {

namespace {

int64_t Take(int64_t& rest, int32_t angle) {
  if ((rest < 0 && angle > 0) || (rest > 0 && angle < 0)) rest = 0;
  rest += angle;
  // Division truncates toward zero: the rest keeps the sign of the turn.
  const int64_t notches = rest / WheelNotches::kAnglePerNotch;
  rest -= notches * WheelNotches::kAnglePerNotch;
  return notches;
}

}  // namespace

WheelNotches::Notches WheelNotches::Add(int32_t angleX, int32_t angleY) {
  Notches n;
  n.x = Take(restX_, angleX);
  n.y = Take(restY_, angleY);
  return n;
}

}  // namespace skein
