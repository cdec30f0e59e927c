/*
 * Records every drawing call, in order, as a SurfaceCall that Add stamps with the colour and pen
 * size set at that moment, and answers text measurements from fixed metrics instead of a font.
 */
#include "core/state/RecordingSurface.h"

#include "core/platform/Text.h"

namespace skein {

// The colour and pen are read here, so a later SetForeColor or SetPenSize leaves calls already
// recorded unchanged.
void RecordingSurface::Add(SurfaceCall::Kind kind, std::vector<PointD> points, std::string text) {
  calls_.push_back({kind, color_, pen_, std::move(points), std::move(text)});
}

void RecordingSurface::FillRect(double left, double top, double width, double height) {
  Add(SurfaceCall::Kind::FillRect, {{left, top}, {width, height}});
}

void RecordingSurface::DrawRect(double left, double top, double width, double height) {
  Add(SurfaceCall::Kind::DrawRect, {{left, top}, {width, height}});
}

void RecordingSurface::DrawLine(double x1, double y1, double x2, double y2) {
  Add(SurfaceCall::Kind::Line, {{x1, y1}, {x2, y2}});
}

void RecordingSurface::FillPolygon(const std::vector<PointD>& corners) { Add(SurfaceCall::Kind::Polygon, corners); }

void RecordingSurface::DrawString(std::string_view text, double x, double y) {
  Add(SurfaceCall::Kind::Text, {{x, y}}, std::string(text));
}

// A text of three characters measures 3 × 7 = 21.
double RecordingSurface::StringWidth(std::string_view text) {
  return kCharWidth * static_cast<double>(CharLength(text));
}

// Always one line high, whatever the text or wrap width, so measured text never wraps.
double RecordingSurface::StringHeight(std::string_view, double) { return kLineHeight; }

}  // namespace skein
