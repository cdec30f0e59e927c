#include "gui/window/DiagramCanvas.h"

#include <QPainter>
#include <QPointer>
#include <stdexcept>
#include <string>

#include "core/diagram/DiagramCopyBox.h"
#include "core/diagram/DiagramDisplayList.h"
#include "core/diagram/DiagramDrawing.h"
#include "core/platform/FailurePoint.h"
#include "core/state/DiagramMapping.h"
#include "core/state/WindowState.h"
#include "gui/platform/CanvasView.h"
#include "gui/platform/PainterSurface.h"
#include "gui/window/DiagramRenderer.h"

namespace skein {

namespace {

FailurePoint copyImagesToFail;

QColor ToQt(SurfaceColor c) { return QColor(c.red, c.green, c.blue); }

// Draws with the diagram's top-left corner at `origin` of the painter, within the diagram
// area only (what lies beyond it is not part of the picture): `draw` draws the network at
// diagram coordinates.
template <class Draw>
void DrawAt(QPainter& painter, QPointF origin, double width, double height, const QRectF& visible, Draw draw) {
  painter.save();
  painter.translate(origin);
  painter.setClipRect(QRectF(0, 0, width, height), Qt::IntersectClip);
  PainterSurface g(painter, width, height);
  g.SetVisibleArea(visible.translated(-origin));
  draw(g);
  painter.restore();
}

double AreaWidth(const WindowState& state) { return static_cast<double>(state.theDataSet->width); }
double AreaHeight(const WindowState& state) { return static_cast<double>(state.theDataSet->height); }

}  // namespace

void PaintDiagram(WindowState& state, QPainter& painter, const QRectF& visible) {
  const std::shared_ptr<NetworkClass> network = SelectedNetwork(state);
  if (!network) return;
  const PointD origin = DiagramMapping::Of(*network).Origin();
  DrawAt(painter, QPointF(origin.x, origin.y), AreaWidth(state), AreaHeight(state), visible,
         [&](DrawingSurface& g) { DrawNetworkDiagram(state, g); });
}

void ConnectDiagramCanvas(WindowState& state, CanvasView& canvas) {
  auto* renderer = new DiagramRenderer(state, canvas);  // a child of the canvas
  canvas.onPaint = [&state, renderer](QPainter& painter, const QRect& dirty) {
    const std::shared_ptr<NetworkClass> network = SelectedNetwork(state);
    if (network && DiagramRenderer::DrawsInBackground(*network)) {
      renderer->Paint(painter, network);
      return;
    }
    PaintDiagram(state, painter, QRectF(dirty));
  };
  state.Canvas1.onRefresh = [view = QPointer<CanvasView>(&canvas)] {
    if (view) view->update();
  };
}

QImage DrawCopyBox(const DiagramCopyBox& box, double areaWidth, double areaHeight,
                   const std::function<void(DrawingSurface&)>& draw) {
  QImage image(static_cast<int>(box.width), static_cast<int>(box.height), QImage::Format_RGB32);
  if (copyImagesToFail.Fails()) image = QImage();
  // The system gave no memory for it: a failure, never "nothing to copy".
  if (image.isNull()) {
    throw std::runtime_error("there is not enough memory for a picture of " + std::to_string(box.width) + " by " +
                             std::to_string(box.height) + " pixels.");
  }
  // A new image holds whatever memory it got; the part beyond the diagram area stays background.
  image.fill(ToQt(kDiagramBackground));
  QPainter painter(&image);
  const QRectF all(0, 0, static_cast<double>(box.width), static_cast<double>(box.height));
  DrawAt(painter, QPointF(-box.left, -box.top), areaWidth, areaHeight, all, draw);
  painter.end();
  return image;
}

void FailCopyImagesForTests(int count) { copyImagesToFail.FailNext(count); }

QImage DiagramCopyImage(WindowState& state) {
  const std::shared_ptr<NetworkClass> network = SelectedNetwork(state);
  if (!network) return {};
  const DiagramCopyBox box = ComputeDiagramCopyBox(*network, state.theDataSet->width, state.theDataSet->height);
  if (box.Empty()) return {};
  return DrawCopyBox(box, AreaWidth(state), AreaHeight(state),
                     [&](DrawingSurface& g) { DrawNetworkDiagram(state, g); });
}

}  // namespace skein
