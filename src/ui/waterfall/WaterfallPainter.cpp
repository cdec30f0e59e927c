#include "ui/waterfall/WaterfallPainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStaticText>
#include <QString>
#include <algorithm>
#include <cmath>

namespace skein {

namespace {

// Enough for every label of a busy picture; past it the store starts afresh.
constexpr size_t kMaxKeptWidths = 200000;

QFont Bold(QFont font) {
  font.setBold(true);
  return font;
}

QString ToQt(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QColor ToQt(const Rgb8& c) { return QColor(c.red, c.green, c.blue); }

// The band of `count` equal bands over [low, high] that holds y.
int BandOf(double y, double low, double high, int count) {
  if (!(high > low)) return 0;
  const double k = std::floor((y - low) / (high - low) * count);
  return static_cast<int>(std::clamp(k, 0.0, static_cast<double>(count - 1)));
}

// Draws the labels that may reach into the band's rows, clipped to them, so that every
// pixel takes the same labels in the same order as in one pass over the whole canvas.
void DrawBand(QPainter& painter, const WaterfallPicture& picture, WaterfallBand& band, int top, int bottom) {
  const double reach = band.LineHeight() * 2;
  Rgb8 color{0, 0, 0};
  bool bold = false;
  painter.setPen(Qt::black);
  painter.setFont(band.Font(false));
  for (const WaterfallText& t : picture.labels) {
    if (t.y + reach < top || t.y - reach > bottom) continue;
    if (!(t.color == color)) {
      color = t.color;
      painter.setPen(ToQt(color));
    }
    if (t.bold != bold) {
      bold = t.bold;
      painter.setFont(band.Font(bold));
    }
    // A laid out text is placed by its top-left corner: the baseline lies one ascent below it.
    painter.drawStaticText(QPointF(t.x, t.y - band.Ascent(bold)), band.Find(t.text, bold).text);
  }
}

}  // namespace

QtTextMetrics::QtTextMetrics(const QFont& font, int bands)
    : plain_(font),
      bold_(Bold(font)),
      plainHeight_(QFontMetricsF(plain_).height()),
      boldHeight_(QFontMetricsF(bold_).height()),
      bands_(std::make_unique<WaterfallBands>(font, bands)) {}

double QtTextMetrics::Width(std::string_view text, bool bold) const {
  Widths& kept = bold ? boldWidths_ : plainWidths_;
  if (const auto it = kept.find(text); it != kept.end()) return it->second;
  if (kept.size() >= kMaxKeptWidths) kept.clear();
  // Laid out as the bands lay out the labels, so a width is the same wherever measured.
  QStaticText laid(ToQt(text));
  laid.setTextFormat(Qt::PlainText);
  laid.prepare(QTransform(), Font(bold));
  return kept.emplace(std::string(text), laid.size().width()).first->second;
}

double QtTextMetrics::Height(std::string_view, bool bold) const { return bold ? boldHeight_ : plainHeight_; }

void QtTextMetrics::Prepare(const std::vector<WaterfallText>& labels) const {
  if (labels.empty()) return;
  if (plainWidths_.size() + labels.size() > kMaxKeptWidths) plainWidths_.clear();
  if (boldWidths_.size() + labels.size() > kMaxKeptWidths) boldWidths_.clear();
  double low = labels.front().y, high = low;
  for (const WaterfallText& t : labels) {
    low = std::min(low, t.y);
    high = std::max(high, t.y);
  }
  // Each new text once, with the place its width goes.
  const int count = bands_->Count();
  std::vector<std::vector<std::pair<const WaterfallText*, double*>>> work(static_cast<size_t>(count));
  for (const WaterfallText& t : labels) {
    Widths& kept = t.bold ? boldWidths_ : plainWidths_;
    const auto [it, added] = kept.try_emplace(t.text, 0.0);
    if (added) work[static_cast<size_t>(BandOf(t.y, low, high, count))].emplace_back(&t, &it->second);
  }
  bands_->Run([&work](int k, WaterfallBand& band) {
    for (const auto& [t, width] : work[static_cast<size_t>(k)]) *width = band.Find(t->text, t->bold).width;
  });
}

void PaintWaterfall(QImage& image, const WaterfallPicture& picture, const QtTextMetrics& fonts) {
  {
    QPainter painter(&image);
    painter.fillRect(QRectF(0, 0, picture.width, picture.height), ToQt(picture.background));
    painter.setPen(Qt::black);
    painter.setFont(fonts.Font(false));
    for (const WaterfallLine& l : picture.ticks) painter.drawLine(QLineF(l.x1, l.y1, l.x2, l.y2));
    for (const WaterfallText& t : picture.scaleTexts) painter.drawText(QPointF(t.x, t.y), ToQt(t.text));
  }
  if (picture.labels.empty()) return;
  // Bands meet on whole device pixels only at a whole pixel ratio; otherwise one band
  // draws everything.
  const double ratio = image.devicePixelRatio();
  const int count = ratio == std::floor(ratio) ? fonts.Bands().Count() : 1;
  const int height = static_cast<int>(std::ceil(picture.height));
  uchar* bits = image.bits();
  fonts.Bands().Run([&](int k, WaterfallBand& band) {
    if (k >= count) return;
    const int top = count == 1 ? 0 : height * k / count;
    const int bottom = count == 1 ? height : height * (k + 1) / count;
    QImage rows(bits, image.width(), image.height(), image.bytesPerLine(), image.format());
    rows.setDevicePixelRatio(ratio);
    QPainter painter(&rows);
    if (count > 1) painter.setClipRect(QRect(0, top, static_cast<int>(std::ceil(picture.width)), bottom - top));
    DrawBand(painter, picture, band, top, bottom);
  });
}

}  // namespace skein
