#pragma once
// What one paint of the waterfall puts on the canvas, computed without Qt: the grey
// background, the two scales and the entry labels, each text with its baseline point,
// colour and weight. The canvas only copies it onto the screen.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/state/WindowState.h"

namespace skein {

// Text measurement of the canvas's font, plain or bold.
class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  virtual double Width(std::string_view text, bool bold) const = 0;
  // The height of the text set on one line (no wrapping at 1000 pixels).
  virtual double Height(std::string_view text, bool bold) const = 0;
};

struct WaterfallText {
  std::string text;  // UTF-8, as recorded
  double x = 0;      // left end of the baseline, canvas pixels
  double y = 0;
  Rgb8 color;
  bool bold = false;
};

struct WaterfallLine {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct WaterfallPicture {
  double width = 0;
  double height = 0;
  Rgb8 background{220, 220, 220};
  // The scales, black and plain, drawn before every label.
  std::vector<WaterfallText> scaleTexts;
  std::vector<WaterfallLine> ticks;
  // The labels that reach into the canvas, in drawing order (later ones cover earlier).
  std::vector<WaterfallText> labels;
};

// The colour of a highlight number 0..7; false for any other number, which sets no colour.
bool WaterfallHighlightColor(int64_t highlight, Rgb8& color);

// The label text of an entry: FROM "→" TO, FROM alone, or "→" TO.
std::string WaterfallLabelText(std::string_view from, std::string_view to);

}  // namespace skein
