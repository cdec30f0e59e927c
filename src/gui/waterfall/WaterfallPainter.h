#pragma once
// Copies a waterfall picture onto a Qt image, and measures text in the canvas's font.
// The labels repeat from paint to paint (the same callsigns on many rows, and the same
// picture while the user scrolls), so each text is laid out once and kept, with its
// width, until the font changes or the store grows past its bound.

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QStaticText>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/waterfall/WaterfallPicture.h"
#include "gui/waterfall/WaterfallBands.h"

namespace skein {

class QtTextMetrics : public TextMetrics {
 public:
  explicit QtTextMetrics(const QFont& font, int bands = WaterfallBands::DefaultCount());
  double Width(std::string_view text, bool bold) const override;
  double Height(std::string_view text, bool bold) const override;
  const QFont& Font(bool bold) const { return bold ? bold_ : plain_; }
  double Ascent(bool bold) const { return (bold ? boldMetrics_ : plainMetrics_).ascent(); }
  // The laid-out text, made on first use.
  const QStaticText& Laid(const std::string& text, bool bold) const;
  WaterfallBands& Bands() const { return *bands_; }

 private:
  struct Laidout {
    QStaticText text;
    double width = 0;
  };
  const Laidout& Find(std::string_view text, bool bold) const;
  // Looked up by the text as it stands, without making a key first.
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Store = std::unordered_map<std::string, Laidout, Hash, std::equal_to<>>;

  QFont plain_, bold_;
  QFontMetricsF plainMetrics_, boldMetrics_;
  mutable Store plainTexts_, boldTexts_;
  std::unique_ptr<WaterfallBands> bands_;
};

// Paints the picture over the whole image, whose size is the canvas's times the image's
// device pixel ratio.
void PaintWaterfall(QImage& image, const WaterfallPicture& picture, const QtTextMetrics& fonts);

}  // namespace skein
