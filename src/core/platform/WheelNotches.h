#pragma once
// A wheel's turns in whole notches. A plain wheel reports one notch (120 eighths of a
// degree) per event; a fine-grained wheel or a touchpad reports a fraction of one per
// event. The angles are summed per axis and given out as whole notches, and the rest
// waits for the next event, so eight events of 15 move as far as one of 120. A turn the
// other way drops the rest first, so that reversing answers at once.

#include <cstdint>

namespace skein {

class WheelNotches {
 public:
  static constexpr int64_t kAnglePerNotch = 120;

  struct Notches {
    int64_t x = 0;
    int64_t y = 0;
    bool operator==(const Notches&) const = default;
  };

  // The whole notches that this event's angles complete, signed as the angles.
  Notches Add(int32_t angleX, int32_t angleY);

 private:
  int64_t restX_ = 0;
  int64_t restY_ = 0;
};

}  // namespace skein
