#pragma once
// The waterfall's labels are laid out and drawn on a few threads at once, each owning one
// horizontal band of the canvas. A thread keeps its own fonts and laid-out texts, made
// and used only there: Qt fills a font's caches lazily and does not share them safely
// between threads. The threads live as long as the canvas, so their caches stay warm.

#include <QFont>
#include <QStaticText>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace skein {

class WaterfallBand {
 public:
  explicit WaterfallBand(const QString& fontDescription);
  const QFont& Font(bool bold) const { return bold ? bold_ : plain_; }
  double Ascent(bool bold) const { return bold ? boldAscent_ : plainAscent_; }
  double LineHeight() const { return lineHeight_; }

  struct Laid {
    QStaticText text;
    double width = 0;
  };
  // The laid-out text, made on first use and kept until the store passes its bound.
  const Laid& Find(std::string_view text, bool bold);

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Store = std::unordered_map<std::string, Laid, Hash, std::equal_to<>>;

  QFont plain_, bold_;
  double plainAscent_ = 0, boldAscent_ = 0, lineHeight_ = 0;
  Store plainTexts_, boldTexts_;
};

class WaterfallBands {
 public:
  WaterfallBands(const QFont& font, int count);
  ~WaterfallBands();
  WaterfallBands(const WaterfallBands&) = delete;
  WaterfallBands& operator=(const WaterfallBands&) = delete;

  int Count() const { return static_cast<int>(threads_.size()); }
  // Runs the job for every band on the band's own thread and returns when all are done.
  void Run(const std::function<void(int index, WaterfallBand& band)>& job);

  // A few threads, never more than the machine has cores.
  static int DefaultCount();

 private:
  void Loop(int index, const QString& fontDescription);

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  const std::function<void(int, WaterfallBand&)>* job_ = nullptr;
  uint64_t generation_ = 0;
  int pending_ = 0;
  bool stop_ = false;
};

}  // namespace skein
