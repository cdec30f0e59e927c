#pragma once
// A drawing area whose painting and mouse handling are hooks that the diagram and the
// waterfall fill in. Until they do, it is an empty area the page shows through.

#include <QWidget>
#include <functional>
#include <vector>

#include "core/platform/Controls.h"
#include "core/platform/WheelNotches.h"

class QPainter;

namespace skein {

class CanvasView : public QWidget {
  Q_OBJECT
 public:
  explicit CanvasView(const std::string& name, QWidget* parent = nullptr);

  // Paint: the area to redraw is the painter's clip.
  std::function<void(QPainter& painter, const QRect& dirty)> onPaint;
  // Mouse down: true to receive the following drag and up events. x, y within the canvas.
  std::function<bool(int x, int y)> onMouseDown;
  std::function<void(int x, int y)> onMouseDrag;
  std::function<void(int x, int y)> onMouseUp;
  std::function<void(int x, int y)> onMouseMove;
  // Wheel in whole notches, positive toward the user (down) and to the right; true when
  // handled. A fine wheel's fractions of a notch wait for the next event, so both deltas
  // may be 0.
  std::function<bool(int x, int y, int deltaX, int deltaY)> onMouseWheel;
  std::function<bool(std::vector<ContextMenuItem>& menu, int x, int y)> onConstructContextualMenu;
  std::function<bool(const ContextMenuItem& item)> onContextualMenuAction;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  bool dragging_ = false;
  WheelNotches wheel_;
};

}  // namespace skein
