#pragma once
// A headless canvas: its size in pixels, which the view reports, and repaint requests,
// which the view turns into a paint. The analysis asks for a repaint with Refresh()
// without knowing whether anything shows the canvas.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace skein {

class CanvasControl {
 public:
  CanvasControl(std::string name, int64_t width, int64_t height)
      : name_(std::move(name)), width_(width), height_(height) {}
  const std::string& Name() const { return name_; }
  int64_t Width() const { return width_; }
  int64_t Height() const { return height_; }
  void SetSize(int64_t width, int64_t height) {
    width_ = width;
    height_ = height;
  }
  // Asks for a paint; it follows later, once.
  void Refresh() {
    ++refreshCount_;
    if (onRefresh) onRefresh();
  }
  uint64_t RefreshCount() const { return refreshCount_; }
  std::function<void()> onRefresh;

 private:
  std::string name_;
  int64_t width_;
  int64_t height_;
  uint64_t refreshCount_ = 0;
};

}  // namespace skein
