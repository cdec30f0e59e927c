#include "ui/waterfall/WaterfallBands.h"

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
  QStaticText laid(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  laid.setTextFormat(Qt::PlainText);  // texts from logs are never markup
  laid.setPerformanceHint(QStaticText::AggressiveCaching);
  laid.prepare(QTransform(), Font(bold));
  return kept.emplace(std::string(text), std::move(laid)).first->second;
}

void WaterfallBand::Forget() {
  plainTexts_.clear();
  boldTexts_.clear();
}

WaterfallBands::WaterfallBands(const QFont& font, int count)
    : count_(std::max(count, 1)), fontDescription_(font.toString()) {
  QFont bold = font;
  bold.setBold(true);
  // Every glyph of a label lies within two line heights of its baseline.
  reach_ = 2 * std::max(QFontMetricsF(font).height(), QFontMetricsF(bold).height());
  known_.resize(static_cast<size_t>(count_));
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
  if (Busy()) return false;
  // Which texts each band lacks; the job owns its copies, as it may outlive this paint.
  auto missing = std::make_shared<std::vector<std::vector<std::pair<std::string, bool>>>>(known_.size());
  std::vector<bool> forget(known_.size(), false);
  size_t count = 0;
  for (int k = 0; k < Count(); ++k) {
    const Rows rows = BandRows(k, picture.height);
    Known& known = known_[static_cast<size_t>(k)];
    auto& lacking = (*missing)[static_cast<size_t>(k)];
    for (const WaterfallText& t : picture.labels) {
      if (!Reaches(t, rows)) continue;
      auto& set = t.bold ? known.bold : known.plain;
      if (set.size() >= kMaxKeptTexts) {
        known.plain.clear();
        known.bold.clear();
        forget[static_cast<size_t>(k)] = true;
      }
      if (set.insert(t.text).second) lacking.emplace_back(t.text, t.bold);
    }
    count += lacking.size();
  }
  // A few new texts, as a scroll step brings, are laid out as the bands draw.
  if (count <= kFewTexts && std::find(forget.begin(), forget.end(), true) == forget.end()) return true;
  warmUp_ = [this, missing, forget](int k, WaterfallBand& band) {
    if (forget[static_cast<size_t>(k)]) band.Forget();
    for (const auto& [text, bold] : (*missing)[static_cast<size_t>(k)]) {
      if (closing_) return;
      band.Laid(text, bold);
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
  lock.unlock();
  band.reset();  // its fonts and texts end on the thread that made them
}

}  // namespace skein
