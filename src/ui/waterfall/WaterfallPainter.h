#pragma once
// Copies a waterfall picture onto a Qt canvas, and measures text in the canvas's font.

#include <QFont>
#include <QFontMetricsF>

#include "ui/waterfall/WaterfallPicture.h"

class QPainter;

namespace skein {

class QtTextMetrics : public TextMetrics {
 public:
  explicit QtTextMetrics(const QFont& font);
  double Width(std::string_view text, bool bold) const override;
  double Height(std::string_view text, bool bold) const override;
  const QFont& Font(bool bold) const { return bold ? bold_ : plain_; }

 private:
  QFont plain_, bold_;
  QFontMetricsF plainMetrics_, boldMetrics_;
};

void PaintWaterfall(QPainter& painter, const WaterfallPicture& picture, const QtTextMetrics& fonts);

}  // namespace skein
