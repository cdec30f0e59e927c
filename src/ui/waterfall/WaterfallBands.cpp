#include "ui/waterfall/WaterfallBands.h"

#include <QFontMetricsF>
#include <algorithm>

namespace skein {

namespace {

// Enough for every label of a busy picture; past it the store starts afresh.
constexpr size_t kMaxKeptTexts = 200000;

}  // namespace

WaterfallBand::WaterfallBand(const QString& fontDescription) {
  // Made from the description on this thread, so no font data is shared with another.
  plain_.fromString(fontDescription);
  bold_ = plain_;
  bold_.setBold(true);
  plainAscent_ = QFontMetricsF(plain_).ascent();
  boldAscent_ = QFontMetricsF(bold_).ascent();
  lineHeight_ = std::max(QFontMetricsF(plain_).height(), QFontMetricsF(bold_).height());
}

const WaterfallBand::Laid& WaterfallBand::Find(std::string_view text, bool bold) {
  Store& kept = bold ? boldTexts_ : plainTexts_;
  if (const auto it = kept.find(text); it != kept.end()) return it->second;
  if (kept.size() >= kMaxKeptTexts) kept.clear();
  Laid laid;
  laid.text.setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  laid.text.setTextFormat(Qt::PlainText);  // texts from logs are never markup
  laid.text.setPerformanceHint(QStaticText::AggressiveCaching);
  laid.text.prepare(QTransform(), Font(bold));
  laid.width = laid.text.size().width();
  return kept.emplace(std::string(text), std::move(laid)).first->second;
}

WaterfallBands::WaterfallBands(const QFont& font, int count) {
  const QString description = font.toString();
  for (int k = 0; k < std::max(count, 1); ++k) {
    threads_.emplace_back([this, k, description] { Loop(k, description); });
  }
}

WaterfallBands::~WaterfallBands() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

int WaterfallBands::DefaultCount() {
  return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4);
}

void WaterfallBands::Run(const std::function<void(int, WaterfallBand&)>& job) {
  std::unique_lock lock(mutex_);
  job_ = &job;
  pending_ = Count();
  ++generation_;
  wake_.notify_all();
  done_.wait(lock, [this] { return pending_ == 0; });
  job_ = nullptr;
}

void WaterfallBands::Loop(int index, const QString& fontDescription) {
  auto band = std::make_unique<WaterfallBand>(fontDescription);
  uint64_t seen = 0;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
    if (stop_) break;
    seen = generation_;
    const auto* job = job_;
    lock.unlock();
    try {
      (*job)(index, *band);
    } catch (...) {
      // A band that failed to draw leaves its rows as they were; the others go on.
    }
    lock.lock();
    if (--pending_ == 0) done_.notify_one();
  }
  lock.unlock();
  band.reset();  // its fonts and texts end on the thread that made them
}

}  // namespace skein
