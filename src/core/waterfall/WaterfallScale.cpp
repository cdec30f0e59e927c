/*
 * Builds the waterfall's scale from the two menu texts, the earliest entry time and the bar
 * values, and maps kHz and seconds to plot columns and rows with it. T0 is snapped down to a whole
 * multiple of S and F0 to a whole multiple of P, so Column and Row count from those origins.
 */
#include "core/waterfall/WaterfallScale.h"

#include <cmath>

#include "core/platform/Text.h"

namespace skein {

namespace {
// Times beyond this are no row of any picture: T0 + H x S must stay a 64-bit integer.
constexpr double kTimeLimit = 4.0e18;
}  // namespace

int64_t WaterfallScale::Column(double kHz) const {
  const double perKHz = 1000.0 / static_cast<double>(hzPerColumn);
  // With P = 100 Hz, perKHz is 10, so 7102.5 kHz at L = 7100 gives 71025 - 71000 = column 25.
  return SaturatingToInt64(kHz * perKHz - perKHz * left);
}

int64_t WaterfallScale::Row(double seconds) const {
  // With S = 15 and T0 = 900, a time of 960 gives row 4; times before T0 give negative rows.
  return SaturatingToInt64((seconds - static_cast<double>(t0)) / static_cast<double>(secondsPerRow));
}

std::optional<WaterfallScale> ComputeWaterfallScale(std::string_view secondsPerLineText,
                                                    std::string_view kHzPerPixelText, double minTimestamp,
                                                    int64_t verticalValue, int64_t horizontalValue, double height) {
  WaterfallScale s;
  s.secondsPerRow = SaturatingToInt64(ToNumber(secondsPerLineText));
  s.hzPerColumn = SaturatingToInt64(ToNumber(kHzPerPixelText) * 1000.0);
  // Row and Column divide by these steps, so a step at or below zero gives no scale.
  if (s.secondsPerRow <= 0 || s.hzPerColumn <= 0) return std::nullopt;
  const double S = static_cast<double>(s.secondsPerRow);
  // Example: minTimestamp 1000, bar 37 and S 15 give trunc(1037 / 15) = 69 rows, so T0 = 1035.
  const double rows = std::trunc((minTimestamp + static_cast<double>(verticalValue)) / S);
  const double t0 = S * rows;
  const double t1 = std::trunc(t0 + height * S);
  s.hasTime = std::isfinite(t1) && std::fabs(t0) < kTimeLimit && std::fabs(t1) < kTimeLimit;
  if (s.hasTime) {
    s.t0 = SaturatingToInt64(t0);
    s.t1 = SaturatingToInt64(t1);
  }
  const double P = static_cast<double>(s.hzPerColumn);
  // A bar value of 7102550 with P 100 gives F0 7102500 and L 7102.5.
  s.f0 = std::floor(static_cast<double>(horizontalValue) / P) * P;
  s.left = s.f0 / 1000.0;
  return s;
}

}  // namespace skein
