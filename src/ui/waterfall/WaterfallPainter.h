#pragma once
// Copies a waterfall picture onto a Qt image, and measures text in the canvas's font.
// The labels repeat from paint to paint (the same callsigns on many rows, and the same
// picture while the user scrolls), so each text's width is kept until the font changes
// or the store grows past its bound. The labels are measured and drawn on a few threads,
// one per horizontal band of the canvas (see WaterfallBands).

#include <QFont>
#include <QImage>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "ui/waterfall/WaterfallBands.h"
#include "ui/waterfall/WaterfallPicture.h"

namespace skein {

class QtTextMetrics : public TextMetrics {
 public:
  explicit QtTextMetrics(const QFont& font, int bands = WaterfallBands::DefaultCount());
  double Width(std::string_view text, bool bold) const override;
  double Height(std::string_view text, bool bold) const override;
  // Measures the labels' new texts on the band threads, each text by the band it lies in.
  void Prepare(const std::vector<WaterfallText>& labels) const override;
  const QFont& Font(bool bold) const { return bold ? bold_ : plain_; }
  WaterfallBands& Bands() const { return *bands_; }

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Widths = std::unordered_map<std::string, double, Hash, std::equal_to<>>;

  QFont plain_, bold_;
  double plainHeight_ = 0, boldHeight_ = 0;
  mutable Widths plainWidths_, boldWidths_;
  std::unique_ptr<WaterfallBands> bands_;
};

// Paints the picture over the whole image (its size in device pixels is the canvas's
// times the image's device pixel ratio).
void PaintWaterfall(QImage& image, const WaterfallPicture& picture, const QtTextMetrics& fonts);

}  // namespace skein
