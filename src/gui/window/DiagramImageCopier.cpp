#include "gui/window/DiagramImageCopier.h"

#include <QClipboard>
#include <QGuiApplication>
#include <exception>
#include <system_error>
#include <utility>

#include "core/diagram/DiagramCopyBox.h"
#include "core/diagram/DiagramDrawing.h"
#include "core/platform/FailurePoint.h"
#include "core/state/CancellableSurface.h"
#include "core/state/DiagramMapping.h"
#include "core/state/WindowState.h"
#include "gui/platform/Command.h"
#include "gui/platform/UserClipboard.h"
#include "gui/window/DiagramCanvas.h"
#include "gui/window/DiagramRenderer.h"

namespace skein {

namespace {
FailurePoint startsToFail;
}  // namespace

DiagramImageCopier::DiagramImageCopier(QObject* parent, Drawing draw) : QObject(parent), draw_(std::move(draw)) {
  // A bare signal, as the diagram's renderer sends: nothing the window's thread reads then
  // was made by the drawing's thread but what comes with the task it waits for.
  connect(this, &DiagramImageCopier::DrawingDone, this, &DiagramImageCopier::Finished, Qt::QueuedConnection);
  // Sent for every copy, this program's own included, and when another program takes the
  // clipboard; the picture that Finished puts there comes after nothing is pending.
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &DiagramImageCopier::ClipboardChanged);
}

DiagramImageCopier::~DiagramImageCopier() { cancel_.store(true, std::memory_order_relaxed); }

void DiagramImageCopier::FailStartsForTests(int count) { startsToFail.FailNext(count); }

QImage DiagramImageCopier::Draw(const Request& request, const std::atomic<bool>& cancel) {
  const DiagramCopyBox box = ComputeDiagramCopyBox(request.network, request.areaWidth, request.areaHeight);
  if (box.Empty()) return {};
  const auto width = static_cast<double>(request.areaWidth);
  const auto height = static_cast<double>(request.areaHeight);
  return DrawCopyBox(box, width, height, [&](DrawingSurface& g) {
    CancellableSurface surface(g, cancel);
    DrawNetwork(request.network, surface);
  });
}

void DiagramImageCopier::Copy(WindowState& state) {
  const std::shared_ptr<NetworkClass> network = SelectedNetwork(state);
  if (!network) return;
  // Another program's copy made after the click or key that chose this command: the window
  // was busy and took its notice first, when nothing was pending. Later notices drop what is.
  if (UserClipboard::OfApplication().CopiedSinceInput()) return;
  if (!DiagramRenderer::DrawsInBackground(*network)) {
    const QImage image = DiagramCopyImage(state);
    if (image.isNull()) return;
    // Drops a larger picture asked for earlier, which would land on top of this one.
    QGuiApplication::clipboard()->setImage(image);
    return;
  }
  auto request = std::make_shared<Request>();
  request->network = DrawingCopyOf(*network);
  request->areaWidth = state.theDataSet->width;
  request->areaHeight = state.theDataSet->height;
  if (copying_) {
    cancel_.store(true, std::memory_order_relaxed);
    next_ = std::move(request);
    return;
  }
  Start(std::move(request));
}

void DiagramImageCopier::Start(std::shared_ptr<const Request> request) {
  if (startsToFail.Fails()) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
  cancel_.store(false, std::memory_order_relaxed);
  copying_.emplace([this, request = std::move(request)] {
    // Sent also when the drawing throws, whose failure Finished takes. The copier waits
    // for this thread before it goes, and the notices sent to it go with it.
    struct Notice {
      DiagramImageCopier* copier;
      ~Notice() { emit copier->DrawingDone(); }
    } notice{this};
    return draw_(*request, cancel_);
  });
}

void DiagramImageCopier::ClipboardChanged() {
  // Read for every change, so that no notice is left over for a later one.
  const bool copied = notices_.CopyMade();
  if (!next_ && (!copying_ || cancel_.load(std::memory_order_relaxed))) return;
  if (!copied) return;
  cancel_.store(true, std::memory_order_relaxed);
  next_.reset();
}

void DiagramImageCopier::Finished() {
  if (!copying_) return;
  QImage image;
  std::exception_ptr failure;
  try {
    image = copying_->Take();
  } catch (...) {
    failure = std::current_exception();
  }
  copying_.reset();
  if (cancel_.load(std::memory_order_relaxed)) {
    // Neither the picture nor the failure of what was called off is wanted. The next one
    // starts outside the menu's command: its failure is reported here.
    if (next_) RunCommand([&] { Start(std::exchange(next_, nullptr)); });
    return;
  }
  RunCommand([&] {
    if (failure) std::rethrow_exception(failure);
    if (!image.isNull()) QGuiApplication::clipboard()->setImage(image);
  });
}

bool _EditCopyImage_Action(WindowState& state, DiagramImageCopier& copier) {
  copier.Copy(state);
  return true;
}

}  // namespace skein
