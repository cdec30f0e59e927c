#include "gui/window/WaterfallCanvasBinding.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <memory>

#include "core/waterfall/WaterfallMenu.h"
#include "core/waterfall/WaterfallPaint.h"
#include "core/waterfall/WaterfallPointer.h"
#include "gui/platform/CanvasView.h"
#include "gui/platform/ControlViews.h"
#include "gui/waterfall/WaterfallPainter.h"
#include "gui/window/Window1.h"
#include "gui/window/WindowCallsFreqsToShow.h"

namespace skein {

namespace {

ContextMenuItem ToContextItem(const WaterfallMenuItem& item) {
  ContextMenuItem c{item.caption, item.index, std::make_shared<WaterfallMenuItem>(item)};
  for (const WaterfallMenuItem& sub : item.submenu) c.submenu.push_back(ToContextItem(sub));
  return c;
}

void BindCanvas(Window1& window, CanvasView& canvas) {
  WindowState& state = window.State();
  // Laid-out label texts are kept from paint to paint while the canvas's font stays. The
  // picture is painted into an image of the canvas (opaque, as the window is) on the
  // band threads, then copied onto the canvas.
  struct Kept {
    std::unique_ptr<QtTextMetrics> metrics;
    QImage image;
  };
  auto kept = std::make_shared<Kept>();
  canvas.onPaint = [&state, &canvas, kept](QPainter& painter, const QRect&) {
    if (!kept->metrics || kept->metrics->Font(false) != canvas.font())
      kept->metrics = std::make_unique<QtTextMetrics>(canvas.font());
    const double ratio = canvas.devicePixelRatioF();
    const QSize size(static_cast<int>(std::ceil(canvas.width() * ratio)),
                     static_cast<int>(std::ceil(canvas.height() * ratio)));
    if (kept->image.size() != size || kept->image.devicePixelRatio() != ratio) {
      kept->image = QImage(size, QImage::Format_RGB32);
      kept->image.setDevicePixelRatio(ratio);
    }
    const WaterfallPicture picture = WaterfallCanvas_Paint(state, *kept->metrics, canvas.width(), canvas.height());
    PaintWaterfall(kept->image, picture, *kept->metrics);
    painter.drawImage(QPointF(0, 0), kept->image);
  };
  canvas.onMouseMove = [&state](int x, int y) { WaterfallCanvas_MouseMove(state, x, y); };
  canvas.onMouseDown = [&state](int x, int y) { return WaterfallCanvas_MouseDown(state, x, y); };
  canvas.onMouseWheel = [&state](int x, int y, int dx, int dy) {
    return WaterfallCanvas_MouseWheel(state, x, y, dx, dy);
  };
  canvas.onConstructContextualMenu = [&state](std::vector<ContextMenuItem>& menu, int, int) {
    std::vector<WaterfallMenuItem> items;
    if (!WaterfallCanvas_ConstructContextualMenu(state, items)) return false;
    for (const WaterfallMenuItem& item : items) menu.push_back(ToContextItem(item));
    return true;
  };
  canvas.onContextualMenuAction = [&window, &state, &canvas](const ContextMenuItem& chosen) {
    const auto item = std::static_pointer_cast<WaterfallMenuItem>(chosen.ref);
    if (!item) return false;
    const WaterfallMenuEffect effect = WaterfallCanvas_ContextualMenuAction(state, *item);
    if (effect.repaintNow) canvas.repaint();
    if (effect.openFilterDialog) WindowCallsFreqsToShow::Open(&window);
    return false;
  };
}

}  // namespace

std::function<void()> BindWaterfallCanvas(Window1& window) {
  WindowState& state = window.State();
  CanvasView* canvas = window.Canvas("WaterfallCanvas");
  if (!canvas) return [] {};
  BindCanvas(window, *canvas);
  // The Qt bar would scroll by its own step as well; these handlers decide the amount.
  if (auto* bar = qobject_cast<ScrollBarView*>(window.Control("WaterfallScrollBarHorizontal"))) {
    bar->onMouseWheel = [&state](int x, int y, int dx, int dy) {
      WaterfallScrollBarHorizontal_MouseWheel(state, x, y, dx, dy);
      return true;
    };
  }
  if (auto* bar = qobject_cast<ScrollBarView*>(window.Control("WaterfallScrollBarVertical"))) {
    bar->onMouseWheel = [&state](int x, int y, int dx, int dy) {
      WaterfallScrollBarVertical_MouseWheel(state, x, y, dx, dy);
      return true;
    };
  }
  return [&state, canvas, seen = state.waterfallRedrawRequests]() mutable {
    if (state.waterfallRedrawRequests == seen) return;
    seen = state.waterfallRedrawRequests;
    canvas->update();
  };
}

}  // namespace skein
