#include "gui/waterfall/WaterfallBands.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace skein {

namespace {

// Enough for every label of a busy picture; past it a band starts afresh.
constexpr size_t kMaxKeptTexts = 200000;
// Laying out takes a lock inside Qt: the bands lay out this many new texts while drawing
// at about the cost of one pass drawing them all.
constexpr size_t kFewTexts = 1000;
// Fewer labels than this draw in a few milliseconds in one pass.
constexpr size_t kManyLabels = 500;

QColor ToQt(const Rgb8& c) { return QColor(c.red, c.green, c.blue); }

}  // namespace

WaterfallBand::WaterfallBand(const QString& fontDescription) {
  // Made from the description on this thread, so no font data is shared with another.
  plain_.fromString(fontDescription);
  bold_ = plain_;
  bold_.setBold(true);
  plainAscent_ = QFontMetricsF(plain_).ascent();
  boldAscent_ = QFontMetricsF(bold_).ascent();
}

const QStaticText& WaterfallBand::Laid(std::string_view text, bool bold) {
  Store& kept = bold ? boldTexts_ : plainTexts_;
  if (const auto it = kept.find(text); it != kept.end()) return it->second;
  if (kept.size() >= kMaxKeptTexts) kept.clear();
  QStaticText laid(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  laid.setTextFormat(Qt::PlainText);  // texts from logs are never markup
  laid.setPerformanceHint(QStaticText::AggressiveCaching);
  laid.prepare(QTransform(), Font(bold));
  return kept.emplace(std::string(text), std::move(laid)).first->second;
}

bool WaterfallBand::Holds(std::string_view text, bool bold) const {
  const Store& kept = bold ? boldTexts_ : plainTexts_;
  return kept.find(text) != kept.end();
}

WaterfallBands::WaterfallBands(const QFont& font, int count)
    : count_(std::max(count, 1)), fontDescription_(font.toString()) {
  QFont bold = font;
  bold.setBold(true);
  // Every glyph of a label lies within two line heights of its baseline.
  reach_ = 2 * std::max(QFontMetricsF(font).height(), QFontMetricsF(bold).height());
  bands_.resize(static_cast<size_t>(count_), nullptr);
}

WaterfallBands::~WaterfallBands() {
  closing_ = true;
  {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return pending_ == 0; });
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

int WaterfallBands::DefaultCount() {
  return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4);
}

WaterfallBands::Rows WaterfallBands::BandRows(int k, double height) const {
  const int h = static_cast<int>(std::ceil(height));
  return {h * k / Count(), h * (k + 1) / Count()};
}

bool WaterfallBands::Reaches(const WaterfallText& label, const Rows& rows) const {
  return label.y + reach_ >= rows.top && label.y - reach_ <= rows.bottom;
}

bool WaterfallBands::Ready(const WaterfallPicture& picture) {
  // A sparse picture is drawn in one pass at once; threads would only add their start.
  if (picture.labels.size() < kManyLabels || Busy()) return false;
  // No job runs: the bands' stores stay as they are while they are read here.
  size_t missing = 0;
  for (int k = 0; k < Count() && missing <= kFewTexts; ++k) {
    const WaterfallBand* band = bands_[static_cast<size_t>(k)];
    const Rows rows = BandRows(k, picture.height);
    for (const WaterfallText& t : picture.labels) {
      if (!Reaches(t, rows) || (band && band->Holds(t.text, t.bold))) continue;
      if (++missing > kFewTexts) break;
    }
  }
  // A few new texts, as a scroll step brings, are laid out as the bands draw.
  if (missing <= kFewTexts) return true;
  // The job keeps its own copy of the labels, as it outlives this paint.
  auto labels = std::make_shared<const std::vector<WaterfallText>>(picture.labels);
  const double height = picture.height;
  warmUp_ = [this, labels, height](int k, WaterfallBand& band) {
    const Rows rows = BandRows(k, height);
    for (const WaterfallText& t : *labels) {
      if (closing_) return;
      if (Reaches(t, rows)) band.Laid(t.text, t.bold);
    }
  };
  return false;
}

void WaterfallBands::WarmUp() {
  if (!warmUp_) return;
  Start(std::move(warmUp_));
  warmUp_ = nullptr;
}

void WaterfallBands::Draw(QImage& image, const WaterfallPicture& picture) {
  uchar* bits = image.bits();  // detached here, before the threads write into it
  const int width = static_cast<int>(std::ceil(picture.width));
  Start([&](int k, WaterfallBand& band) {
    const Rows rows = BandRows(k, picture.height);
    QImage view(bits, image.width(), image.height(), image.bytesPerLine(), image.format());
    view.setDevicePixelRatio(image.devicePixelRatio());
    QPainter painter(&view);
    painter.setClipRect(QRect(0, rows.top, width, rows.bottom - rows.top));
    painter.setPen(Qt::black);
    painter.setFont(band.Font(false));
    Rgb8 color{0, 0, 0};
    bool bold = false;
    for (const WaterfallText& t : picture.labels) {
      if (!Reaches(t, rows)) continue;
      if (!(t.color == color)) {
        color = t.color;
        painter.setPen(ToQt(color));
      }
      if (t.bold != bold) {
        bold = t.bold;
        painter.setFont(band.Font(bold));
      }
      // A laid out text is placed by its top-left corner: the baseline lies one ascent below.
      painter.drawStaticText(QPointF(t.x, t.y - band.Ascent(bold)), band.Laid(t.text, bold));
    }
  });
  Wait();
}

void WaterfallBands::Start(Job job) {
  // The threads start with the first work, not with the canvas.
  for (int k = static_cast<int>(threads_.size()); k < count_; ++k) {
    threads_.emplace_back([this, k] { Loop(k, fontDescription_); });
  }
  std::lock_guard lock(mutex_);
  job_ = std::move(job);
  pending_ = Count();
  ++generation_;
  wake_.notify_all();
}

void WaterfallBands::Wait() {
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return pending_ == 0; });
}

bool WaterfallBands::Busy() {
  std::lock_guard lock(mutex_);
  return pending_ != 0;
}

void WaterfallBands::Loop(int index, const QString& fontDescription) {
  auto band = std::make_unique<WaterfallBand>(fontDescription);
  uint64_t seen = 0;
  std::unique_lock lock(mutex_);
  bands_[static_cast<size_t>(index)] = band.get();
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
    if (stop_) break;
    seen = generation_;
    const Job job = job_;  // a copy: the next job may replace it only after this one ends
    lock.unlock();
    try {
      job(index, *band);
    } catch (...) {
      // A band that failed leaves its rows as they were; the others go on.
    }
    lock.lock();
    if (--pending_ == 0) done_.notify_all();
  }
  bands_[static_cast<size_t>(index)] = nullptr;
  lock.unlock();
  band.reset();  // its fonts and texts end on the thread that made them
}

}  // namespace skein
