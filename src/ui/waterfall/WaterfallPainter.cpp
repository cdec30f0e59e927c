#include "ui/waterfall/WaterfallPainter.h"

#include <QPainter>
#include <QString>

namespace skein {

namespace {

QFont Bold(QFont font) {
  font.setBold(true);
  return font;
}

QString ToQt(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QColor ToQt(const Rgb8& c) { return QColor(c.red, c.green, c.blue); }

}  // namespace

QtTextMetrics::QtTextMetrics(const QFont& font)
    : plain_(font), bold_(Bold(font)), plainMetrics_(plain_), boldMetrics_(bold_) {}

double QtTextMetrics::Width(std::string_view text, bool bold) const {
  return (bold ? boldMetrics_ : plainMetrics_).horizontalAdvance(ToQt(text));
}

double QtTextMetrics::Height(std::string_view, bool bold) const { return (bold ? boldMetrics_ : plainMetrics_).height(); }

void PaintWaterfall(QPainter& painter, const WaterfallPicture& picture, const QtTextMetrics& fonts) {
  painter.fillRect(QRectF(0, 0, picture.width, picture.height), ToQt(picture.background));
  painter.setPen(Qt::black);
  painter.setFont(fonts.Font(false));
  for (const WaterfallLine& l : picture.ticks) painter.drawLine(QLineF(l.x1, l.y1, l.x2, l.y2));
  for (const WaterfallText& t : picture.scaleTexts) painter.drawText(QPointF(t.x, t.y), ToQt(t.text));
  // Pen and font change only where a label's style differs from the one before it.
  Rgb8 color{0, 0, 0};
  bool bold = false;
  for (const WaterfallText& t : picture.labels) {
    if (!(t.color == color)) {
      color = t.color;
      painter.setPen(ToQt(color));
    }
    if (t.bold != bold) {
      bold = t.bold;
      painter.setFont(fonts.Font(bold));
    }
    painter.drawText(QPointF(t.x, t.y), ToQt(t.text));
  }
}

}  // namespace skein
