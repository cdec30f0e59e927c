#include "gui/window/StatisticsPaint.h"

#include <QPainter>

#include "core/state/WindowState.h"
#include "core/tables/Statistics.h"
#include "gui/platform/ListBoxView.h"

namespace skein {

namespace {
QColor ToQColor(const Rgb8& c) { return QColor(c.red, c.green, c.blue); }
}  // namespace

void BindStatisticsPaint(ListBoxView& view, const WindowState& state) {
  view.cellBackgroundPaint = [&state](QPainter& painter, const QRect& cell, int64_t row, int column) {
    const std::optional<Rgb8> colour = StatisticsCellBackground(state, row, column);
    if (!colour) return false;
    painter.fillRect(cell, ToQColor(*colour));
    return true;
  };
  view.cellTextPaint = [](QPainter&, const QRect&, int64_t, int, QColor& textColor) {
    textColor = ToQColor(StatisticsCellTextColor());
    return false;
  };
}

}  // namespace skein
