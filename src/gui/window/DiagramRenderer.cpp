#include "gui/window/DiagramRenderer.h"

#include <QPainter>
#include <atomic>
#include <bit>
#include <utility>

#include "core/diagram/DiagramDisplayList.h"
#include "core/diagram/DiagramDrawing.h"
#include "core/state/DiagramMapping.h"
#include "core/state/DrawingSurface.h"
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

// The surface of a drawing that may be called off (the window closing, another network
// shown): once it is, nothing more is drawn or measured, and what is left of the drawing
// is quick arithmetic.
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
  copy->network.members = network->members;
  copy->network.toFromArray = network->toFromArray;
  copy->network.toFromSparse = network->toFromSparse;
  copy->network.toFromWideCounts = network->toFromWideCounts;
  copy->network.nodes.reserve(network->nodes.size());
  for (const auto& node : network->nodes) {
    if (!node) {
      copy->network.nodes.emplace_back();
      continue;
    }
    auto drawn = std::make_shared<NetworkDiagramNodeClass>();
    drawn->x = node->x;
    drawn->y = node->y;
    drawn->highlight = node->highlight;
    drawn->anchored = node->anchored;
    copy->network.nodes.push_back(std::move(drawn));
  }
  copy->view = view;
  return copy;
}

}  // namespace

DiagramRenderer::DiagramRenderer(WindowState& state, CanvasView& canvas)
    : QObject(&canvas), state_(state), canvas_(&canvas) {
  // The drawing's thread sends a bare signal: what the window's thread reads then was made
  // by itself (this connection) or comes with the task it waits for, never from the captures
  // of a call that the drawing's thread posted, ordered by nothing but Qt's own queue.
  connect(this, &DiagramRenderer::DrawingDone, this, &DiagramRenderer::Finished, Qt::QueuedConnection);
}

DiagramRenderer::~DiagramRenderer() { cancel_.store(true, std::memory_order_relaxed); }

bool DiagramRenderer::DrawsInBackground(const NetworkClass& network) {
  return network.nodes.size() > kBackgroundDrawingNodes;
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
  const bool current = shown_ && DrawnFrom(*shown_, state_.theDataSet, network, view);
  // A drawing of another network would only keep this one's first picture waiting.
  if (drawing_ && (drawn_->source.lock() != network || drawn_->project.lock() != state_.theDataSet))
    cancel_.store(true, std::memory_order_relaxed);
  if (!current && !drawing_ && !view.size.isEmpty()) Start(CopyOf(state_.theDataSet, network, view));

  if (shown_ && shown_->source.lock() == network && shown_->project.lock() == state_.theDataSet) {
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
    // The renderer waits for this thread before it goes, and the notices posted to it go with it.
    emit DrawingDone();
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
  if (canvas_) canvas_->update();
}

}  // namespace skein
