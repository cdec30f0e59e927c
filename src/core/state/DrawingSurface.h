#pragma once
// The 2-D drawing surface the diagram draws on: a foreground colour and pen size that
// apply to later operations, rectangles, lines, filled polygons and one-line texts at the
// left end of their baseline, all in real coordinates; and text measurement. The Qt
// surface paints; the recording surface keeps a list of the calls with fixed metrics.

#include <string_view>
#include <vector>

#include "core/state/DiagramGeometry.h"

namespace skein {

class DrawingSurface {
 public:
  virtual ~DrawingSurface() = default;
  virtual double Width() const = 0;
  virtual double Height() const = 0;
  virtual void SetForeColor(SurfaceColor color) = 0;
  virtual void SetPenSize(int size) = 0;
  virtual void SetBold(bool bold) = 0;
  virtual void FillRect(double left, double top, double width, double height) = 0;
  // Frames the rectangle inside its outline with the current pen size.
  virtual void DrawRect(double left, double top, double width, double height) = 0;
  virtual void DrawLine(double x1, double y1, double x2, double y2) = 0;
  virtual void FillPolygon(const std::vector<PointD>& corners) = 0;
  virtual void DrawString(std::string_view text, double x, double y) = 0;
  virtual double StringWidth(std::string_view text) = 0;
  // The height of the text laid out within the wrap width (one line for short texts).
  virtual double StringHeight(std::string_view text, double wrapWidth) = 0;
};

}  // namespace skein
