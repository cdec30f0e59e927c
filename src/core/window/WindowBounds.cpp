/*
 * Decides which saved window bounds to apply again. The screens are folded into one extent; a
 * position more than kMargin outside it rejects all four values, and otherwise each value is
 * applied only past its own threshold.
 */
#include "core/window/WindowBounds.h"

#include <algorithm>

#include "core/window/WindowLayout.h"

namespace skein {

namespace {
constexpr int64_t kRejected = -99999;
constexpr int64_t kMargin = 100;
}  // namespace

RestoredBounds BoundsFromSaved(int64_t x, int64_t y, int64_t w, int64_t h, const std::vector<ScreenRect>& screens) {
  int64_t minLeft = 0, minTop = 0, maxRight = 0, maxBottom = 0;
  for (const auto& s : screens) {
    minLeft = std::min(minLeft, s.left);
    minTop = std::min(minTop, s.top);
    maxRight = std::max(maxRight, s.left + s.width);
    maxBottom = std::max(maxBottom, s.top + s.height);
  }
  // Screens 0 to 1920 wide reject x = 2000 (above 1820); the rejected value then fails every test
  // below.
  if (x > maxRight - kMargin || x < minLeft - kMargin || y > maxBottom - kMargin || y < minTop - kMargin) {
    x = y = w = h = kRejected;
  }
  RestoredBounds r;
  if (x > kRejected) r.left = x;
  if (y >= 40) r.top = y;
  if (w > 100) r.width = std::min<int64_t>(w, kWindowMaximumSize);
  if (h > 100) r.height = std::min<int64_t>(h, kWindowMaximumSize);
  return r;
}

}  // namespace skein
