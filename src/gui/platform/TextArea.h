#pragma once
// The program's editable text area. Its context menu is TextContextMenu's, which asks no
// other program what the clipboard holds. It takes in no clipboard or dropped contents
// that hold no format at all: the toolkit's text area crashes on them, and they are what an
// emptied X clipboard, or an owner that never answers, gives a paste or a middle click.
// And a paste or a drop is cut where it would hold the window (PasteBounds), with a word;
// a drag's move that is cut is taken as a copy of what fits, or not at all, so that the
// dragged text never goes from where it was unless it lands whole. A drag is answered so
// while it hovers, where its source learns what will become of its text (DragOver). Its own
// text dragged out to be moved leaves only once the drop took it as a move (DragOut).
// Its copy and cut give way to another program's copy made after the user asked
// (UserClipboard, ToolkitCopies).

#include <QPlainTextEdit>
#include <QPoint>
#include <optional>

#include "gui/platform/DragOver.h"

class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;
class QMouseEvent;

namespace skein {

struct DropCut;
struct PastePlace;

class TextArea : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit TextArea(QWidget* parent = nullptr);

 signals:
  // A paste or a drop was cut or refused, as `message` tells the user. Sent while the paste
  // or drop is still being handled: a receiver that shows a modal box queues it.
  void PasteLimited(const QString& message);

 protected:
  // Every paste, middle click and drop comes in through these.
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  // A press on the selection that the toolkit would start its drag from starts this area's.
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void StartDrag();
  // The toolkit's answer to a drag where it stands, made to say what the drop will take.
  void AnswerHover(QDragMoveEvent& event);
  // How a drop of `text` where `event` stands is bounded, as its drag asks and allows.
  DropCut BoundAt(const QString& text, const QDropEvent& event) const;
  // Where a paste or a drop goes that replaces the text from `start` to `end`.
  PastePlace Replacing(int start, int end) const;
  // Where a move of the text from `start` to `end` within the area goes at `at`, once the
  // toolkit has removed the moved text, as it does before it inserts it.
  PastePlace AfterMoving(int start, int end, int at) const;
  // The characters with no blank between them and `position`, before it or after it;
  // counted only as far as PasteBounds looks.
  size_t RunBefore(int position) const;
  size_t RunAfter(int position) const;

  DragOver dragOver_;
  std::optional<QPoint> dragFrom_;  // the press that a move of the mouse makes a drag of
};

}  // namespace skein
