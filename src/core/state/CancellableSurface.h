#pragma once
// The surface of a drawing beside the window that may be called off (the window closing,
// another network shown, a newer copy asked for): once it is, nothing more is drawn or
// measured, and what is left of the drawing is quick arithmetic.

#include <atomic>
#include <string_view>
#include <vector>

#include "core/state/DrawingSurface.h"

namespace skein {

class CancellableSurface : public DrawingSurface {
 public:
  CancellableSurface(DrawingSurface& g, const std::atomic<bool>& cancel) : g_(g), cancel_(cancel) {}
  double Width() const override { return g_.Width(); }
  double Height() const override { return g_.Height(); }
  void SetForeColor(SurfaceColor color) override { g_.SetForeColor(color); }
  void SetPenSize(int size) override { g_.SetPenSize(size); }
  void SetBold(bool bold) override { g_.SetBold(bold); }
  void FillRect(double left, double top, double width, double height) override {
    if (!Cancelled()) g_.FillRect(left, top, width, height);
  }
  void DrawRect(double left, double top, double width, double height) override {
    if (!Cancelled()) g_.DrawRect(left, top, width, height);
  }
  void DrawLine(double x1, double y1, double x2, double y2) override {
    if (!Cancelled()) g_.DrawLine(x1, y1, x2, y2);
  }
  void FillPolygon(const std::vector<PointD>& corners) override {
    if (!Cancelled()) g_.FillPolygon(corners);
  }
  void DrawString(std::string_view text, double x, double y) override {
    if (!Cancelled()) g_.DrawString(text, x, y);
  }
  double StringWidth(std::string_view text) override { return Cancelled() ? 0 : g_.StringWidth(text); }
  double StringHeight(std::string_view text, double wrapWidth) override {
    return Cancelled() ? 0 : g_.StringHeight(text, wrapWidth);
  }

 private:
  bool Cancelled() const { return cancel_.load(std::memory_order_relaxed); }
  DrawingSurface& g_;
  const std::atomic<bool>& cancel_;
};

}  // namespace skein
