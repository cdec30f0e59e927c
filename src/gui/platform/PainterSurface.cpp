/*
 * Implements the QPainter-backed surface. Each drawing call first tests a bounding box against the
 * optional visible area and returns early when it misses. It then sets the render hint, pen or
 * brush it needs, because the painter's state is shared and stays as the last call left it. A bold
 * change rebuilds the cached font metrics that measuring and the text visibility box rely on.
 */
#include "gui/platform/PainterSurface.h"

#include <QPainter>
#include <QPointF>
#include <algorithm>
#include <cmath>

namespace skein {

namespace {
QString ToQt(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
}  // namespace

PainterSurface::PainterSurface(QPainter& painter, double width, double height)
    : painter_(painter), width_(width), height_(height), metrics_(painter.font()) {}

void PainterSurface::SetForeColor(SurfaceColor c) { color_ = QColor(c.red, c.green, c.blue); }

void PainterSurface::SetBold(bool bold) {
  QFont font = painter_.font();
  // Returning when nothing changes avoids rebuilding metrics_.
  if (font.bold() == bold) return;
  font.setBold(bold);
  painter_.setFont(font);
  metrics_ = QFontMetrics(font);
}

void PainterSurface::FillRect(double left, double top, double width, double height) {
  const QRectF r(left, top, width, height);
  if (width <= 0 || height <= 0 || Hidden(r)) return;
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.fillRect(r, color_);
}

void PainterSurface::DrawRect(double left, double top, double width, double height) {
  // The frame lies inside the outline: four bands of the pen's width.
  const double p = std::min({static_cast<double>(pen_), width / 2, height / 2});
  if (p <= 0) return;
  FillRect(left, top, width, p);
  FillRect(left, top + height - p, width, p);
  FillRect(left, top + p, p, height - 2 * p);
  FillRect(left + width - p, top + p, p, height - 2 * p);
}

void PainterSurface::DrawLine(double x1, double y1, double x2, double y2) {
  // The box is grown by a pixel each way, so a straight horizontal or vertical line with a
  // zero-width box still counts.
  if (Hidden(QRectF(QPointF(std::min(x1, x2), std::min(y1, y2)), QPointF(std::max(x1, x2), std::max(y1, y2)))
                 .adjusted(-1, -1, 1, 1)))
    return;
  painter_.setRenderHint(QPainter::Antialiasing, true);
  painter_.setPen(QPen(color_, 1));
  painter_.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void PainterSurface::FillPolygon(const std::vector<PointD>& corners) {
  if (corners.empty()) return;
  QPolygonF polygon;
  for (const PointD& c : corners) polygon << QPointF(c.x, c.y);
  if (Hidden(polygon.boundingRect().adjusted(-1, -1, 1, 1))) return;
  painter_.setRenderHint(QPainter::Antialiasing, true);
  painter_.setPen(Qt::NoPen);
  painter_.setBrush(color_);
  painter_.drawPolygon(polygon);
  // Clearing the brush afterwards leaves the shared painter without a fill.
  painter_.setBrush(Qt::NoBrush);
}

void PainterSurface::DrawString(std::string_view text, double x, double y) {
  if (visible_) {
    // A generous box around the text: its width is not known without measuring.
    const double h = metrics_.height();
    // Uses the byte count of the UTF-8 text. With 5 bytes and height 16, w is 160 and the box
    // spans x-16 to x+176 and y-32 to y+32.
    const double w = static_cast<double>(text.size()) * h * 2;
    if (Hidden(QRectF(x - h, y - 2 * h, w + 2 * h, 4 * h))) return;
  }
  painter_.setPen(QPen(color_, 1));
  painter_.drawText(QPointF(x, y), ToQt(text));
}

double PainterSurface::StringWidth(std::string_view text) { return metrics_.horizontalAdvance(ToQt(text)); }

// Always one line of the current font; the text and wrap width are ignored.
double PainterSurface::StringHeight(std::string_view, double) { return metrics_.height(); }

}  // namespace skein
