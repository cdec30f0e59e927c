#pragma once
// Zoomed out, most of a waterfall paint is Qt blending thousands of labels' glyphs. A few
// threads share that work, each owning one horizontal band of the canvas: a band draws
// every label that may reach its rows, clipped to them, so each pixel takes the same
// labels in the same order as in one pass over the whole canvas.
//
// A thread keeps its own fonts and laid-out texts, made and used only there: Qt fills a
// font's caches lazily and does not share them safely between threads. Laying a text
// out takes a lock inside Qt, so threads gain nothing there; the bands draw only when
// they already hold the texts their rows need, but for a few. Until then the caller
// draws the picture in one pass, and afterwards the bands lay the missing texts out in
// the background.

#include <QFont>
#include <QImage>
#include <QStaticText>
#include <atomic>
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

#include "core/waterfall/WaterfallPicture.h"

namespace skein {

// One band's fonts and laid-out texts; used on the band's thread only.
class WaterfallBand {
 public:
  explicit WaterfallBand(const QString& fontDescription);
  const QFont& Font(bool bold) const { return bold ? bold_ : plain_; }
  double Ascent(bool bold) const { return bold ? boldAscent_ : plainAscent_; }
  // The laid-out text, made on first use; past a bound the store starts afresh.
  const QStaticText& Laid(std::string_view text, bool bold);
  bool Holds(std::string_view text, bool bold) const;

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Store = std::unordered_map<std::string, QStaticText, Hash, std::equal_to<>>;

  QFont plain_, bold_;
  double plainAscent_ = 0, boldAscent_ = 0;
  Store plainTexts_, boldTexts_;
};

class WaterfallBands {
 public:
  WaterfallBands(const QFont& font, int count);
  ~WaterfallBands();
  WaterfallBands(const WaterfallBands&) = delete;
  WaterfallBands& operator=(const WaterfallBands&) = delete;

  // True when the bands can draw the picture now: they hold the texts of their rows but a
  // few. Otherwise the caller draws this picture itself, then calls WarmUp.
  bool Ready(const WaterfallPicture& picture);
  // Starts, in the background, the laying out that the last Ready found wanting. After the
  // caller's own drawing, so the two do not contend for Qt's lock.
  void WarmUp();
  // Draws the picture's labels over the image (of the picture's size). Only after Ready.
  void Draw(QImage& image, const WaterfallPicture& picture);

  // Returns when the bands have laid out what they were given.
  void Wait();

  // A few threads, never more than the machine has cores.
  static int DefaultCount();

 private:
  using Job = std::function<void(int index, WaterfallBand& band)>;
  struct Rows {
    int top = 0, bottom = 0;
  };
  void Start(Job job);
  bool Busy();
  void Loop(int index, const QString& fontDescription);
  int Count() const { return count_; }
  Rows BandRows(int k, double height) const;
  bool Reaches(const WaterfallText& label, const Rows& rows) const;

  // The bands, made on their threads; read here only while no job runs.
  std::vector<WaterfallBand*> bands_;
  double reach_ = 0;
  int count_ = 1;
  QString fontDescription_;

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  Job job_;
  Job warmUp_;  // made by Ready, started by WarmUp
  uint64_t generation_ = 0;
  int pending_ = 0;
  bool stop_ = false;
  std::atomic<bool> closing_{false};  // background work stops early when the canvas goes
};

}  // namespace skein
