#include "gui/waterfall/WaterfallPainter.h"

#include <QPainter>
#include <QString>
#include <cmath>

namespace skein {

namespace {

// Enough for every label of a busy picture; past it the store starts afresh.
constexpr size_t kMaxKeptTexts = 200000;

QFont Bold(QFont font) {
  font.setBold(true);
  return font;
}

QString ToQt(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QColor ToQt(const Rgb8& c) { return QColor(c.red, c.green, c.blue); }

}  // namespace

QtTextMetrics::QtTextMetrics(const QFont& font, int bands)
    : plain_(font),
      bold_(Bold(font)),
      plainMetrics_(plain_),
      boldMetrics_(bold_),
      bands_(std::make_unique<WaterfallBands>(font, bands)) {}

const QtTextMetrics::Laidout& QtTextMetrics::Find(std::string_view text, bool bold) const {
  auto& kept = bold ? boldTexts_ : plainTexts_;
  if (const auto it = kept.find(text); it != kept.end()) return it->second;
  if (kept.size() >= kMaxKeptTexts) kept.clear();
  Laidout laid;
  laid.text.setText(ToQt(text));
  laid.text.setTextFormat(Qt::PlainText);  // texts from logs are never markup
  laid.text.setPerformanceHint(QStaticText::AggressiveCaching);
  laid.text.prepare(QTransform(), Font(bold));
  laid.width = laid.text.size().width();
  return kept.emplace(std::string(text), std::move(laid)).first->second;
}

double QtTextMetrics::Width(std::string_view text, bool bold) const { return Find(text, bold).width; }

double QtTextMetrics::Height(std::string_view, bool bold) const {
  return (bold ? boldMetrics_ : plainMetrics_).height();
}

const QStaticText& QtTextMetrics::Laid(const std::string& text, bool bold) const { return Find(text, bold).text; }

void PaintWaterfall(QImage& image, const WaterfallPicture& picture, const QtTextMetrics& fonts) {
  // The bands meet on whole device pixels only at a whole pixel ratio.
  const double ratio = image.devicePixelRatio();
  const bool inBands = ratio == std::floor(ratio) && fonts.Bands().Ready(picture);
  QPainter painter(&image);
  painter.fillRect(QRectF(0, 0, picture.width, picture.height), ToQt(picture.background));
  painter.setPen(Qt::black);
  painter.setFont(fonts.Font(false));
  for (const WaterfallLine& l : picture.ticks) painter.drawLine(QLineF(l.x1, l.y1, l.x2, l.y2));
  for (const WaterfallText& t : picture.scaleTexts) painter.drawText(QPointF(t.x, t.y), ToQt(t.text));
  if (inBands) {
    painter.end();
    fonts.Bands().Draw(image, picture);
    return;
  }
  // Pen and font change only where a label's style differs from the one before it. A laid
  // out text is placed by its top-left corner: the baseline lies one ascent below it.
  Rgb8 color{0, 0, 0};
  bool bold = false;
  double ascent = fonts.Ascent(false);
  for (const WaterfallText& t : picture.labels) {
    if (!(t.color == color)) {
      color = t.color;
      painter.setPen(ToQt(color));
    }
    if (t.bold != bold) {
      bold = t.bold;
      painter.setFont(fonts.Font(bold));
      ascent = fonts.Ascent(bold);
    }
    painter.drawStaticText(QPointF(t.x, t.y - ascent), fonts.Laid(t.text, bold));
  }
  fonts.Bands().WarmUp();
}

}  // namespace skein
