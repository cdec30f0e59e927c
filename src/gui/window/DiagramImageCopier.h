#pragma once
// Edit > "Copy Image". The copy box of a large network takes seconds to draw (4 to 9 s at
// 200,000 nodes), so for a network that the diagram too draws beside the window, the
// command only copies what the drawing reads, and the picture is drawn on a thread of its
// own; the window's thread puts it on the clipboard when it is done. A smaller network is
// drawn in the command, as before.
//
// The clipboard holds the user's last copy: a picture still to come is dropped as soon as
// anything else is copied, by this program or by another one. A clipboard emptied meanwhile
// (its owner gone, or set to none) holds no copy, and the picture still lands. The change's
// own notice tells the two apart (ClipboardNotices): under X, asking the new owner what it
// holds would wait on another program on the window's thread, and one that copied and quit
// at once would answer as an empty clipboard does. Another program's copy made after the
// click or key that chose Copy Image stays too when the window, its thread busy, took the
// click after that copy's notice: the server's times tell (UserClipboard); off X there are
// none.
//
// One picture is drawn at a time. A Copy Image while one is drawn calls that one off, and
// only the latest waits for its turn. What was asked is copied even when the project changes
// meanwhile: the picture comes from the copy and touches nothing of the window. A drawing
// that fails, or cannot start, is reported as a failed command. (Whether there is anything
// to copy is known only once the drawing has found the copy box; a large network whose box
// is empty leaves the clipboard as it was.)

#include <QImage>
#include <QObject>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "core/model/Records.h"
#include "core/platform/BackgroundTask.h"
#include "gui/platform/ClipboardNotices.h"

namespace skein {

struct WindowState;

class DiagramImageCopier : public QObject {
  Q_OBJECT
 public:
  // What one picture is drawn from, copied on the window's thread.
  struct Request {
    NetworkClass network;  // the members, the counts and the nodes' drawn fields
    int64_t areaWidth = 0;  // the project's diagram area
    int64_t areaHeight = 0;
  };
  // Draws a request's picture; once `cancel` is set its picture is not wanted.
  using Drawing = std::function<QImage(const Request& request, const std::atomic<bool>& cancel)>;

  // A child of the window; `draw` draws beside it (a test puts a failing one here).
  explicit DiagramImageCopier(QObject* parent, Drawing draw = Draw);
  // Calls off a drawing under way and waits for its thread.
  ~DiagramImageCopier() override;

  // The selected network's picture goes to the clipboard, now or once drawn; the clipboard
  // keeps its content when there is nothing to copy.
  void Copy(WindowState& state);

  // Whether a picture is being drawn; tests and benchmarks wait for it.
  bool Copying() const { return copying_.has_value(); }

  // Tests: the next `count` drawings cannot start, as when the system gives no thread.
  static void FailStartsForTests(int count);

  // The picture that the command draws of a small network, drawn from the request: its
  // copy box (found here too: at 200,000 nodes that takes tens of milliseconds); a null
  // image when there is nothing to copy.
  static QImage Draw(const Request& request, const std::atomic<bool>& cancel);

 signals:
  // Sent by the drawing's thread when it is done; taken on the window's thread.
  void DrawingDone();

 private:
  void Start(std::shared_ptr<const Request> request);
  void Finished();
  // Nothing asked for so far is to reach the clipboard, when something was copied since.
  void ClipboardChanged();

  const Drawing draw_;
  ClipboardNotices notices_;
  std::shared_ptr<const Request> next_;  // asked for while another was drawn
  std::atomic<bool> cancel_{false};  // calls off the drawing under way
  std::optional<BackgroundTask<QImage>> copying_;  // last: goes first, waiting for the thread
};

// Edit > "Copy Image": the selected network's picture goes to the clipboard through the
// window's copier, now or once drawn. True always.
bool _EditCopyImage_Action(WindowState& state, DiagramImageCopier& copier);

}  // namespace skein
