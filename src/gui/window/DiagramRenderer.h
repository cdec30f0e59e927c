#pragma once
// A large network's diagram, drawn on a thread of its own. A drawing costs some 40 µs a
// node while the nodes lie near each other, as a new network's do (0.4 s at 10,000 nodes,
// 1.5 s at 30,000), and "Auto Arrange" asks for one at every step it shows, so the window's thread only
// copies what a drawing reads and shows finished pictures. The paint shows the latest
// picture (moved along while a new view offset waits for its own) and, when the network,
// its nodes, its counts or the view differ from what that picture was drawn from, starts
// drawing a copy of them; one drawing runs at a time, and what changes meanwhile goes into
// the next. The edge records for the pointer read-out come with the picture they belong
// to. A smaller network is drawn in the paint itself.
//
// A copy holds every node of its network: after each command, what is not of the large
// network shown in the open project goes (another project, a small network chosen), and a
// drawing of it is called off.

#include <QFont>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include "core/platform/BackgroundTask.h"
#include "core/state/DiagramGeometry.h"

class QPainter;

namespace skein {

struct WindowState;
struct DiagramDrawingCopy;
class CanvasView;

// A network of more nodes than this is drawn away from the window's thread.
inline constexpr size_t kBackgroundDrawingNodes = 1024;

class DiagramRenderer : public QObject {
  Q_OBJECT
 public:
  // A child of the canvas, whose paint it serves.
  DiagramRenderer(WindowState& state, CanvasView& canvas);
  // Calls off a drawing under way and waits for its thread.
  ~DiagramRenderer() override;

  static bool DrawsInBackground(const NetworkClass& network);

  // The paint of the selected network, one that DrawsInBackground.
  void Paint(QPainter& painter, const std::shared_ptr<NetworkClass>& network);

  // Whether a drawing is under way; tests and benchmarks wait for it to be shown.
  bool Drawing() const { return drawing_.has_value(); }

  // The next `count` drawings fail as out of memory would (tests).
  static void FailDrawingsForTests(int count);

 signals:
  // Sent by the drawing's thread when it is done; taken on the window's thread.
  void DrawingDone();

 private:
  struct Picture {
    QImage image;
    std::vector<DiagramEdgeRecord> edges;
  };

  void Start(std::shared_ptr<const DiagramDrawingCopy> copy);
  void Finished();
  // Lets go of the picture and copies that are not of `network` in the open project, and
  // calls off a drawing of another; none: of everything.
  void KeepOnly(const std::shared_ptr<NetworkClass>& network);
  // The selected network when it is drawn here; none otherwise.
  std::shared_ptr<NetworkClass> ShownHere() const;

  WindowState& state_;
  QPointer<CanvasView> canvas_;
  std::shared_ptr<const DiagramDrawingCopy> shown_;  // what picture_ was drawn from
  QImage picture_;
  std::shared_ptr<const DiagramDrawingCopy> drawn_;  // what the drawing under way draws
  std::atomic<bool> cancel_{false};  // calls off the drawing under way
  int syncHook_ = 0;
  std::optional<BackgroundTask<Picture>> drawing_;  // last: goes first, waiting for the thread
};

}  // namespace skein
