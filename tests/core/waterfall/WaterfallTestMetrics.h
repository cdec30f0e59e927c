#pragma once
// A font of fixed widths for the waterfall's picture: 6 pixels per character, 7 when
// bold, 12 pixels high, so positions in tests are plain arithmetic.

#include "core/platform/Text.h"
#include "core/waterfall/WaterfallPicture.h"

namespace skein::test {

class FixedMetrics : public TextMetrics {
 public:
  double Width(std::string_view text, bool bold) const override {
    return static_cast<double>(CharLength(text)) * (bold ? 7 : 6);
  }
  double Height(std::string_view, bool) const override { return 12; }
};

}  // namespace skein::test
