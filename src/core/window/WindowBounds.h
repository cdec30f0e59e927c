#pragma once
// Restoring the main window's saved position and size against the screens, so that a
// window saved on a display that is gone does not open out of sight.

#include <cstdint>
#include <optional>
#include <vector>

namespace skein {

struct ScreenRect {
  int64_t left = 0;
  int64_t top = 0;
  int64_t width = 0;
  int64_t height = 0;
};

// The bounds to apply; a missing one keeps what the layout gave the window.
struct RestoredBounds {
  std::optional<int64_t> left;
  std::optional<int64_t> top;
  std::optional<int64_t> width;
  std::optional<int64_t> height;
};

// Saved bounds x, y, w, h with w and h not 0. The position must lie within the screens'
// extents (which always include the origin) give or take 100 points, or nothing is
// applied. Then the left is applied, the top when at least 40, the width and height when
// above 100 (a size beyond the window's maximum is cut to it).
RestoredBounds BoundsFromSaved(int64_t x, int64_t y, int64_t w, int64_t h, const std::vector<ScreenRect>& screens);

}  // namespace skein
