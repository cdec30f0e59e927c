#include "core/window/ColorTable.h"

#include <algorithm>

#include "core/platform/Text.h"

namespace skein {

void setRgb(WindowState& state, int64_t index, int64_t red, int64_t green, int64_t blue) {
  const auto i = static_cast<size_t>(std::clamp<int64_t>(index, 0, 1023));
  auto byte = [](int64_t v) { return static_cast<uint8_t>(std::clamp<int64_t>(v, 0, 255)); };
  state.colorTable[i] = Rgb8{byte(red), byte(green), byte(blue)};
}

void MakeColorTable(WindowState& state) {
  // Each segment varies one component linearly in q = i / 4; values that overshoot at a
  // segment's ends are brought back by setRgb's clamps.
  for (int64_t i = 0; i <= 1023; ++i) {
    const double q = static_cast<double>(i) / 4.0;
    auto cut = [](double v) { return SaturatingToInt64(v); };
    if (i < 172) {
      setRgb(state, i, 0, 0, cut(255.0 * q / 43.0));
    } else if (i < 348) {
      setRgb(state, i, 0, cut(255.0 * (q - 43.0) / 43.0), 255);
    } else if (i < 480) {
      setRgb(state, i, 0, 255, cut(255.0 - 255.0 * (q - 87.0) / 32.0));
    } else if (i < 616) {
      setRgb(state, i, cut(255.0 * (q - 120.0) / 33.0), 255, 0);
    } else if (i < 868) {
      setRgb(state, i, 255, cut(255.0 - 255.0 * (q - 154.0) / 62.0), 0);
    } else {
      setRgb(state, i, 255, 0, cut(128.0 * (q - 217.0) / 38.0));
    }
  }
}

}  // namespace skein
