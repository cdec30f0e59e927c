#pragma once
// The waterfall's view scale and its one mapping between values and pixels: time runs
// down one row per S seconds from T0, frequency runs right one column per P Hz from F0.
// The paint places labels with it, and the pointer read-out takes the same margins off.

#include <cstdint>
#include <optional>
#include <string_view>

namespace skein {

struct WaterfallScale {
  int64_t secondsPerRow = 1;  // S
  int64_t hzPerColumn = 100;  // P
  // False when T0 lies beyond the 64-bit range (no entries: the earliest time is 9.9e31);
  // then there are no time rows, and T0 and T1 are 0.
  bool hasTime = false;
  int64_t t0 = 0;   // time of row 0, seconds
  int64_t t1 = 0;   // time of the last row, seconds
  double f0 = 0;    // frequency of column 0, Hz, a whole multiple of P
  double left = 0;  // L: F0 in kHz

  // Plot column of a frequency in kHz, computed in the one form the labels were always
  // placed by; a value beyond the 64-bit range saturates, NaN gives column 0.
  int64_t Column(double kHz) const;
  // Plot row of a time in seconds.
  int64_t Row(double seconds) const;
};

// The scale from the two menus' texts, the earliest entry time, the two bar values and
// the canvas height. None when a menu gives no positive step (no selection): there is
// nothing to divide by.
std::optional<WaterfallScale> ComputeWaterfallScale(std::string_view secondsPerLineText,
                                                    std::string_view kHzPerPixelText, double minTimestamp,
                                                    int64_t verticalValue, int64_t horizontalValue, double height);

// Plot and canvas points differ by the margins (170 and 30 in the window).
struct WaterfallMargins {
  int64_t x = 0;
  int64_t y = 0;
  double CanvasX(double plotX) const { return plotX + static_cast<double>(x); }
  double CanvasY(double plotY) const { return plotY + static_cast<double>(y); }
  int64_t PlotX(int64_t canvasX) const { return canvasX - x; }
  int64_t PlotY(int64_t canvasY) const { return canvasY - y; }
};

}  // namespace skein
