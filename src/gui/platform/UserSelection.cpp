/*
 * Keeps a field's or text area's selecting from taking X's selection when the input came late, by
 * doing the selecting here instead. The filter, installed only where a selection exists, catches
 * key presses, releases and double clicks. TextSelecting finds the control and reads or sets its
 * cursor and anchor. When givesWay says the later selection holds, TakeKey or TakeRelease hands a
 * changed event on with handing_ set, so the filter lets that event pass, and then puts the
 * selection back.
 */
#include "gui/platform/UserSelection.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <optional>
#include <utility>

namespace skein {

// A field or a text area, as the selection is read and set through it; neither of these
// takes X's selection.
class TextSelecting {
 public:
  // The control that takes `event` from `watched`: a field itself, or a text area (its
  // viewport for the mouse).
  static std::optional<TextSelecting> Of(QObject* watched, const QEvent& event) {
    // A field takes keys and the mouse itself, so `watched` is the control whatever the event.
    if (auto* line = qobject_cast<QLineEdit*>(watched)) return TextSelecting(line, nullptr);
    // A text area takes keys itself but the mouse through its viewport, whose parent is the area;
    // a mouse event on any other child of the area is not taken.
    QObject* area = event.type() == QEvent::KeyPress ? watched : watched->parent();
    auto* text = qobject_cast<QPlainTextEdit*>(area);
    if (!text || (event.type() != QEvent::KeyPress && watched != text->viewport())) return std::nullopt;
    return TextSelecting(nullptr, text);
  }

  int Position() const { return line_ ? line_->cursorPosition() : area_->textCursor().position(); }
  bool HasSelection() const { return line_ ? line_->hasSelectedText() : area_->textCursor().hasSelection(); }
  // A field has no anchor to read, so it is the selection's end away from the cursor: with 2..7
  // selected, a cursor at 2 gives 7 and a cursor at 7 gives 2; with nothing selected it is the
  // cursor itself.
  int Anchor() const {
    if (area_) return area_->textCursor().anchor();
    if (!line_->hasSelectedText()) return line_->cursorPosition();
    return line_->cursorPosition() == line_->selectionStart() ? line_->selectionEnd() : line_->selectionStart();
  }

  // Nothing selected, the cursor where it stands.
  void Collapse() {
    if (line_) return line_->deselect();
    QTextCursor cursor = area_->textCursor();
    cursor.clearSelection();
    area_->setTextCursor(cursor);
  }
  void Select(int anchor, int position) {
    // The length is signed: anchor 7 and position 2 give -5, which selects backward and leaves the
    // cursor at 2.
    if (line_) return line_->setSelection(anchor, position - anchor);
    QTextCursor cursor = area_->textCursor();
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    area_->setTextCursor(cursor);
  }
  void SelectAll() { line_ ? line_->selectAll() : area_->selectAll(); }
  // A text area's double click: the word under the mouse.
  bool SelectWordAt(const QMouseEvent& click) {
    // Any other button's double click returns false and goes on to the area untouched.
    if (!area_ || click.button() != Qt::LeftButton) return false;
    // The click's position is in the viewport's coordinates, which cursorForPosition takes.
    QTextCursor cursor = area_->cursorForPosition(click.position().toPoint());
    cursor.select(QTextCursor::WordUnderCursor);
    area_->setTextCursor(cursor);
    return true;
  }

