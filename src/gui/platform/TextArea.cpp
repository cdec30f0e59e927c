#include "gui/platform/TextArea.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QTextBlock>
#include <optional>
#include <string_view>

#include "core/platform/PasteBounds.h"
#include "gui/platform/DragOut.h"
#include "gui/platform/TextContextMenu.h"
#include "gui/platform/UserClipboard.h"

namespace skein {

namespace {

bool HoldsAnything(const QMimeData* source) { return source && !source->formats().isEmpty(); }

std::u16string_view View(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())};
}

}  // namespace

TextArea::TextArea(QWidget* parent) : QPlainTextEdit(parent) {
  UseTextContextMenu(*this);
  UserClipboard::OfApplication();  // sees the other programs' copies from now on
}

bool TextArea::canInsertFromMimeData(const QMimeData* source) const {
  return HoldsAnything(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

void TextArea::insertFromMimeData(const QMimeData* source) {
  if (!HoldsAnything(source)) return;
  const QString text = source->text();
  if (text.isEmpty()) return;
  const QTextCursor cursor = textCursor();
  const PasteCut cut = BoundPaste(View(text), Replacing(cursor.selectionStart(), cursor.selectionEnd()));
  // Straight into the document as one edit, which one undo takes back. The toolkit's own
  // paste builds a document of the text first and copies it over, twice the work.
  if (cut.kept > 0) insertPlainText(text.left(static_cast<qsizetype>(cut.kept)));
  ensureCursorVisible();
  if (cut.limit != PasteCut::Limit::None) emit PasteLimited(QString::fromStdString(PasteCutMessage(View(text), cut)));
}

// Answered by the toolkit: the move that follows at once answers for where the drag stands.
// A refused entry would keep the drag's moves, drop and leave from the area.
void TextArea::dragEnterEvent(QDragEnterEvent* event) {
  dragOver_.Text(*event);
  dragOver_.Hand(*event, [this](QDragEnterEvent& handed) { QPlainTextEdit::dragEnterEvent(&handed); });
}

void TextArea::dragMoveEvent(QDragMoveEvent* event) {
  dragOver_.Text(*event);
  dragOver_.Hand(*event, [this](QDragMoveEvent& handed) { QPlainTextEdit::dragMoveEvent(&handed); });
  AnswerHover(*event);
}

void TextArea::dragLeaveEvent(QDragLeaveEvent* event) {
  QPlainTextEdit::dragLeaveEvent(event);
  const std::string why = dragOver_.Leave(*viewport());
  if (!why.empty()) emit PasteLimited(QString::fromStdString(why));
}

// The drag's source takes the last answer made while it hovered for what became of its text:
// a move removes it there, whatever the drop then takes. So a drop that will be cut is
// answered as a copy, and one that will be refused is refused, where the drag stands.
void TextArea::AnswerHover(QDragMoveEvent& event) {
  const QString& text = dragOver_.Text(event);
  if (!event.isAccepted() || text.isEmpty() || isReadOnly()) {
    dragOver_.Refuse(event, {});
    return;
  }
  const DropCut drop = BoundAt(text, event);
  if (drop.take == DropCut::Take::Nothing) {
    dragOver_.Refuse(event, DropCutMessage(View(text), drop, event.proposedAction() == Qt::MoveAction));
    return;
  }
  if (drop.take == DropCut::Take::Copy) {
    event.setDropAction(Qt::CopyAction);
    event.accept();
  }
  dragOver_.Allow();
}

// The toolkit removes moved text before the drop's answer could say that it was cut: from
// this area as it inserts, from another area once the drop answers a move. So a cut or
// refused drop is answered as a copy, or not taken, before the toolkit sees it, as it was
// answered while the drag hovered.
void TextArea::dropEvent(QDropEvent* event) {
  const QString text = dragOver_.Text(*event);
  const auto toolkit = [this](QDropEvent& handed) { QPlainTextEdit::dropEvent(&handed); };
  if (text.isEmpty() || isReadOnly() || BoundAt(text, *event).take == DropCut::Take::AsDragged) {
    dragOver_.Hand(*event, toolkit);
    dragOver_.Dropped();
    return;
  }
  dragOver_.Dropped();
  const DropCut drop = BoundAt(text, *event);
  if (drop.take == DropCut::Take::Copy) {
    QMimeData kept;
    kept.setText(text.left(static_cast<qsizetype>(drop.cut.kept)));
    QDropEvent copy(event->position(), Qt::CopyAction, &kept, event->buttons(), event->modifiers());
    QPlainTextEdit::dropEvent(&copy);
    event->setDropAction(Qt::CopyAction);
    event->accept();
  } else {
    QDragLeaveEvent leave;  // takes the drop's mark away
    QPlainTextEdit::dragLeaveEvent(&leave);
    event->setDropAction(Qt::IgnoreAction);
    event->ignore();
  }
  emit PasteLimited(
      QString::fromStdString(DropCutMessage(View(text), drop, event->proposedAction() == Qt::MoveAction)));
}

DropCut TextArea::BoundAt(const QString& text, const QDropEvent& event) const {
  const int at = cursorForPosition(event.position().toPoint()).position();
  const bool move = event.proposedAction() == Qt::MoveAction;
  const QTextCursor dragged = textCursor();
  std::optional<PastePlace> afterRemoval;
  // A drag from this area has its viewport for source, as the toolkit starts it.
  if (move && event.source() == viewport() && dragged.hasSelection())
    afterRemoval = AfterMoving(dragged.selectionStart(), dragged.selectionEnd(), at);
  return BoundDrop(View(text), Replacing(at, at), move, afterRemoval,
                   event.possibleActions().testFlag(Qt::CopyAction));
}

// The toolkit starts its drag from a press that leaves the selection as it was, on it: on
// the mouse's move with the button held a little way, as here. Its own drag removes the
// dragged text on the last answer made while the drag hovered, which another program's drop
// may belie (DragOut).
void TextArea::mousePressEvent(QMouseEvent* event) {
  const QTextCursor before = textCursor();
  QPlainTextEdit::mousePressEvent(event);
  dragFrom_.reset();
  const QTextCursor after = textCursor();
  const int at = cursorForPosition(event->position().toPoint()).position();
  if (event->button() == Qt::LeftButton && event->modifiers() != Qt::ShiftModifier && before.hasSelection() &&
      after.position() == before.position() && after.anchor() == before.anchor() && at >= before.selectionStart() &&
      at <= before.selectionEnd()) {
    dragFrom_ = event->position().toPoint();
  }
}

void TextArea::mouseMoveEvent(QMouseEvent* event) {
  if (!dragFrom_ || !(event->buttons() & Qt::LeftButton)) {
    dragFrom_.reset();
    QPlainTextEdit::mouseMoveEvent(event);
    return;
  }
  // Kept from the toolkit, which would start its own drag.
  if ((event->position().toPoint() - *dragFrom_).manhattanLength() <= QApplication::startDragDistance()) return;
  dragFrom_.reset();
  StartDrag();
}

void TextArea::mouseReleaseEvent(QMouseEvent* event) {
  dragFrom_.reset();
  QPlainTextEdit::mouseReleaseEvent(event);
}

void TextArea::mouseDoubleClickEvent(QMouseEvent* event) {
  dragFrom_.reset();
  QPlainTextEdit::mouseDoubleClickEvent(event);
}

// As the toolkit's own drag, from the viewport, but the dragged text leaves when the drop
// says it was moved.
void TextArea::StartDrag() {
  auto* drag = new QDrag(viewport());  // the toolkit deletes it once the drop is done
  drag->setMimeData(createMimeDataFromSelection());
  const bool editable = !isReadOnly();
  DragOut::Run(*drag, editable ? Qt::CopyAction | Qt::MoveAction : Qt::CopyAction,
               editable ? Qt::MoveAction : Qt::CopyAction, textCursor());
}

PastePlace TextArea::Replacing(int start, int end) const {
  // Less the paragraph end that every document holds.
  const size_t held = static_cast<size_t>(document()->characterCount() - 1 - (end - start));
  return {held < kAreaMostChars ? kAreaMostChars - held : 0, RunBefore(start), RunAfter(end)};
}

// A run that reaches the moved text joins, once it is gone, the run on its other side.
PastePlace TextArea::AfterMoving(int start, int end, int at) const {
  PastePlace place = Replacing(start, end);
  if (at < start) {
    const size_t after = RunAfter(at);
    place.runBefore = RunBefore(at);
    place.runAfter = after < static_cast<size_t>(start - at) ? after : place.runAfter + static_cast<size_t>(start - at);
  } else if (at > end) {
    const size_t before = RunBefore(at);
    place.runAfter = RunAfter(at);
    place.runBefore = before < static_cast<size_t>(at - end) ? before : place.runBefore + static_cast<size_t>(at - end);
  }
  return place;
}

size_t TextArea::RunBefore(int position) const {
  const QTextBlock block = document()->findBlock(position);
  const QString text = block.text();
  size_t run = 0;
  for (int i = position - block.position(); i > 0 && run <= kLongestRun && !IsPasteBlank(text[i - 1].unicode()); --i) {
    ++run;
  }
  return run;
}

size_t TextArea::RunAfter(int position) const {
  const QTextBlock block = document()->findBlock(position);
  const QString text = block.text();
  size_t run = 0;
  for (int i = position - block.position(); i < text.size() && run <= kLongestRun && !IsPasteBlank(text[i].unicode());
       ++i) {
    ++run;
  }
  return run;
}

}  // namespace skein
