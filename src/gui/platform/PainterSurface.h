#pragma once
// The drawing surface over a QPainter: fills and frames without anti-aliasing, so that
// rectangles cover whole pixels as given; lines and polygons anti-aliased; texts in the
// painter's font at the left end of their baseline. Shapes wholly outside the visible
// area (in the surface's coordinates) are skipped: painting costs what is seen.

#include <QColor>
#include <QFontMetrics>
#include <QRectF>
#include <optional>

#include "core/state/DrawingSurface.h"

class QPainter;

namespace skein {

class PainterSurface : public DrawingSurface {
 public:
  PainterSurface(QPainter& painter, double width, double height);

  // Only what meets this rectangle is drawn; measuring is unaffected.
  void SetVisibleArea(const QRectF& area) { visible_ = area; }

  double Width() const override { return width_; }
  double Height() const override { return height_; }
  void SetForeColor(SurfaceColor color) override;
  void SetPenSize(int size) override { pen_ = size < 1 ? 1 : size; }
  void SetBold(bool bold) override;
  void FillRect(double left, double top, double width, double height) override;
  void DrawRect(double left, double top, double width, double height) override;
  void DrawLine(double x1, double y1, double x2, double y2) override;
  void FillPolygon(const std::vector<PointD>& corners) override;
  void DrawString(std::string_view text, double x, double y) override;
  double StringWidth(std::string_view text) override;
  double StringHeight(std::string_view text, double wrapWidth) override;

 private:
  bool Hidden(const QRectF& bounds) const { return visible_ && !visible_->intersects(bounds); }

  QPainter& painter_;
  double width_;
  double height_;
  QColor color_{Qt::black};
  int pen_ = 1;
  QFontMetrics metrics_;
  std::optional<QRectF> visible_;
};

}  // namespace skein
