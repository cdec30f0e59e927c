#pragma once
// A drawing surface that paints nothing: it keeps every call in order, with the colour
// and pen size in force, and measures texts with fixed metrics (kCharWidth per
// character, kLineHeight per line), so that geometry is tested without fonts.

#include <string>
#include <vector>

#include "core/state/DrawingSurface.h"

namespace skein {

struct SurfaceCall {
  enum class Kind { FillRect, DrawRect, Line, Polygon, Text };
  Kind kind = Kind::FillRect;
  SurfaceColor color;
  int penSize = 1;
  std::vector<PointD> points;  // rectangles: (left, top), (width, height)
  std::string text;
};

class RecordingSurface : public DrawingSurface {
 public:
  static constexpr double kCharWidth = 7;
  static constexpr double kLineHeight = 12;

  RecordingSurface(double width, double height) : width_(width), height_(height) {}

  double Width() const override { return width_; }
  double Height() const override { return height_; }
  void SetForeColor(SurfaceColor color) override { color_ = color; }
  void SetPenSize(int size) override { pen_ = size; }
  void SetBold(bool bold) override { bold_ = bold; }
  void FillRect(double left, double top, double width, double height) override;
  void DrawRect(double left, double top, double width, double height) override;
  void DrawLine(double x1, double y1, double x2, double y2) override;
  void FillPolygon(const std::vector<PointD>& corners) override;
  void DrawString(std::string_view text, double x, double y) override;
  double StringWidth(std::string_view text) override;
  double StringHeight(std::string_view text, double wrapWidth) override;

  const std::vector<SurfaceCall>& Calls() const { return calls_; }
  void Clear() { calls_.clear(); }

 private:
  void Add(SurfaceCall::Kind kind, std::vector<PointD> points, std::string text = {});

  double width_;
  double height_;
  SurfaceColor color_;
  int pen_ = 1;
  bool bold_ = false;
  std::vector<SurfaceCall> calls_;
};

}  // namespace skein