 private:
  TextSelecting(QLineEdit* line, QPlainTextEdit* area) : line_(line), area_(area) {}
  QLineEdit* line_;
  QPlainTextEdit* area_;
};

namespace {

// Each key that selects, and the move that it makes.
constexpr std::pair<QKeySequence::StandardKey, QKeySequence::StandardKey> kSelectingKeys[] = {
    {QKeySequence::SelectNextChar, QKeySequence::MoveToNextChar},
    {QKeySequence::SelectPreviousChar, QKeySequence::MoveToPreviousChar},
    {QKeySequence::SelectNextWord, QKeySequence::MoveToNextWord},
    {QKeySequence::SelectPreviousWord, QKeySequence::MoveToPreviousWord},
    {QKeySequence::SelectNextLine, QKeySequence::MoveToNextLine},
    {QKeySequence::SelectPreviousLine, QKeySequence::MoveToPreviousLine},
    {QKeySequence::SelectNextPage, QKeySequence::MoveToNextPage},
    {QKeySequence::SelectPreviousPage, QKeySequence::MoveToPreviousPage},
    {QKeySequence::SelectStartOfLine, QKeySequence::MoveToStartOfLine},
    {QKeySequence::SelectEndOfLine, QKeySequence::MoveToEndOfLine},
    {QKeySequence::SelectStartOfBlock, QKeySequence::MoveToStartOfBlock},
    {QKeySequence::SelectEndOfBlock, QKeySequence::MoveToEndOfBlock},
    {QKeySequence::SelectStartOfDocument, QKeySequence::MoveToStartOfDocument},
    {QKeySequence::SelectEndOfDocument, QKeySequence::MoveToEndOfDocument},
};

}  // namespace

UserSelection::UserSelection(std::function<bool()> givesWay) : givesWay_(std::move(givesWay)) {
  // Where the clipboard has no selection, nothing is watched at all.
  if (QGuiApplication::clipboard()->supportsSelection()) QCoreApplication::instance()->installEventFilter(this);
}

bool UserSelection::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // An event handed on from here goes straight to the control, so its handling is not taken a
  // second time.
  if (handing_ || (type != QEvent::KeyPress && type != QEvent::MouseButtonRelease &&
                   type != QEvent::MouseButtonDblClick)) {
    return false;
  }
  std::optional<TextSelecting> control = TextSelecting::Of(watched, *event);
  // givesWay_ is asked only for a field's or text area's event; when it says no, the event reaches
  // the control as it came.
  if (!control || !givesWay_()) return false;
  if (type == QEvent::KeyPress) return TakeKey(*control, *watched, static_cast<const QKeyEvent&>(*event));
  if (type == QEvent::MouseButtonDblClick) return control->SelectWordAt(static_cast<const QMouseEvent&>(*event));
  return TakeRelease(*control, *watched, static_cast<QMouseEvent&>(*event));
}

bool UserSelection::TakeKey(TextSelecting& control, QObject& receiver, const QKeyEvent& key) {
  if (key.matches(QKeySequence::SelectAll)) {
    control.SelectAll();
    return true;
  }
  for (const auto& [selecting, move] : kSelectingKeys) {
    const QList<QKeySequence> moves = QKeySequence::keyBindings(move);
    // A selecting key whose move has no binding on this platform cannot be handed on, so the next
    // pair is tried, and at the end the key goes to the control.
    if (!key.matches(selecting) || moves.isEmpty()) continue;
    // Read before the collapse, which forgets it. For example, with anchor 3, cursor 5 and
    // Shift+Right, the move takes the cursor to 6, and 3..6 is selected.
    const int anchor = control.Anchor();
    control.Collapse();
    // The toolkit's own move, so that it goes as far as the selecting key would have.
    QKeyEvent moved(QEvent::KeyPress, moves.front()[0].key(), moves.front()[0].keyboardModifiers());
    moved.setTimestamp(key.timestamp());  // the same input
    handing_ = true;
    QCoreApplication::sendEvent(&receiver, &moved);
    handing_ = false;
    control.Select(anchor, control.Position());
    return true;
  }
  return false;
}

bool UserSelection::TakeRelease(TextSelecting& control, QObject& receiver, QMouseEvent& release) {
  // A release of another button, or one with nothing selected, has no selection to keep and goes
  // on as it came.
  if (release.button() != Qt::LeftButton || !control.HasSelection()) return false;
  const int anchor = control.Anchor();
  const int position = control.Position();
  // Collapsed so that the control's own release handling has nothing to put into X's selection.
  control.Collapse();
  handing_ = true;
  // The same release is handed on so that the control ends its drag; returning true keeps it from
  // arriving a second time.
  QCoreApplication::sendEvent(&receiver, &release);
  handing_ = false;
  // A release that moved the cursor (a click into a text area's selection) ends the selection.
  if (!control.HasSelection() && control.Position() == position) control.Select(anchor, position);
  return true;
}

}  // namespace skein
