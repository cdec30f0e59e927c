// The waterfall's labels drawn on band threads give the very pixels of one pass over the
// canvas: overlapping labels in their order, colours, bold, and labels across the edges
// between bands and the canvas's own edges.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <string>

#include "gui/platform/QtTestApp.h"
#include "gui/waterfall/WaterfallPainter.h"

using namespace skein;

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 203;  // bands of uneven height

// A crowd of labels, more new texts than the bands lay out while drawing: overlapping
// across and down, each colour of the highlights and every fourth one bold, some reaching
// over the canvas's edges.
WaterfallPicture Crowd(const QtTextMetrics& metrics) {
  WaterfallPicture pic;
  pic.width = kWidth;
  pic.height = kHeight;
  pic.scaleTexts.push_back({"7100", 180, 10, {0, 0, 0}, false});
  pic.ticks.push_back({200, 10, 200, 18});
  for (int k = 0; k < 1500; ++k) {
    const bool bold = k % 4 == 0;
    Rgb8 color;
    WaterfallHighlightColor(k % 8, color);
    std::string text = k % 3 ? "K" + std::to_string(k % 23) + "AB\xE2\x86\x92W" + std::to_string(k) : "K" + std::to_string(k) + "AB";
    const double centre = -20 + (k * 37) % (kWidth + 40) + 0.25 * (k % 4);
    const double x = centre - metrics.Width(text, bold) / 2;
    pic.labels.push_back({std::move(text), x, -5.0 + 0.145 * k, color, bold});
  }
  return pic;
}

QImage Painted(const QtTextMetrics& metrics, const WaterfallPicture& pic) {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  PaintWaterfall(image, pic, metrics);
  return image;
}

TEST(WaterfallPainterTest, BandsPaintTheSamePixelsAsOnePass) {
  QtTestApp();
  const QtTextMetrics one(QApplication::font(), 1);
  const WaterfallPicture pic = Crowd(one);
  // The first paint is one pass: the bands have yet to lay the texts out.
  const QImage onePass = Painted(one, pic);
  one.Bands().Wait();
  EXPECT_TRUE(Painted(one, pic) == onePass);
  for (int bands : {2, 4, 7}) {
    const QtTextMetrics metrics(QApplication::font(), bands);
    EXPECT_TRUE(Painted(metrics, pic) == onePass) << bands << " bands, first paint";
    metrics.Bands().Wait();
    EXPECT_TRUE(Painted(metrics, pic) == onePass) << bands << " bands";
  }
}

TEST(WaterfallPainterTest, AFewNewTextsAreDrawnByTheBandsAsWell) {
  QtTestApp();
  const QtTextMetrics metrics(QApplication::font(), 3);
  WaterfallPicture pic = Crowd(metrics);
  Painted(metrics, pic);
  metrics.Bands().Wait();
  // As after a scroll step: the labels move down and a new one comes in.
  for (WaterfallText& t : pic.labels) t.y += 7;
  pic.labels.push_back({"NEW1\xE2\x86\x92NEW2", 150, 100, {255, 0, 0}, true});
  const QtTextMetrics fresh(QApplication::font(), 1);
  EXPECT_TRUE(Painted(metrics, pic) == Painted(fresh, pic));
}

}  // namespace
