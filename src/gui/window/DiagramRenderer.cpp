#include "gui/window/DiagramRenderer.h"

#include <QPainter>
#include <bit>
#include <new>
#include <utility>

#include "core/diagram/DiagramDisplayList.h"
#include "core/diagram/DiagramDrawing.h"
#include "core/platform/FailurePoint.h"
#include "core/state/CancellableSurface.h"
#include "core/state/DiagramMapping.h"
#include "core/state/WindowState.h"
#include "gui/platform/CanvasView.h"
#include "gui/platform/Command.h"
#include "gui/platform/PainterSurface.h"

namespace skein {

// Where and how a picture is drawn on the canvas.
struct DiagramView {
  PointD origin;  // the diagram's top-left corner on the canvas
  double width = 0;  // the diagram area
  double height = 0;
  QSize size;  // the canvas
  qreal ratio = 1;
  QFont font;
  bool operator==(const DiagramView&) const = default;
};

// What one drawing reads, copied on the window's thread, and what it was copied from.
struct DiagramDrawingCopy {
  std::weak_ptr<DataSetClass> project;
  std::weak_ptr<NetworkClass> source;
  // Held, so that an address names the same node for as long as the copy lives.
  std::vector<std::shared_ptr<NetworkDiagramNodeClass>> sourceNodes;
  NetworkClass network;  // the members, the counts and the nodes' drawn fields
  DiagramView view;
};

namespace {

FailurePoint drawingsToFail;

// Whether `copy` was taken of `network` in the open project.
bool Of(const DiagramDrawingCopy& copy, const WindowState& state, const std::shared_ptr<NetworkClass>& network) {
  return network && copy.source.lock() == network && copy.project.lock() == state.theDataSet;
}

bool SameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

// Copies of sparse counts share their cells until either changes (and then takes cells of
// its own), so while the copy holds them, the same cells mean the same counts.
bool SameCells(const SparseToFromCounts& a, const SparseToFromCounts& b) {
  return a.size() == b.size() && a.RowEnds().data() == b.RowEnds().data() && a.RowEnds().size() == b.RowEnds().size();
}

bool SameNodes(const DiagramDrawingCopy& copy, const NetworkClass& network) {
  if (network.nodes.size() != copy.sourceNodes.size()) return false;
  for (size_t i = 0; i < network.nodes.size(); ++i) {
    const NetworkDiagramNodeClass* node = network.nodes[i].get();
    if (node != copy.sourceNodes[i].get()) return false;
    if (!node) continue;
    const NetworkDiagramNodeClass& drawn = *copy.network.nodes[i];
    if (!SameBits(node->x, drawn.x) || !SameBits(node->y, drawn.y) || node->highlight != drawn.highlight ||
        node->anchored != drawn.anchored)
      return false;
  }
  return true;
}

// Whether a drawing of `copy` is what the paint would draw now.
bool DrawnFrom(const DiagramDrawingCopy& copy, const std::shared_ptr<DataSetClass>& project,
               const std::shared_ptr<NetworkClass>& network, const DiagramView& view) {
  const NetworkClass& n = *network;
  return copy.project.lock() == project && copy.source.lock() == network && copy.view == view &&
         n.members == copy.network.members && n.toFromArray == copy.network.toFromArray &&
         SameCells(n.toFromSparse, copy.network.toFromSparse) &&
         n.toFromWideCounts == copy.network.toFromWideCounts && SameNodes(copy, n);
}

std::shared_ptr<const DiagramDrawingCopy> CopyOf(const std::shared_ptr<DataSetClass>& project,
                                                 const std::shared_ptr<NetworkClass>& network,
                                                 const DiagramView& view) {
  auto copy = std::make_shared<DiagramDrawingCopy>();
  copy->project = project;
  copy->source = network;
  copy->sourceNodes = network->nodes;
  copy->network = DrawingCopyOf(*network);
  copy->view = view;
  return copy;
}

}  // namespace

DiagramRenderer::DiagramRenderer(WindowState& state, CanvasView& canvas)
    : QObject(&canvas), state_(state), canvas_(&canvas) {
  // Every change of project or network comes through a command.
  syncHook_ = AddSyncHook([this] { KeepOnly(ShownHere()); });
  // The drawing's thread sends a bare signal: what the window's thread reads then was made
  // by itself (this connection) or comes with the task it waits for, never from the captures
  // of a call that the drawing's thread posted, ordered by nothing but Qt's own queue.
  connect(this, &DiagramRenderer::DrawingDone, this, &DiagramRenderer::Finished, Qt::QueuedConnection);
}

DiagramRenderer::~DiagramRenderer() {
  RemoveSyncHook(syncHook_);
  cancel_.store(true, std::memory_order_relaxed);
}

void DiagramRenderer::FailDrawingsForTests(int count) { drawingsToFail.FailNext(count); }

bool DiagramRenderer::DrawsInBackground(const NetworkClass& network) {
  return network.nodes.size() > kBackgroundDrawingNodes;
}

std::shared_ptr<NetworkClass> DiagramRenderer::ShownHere() const {
  std::shared_ptr<NetworkClass> network = SelectedNetwork(state_);
  if (network && !DrawsInBackground(*network)) network.reset();
  return network;
}

void DiagramRenderer::KeepOnly(const std::shared_ptr<NetworkClass>& network) {
  if (shown_ && !Of(*shown_, state_, network)) {
    shown_.reset();
    picture_ = QImage();
  }
  // Its copy goes when its thread has seen the call and ended (Finished).
  if (drawing_ && !Of(*drawn_, state_, network)) cancel_.store(true, std::memory_order_relaxed);
}

void DiagramRenderer::Paint(QPainter& painter, const std::shared_ptr<NetworkClass>& network) {
  if (!canvas_ || !state_.theDataSet) return;
  DiagramView view;
  view.origin = DiagramMapping::Of(*network).Origin();
  view.width = static_cast<double>(state_.theDataSet->width);
  view.height = static_cast<double>(state_.theDataSet->height);
  view.size = canvas_->size();
  view.ratio = canvas_->devicePixelRatioF();
  view.font = canvas_->font();
  // A drawing of another network would only keep this one's first picture waiting.
  KeepOnly(network);
  const bool current = shown_ && DrawnFrom(*shown_, state_.theDataSet, network, view);
  if (!current && !drawing_ && !view.size.isEmpty()) Start(CopyOf(state_.theDataSet, network, view));

  if (shown_) {
    // Drawn for another view offset: moved to where that offset puts it until the new one comes.
    painter.drawImage(QPointF(view.origin.x - shown_->view.origin.x, view.origin.y - shown_->view.origin.y),
                      picture_);
    return;
  }
  // The network's first picture is not there yet: its empty diagram area.
  painter.fillRect(QRectF(view.origin.x, view.origin.y, view.width, view.height),
                   QColor(kDiagramBackground.red, kDiagramBackground.green, kDiagramBackground.blue));
}

void DiagramRenderer::Start(std::shared_ptr<const DiagramDrawingCopy> copy) {
  drawn_ = copy;
  cancel_.store(false, std::memory_order_relaxed);
  drawing_.emplace([this, copy] {
    // Sent also when the drawing throws, whose failure Finished takes: without it the
    // renderer would wait for this drawing for good and draw nothing more. The renderer
    // waits for this thread before it goes, and the notices sent to it go with it.
    struct Notice {
      DiagramRenderer* renderer;
      ~Notice() { emit renderer->DrawingDone(); }
    } notice{this};
    if (drawingsToFail.Fails()) throw std::bad_alloc();
    const DiagramView& view = copy->view;
    Picture picture;
    picture.image = QImage(view.size * view.ratio, QImage::Format_ARGB32_Premultiplied);
    picture.image.setDevicePixelRatio(view.ratio);
    picture.image.fill(Qt::transparent);
    {
      // As the paint draws a smaller network: within the diagram area, only what is seen.
      QPainter painter(&picture.image);
      painter.setFont(view.font);
      painter.translate(view.origin.x, view.origin.y);
      painter.setClipRect(QRectF(0, 0, view.width, view.height), Qt::IntersectClip);
      PainterSurface surface(painter, view.width, view.height);
      surface.SetVisibleArea(QRectF(QPointF(-view.origin.x, -view.origin.y), QSizeF(view.size)));
      CancellableSurface g(surface, cancel_);
      picture.edges = DrawNetwork(copy->network, g);
    }
    return picture;
  });
}

void DiagramRenderer::Finished() {
  if (!drawing_) return;
  const std::shared_ptr<const DiagramDrawingCopy> copy = std::move(drawn_);
  std::optional<Picture> picture;
  RunPaint([&] { picture = drawing_->Take(); });
  drawing_.reset();
  if (cancel_.load(std::memory_order_relaxed)) {
    // Called off half-way: the latest picture stays, and the paint starts the next drawing.
    if (canvas_) canvas_->update();
    return;
  }
  // A failed drawing is not tried again until something changes.
  shown_ = copy;
  picture_ = picture ? std::move(picture->image) : QImage();
  const std::shared_ptr<NetworkClass> network = copy->source.lock();
  if (picture && network && network == SelectedNetwork(state_) && copy->project.lock() == state_.theDataSet) {
    DiagramEdgeRecords& records = state_.lineCoordinates;
    records.edges = std::move(picture->edges);
    records.project = state_.theDataSet;
    records.network = network;
  }
  // Drawn for what is no longer shown here (changed inside a command not yet ended).
  KeepOnly(ShownHere());
  if (canvas_) canvas_->update();
}

}  // namespace skein
