#include "gui/platform/ToolkitCopies.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <optional>

#include "gui/platform/UserClipboard.h"

namespace skein {

// A field or a text area, as the selection is read and set through it; neither of these
// takes X's selection.
class TextSelecting {
 public:
  // The control that takes `event` from `watched`: a field itself, or a text area (its
  // viewport for the mouse).
  static std::optional<TextSelecting> Of(QObject* watched, const QEvent& event) {
    if (auto* line = qobject_cast<QLineEdit*>(watched)) return TextSelecting(line, nullptr);
    QObject* area = event.type() == QEvent::KeyPress ? watched : watched->parent();
    auto* text = qobject_cast<QPlainTextEdit*>(area);
    if (!text || (event.type() != QEvent::KeyPress && watched != text->viewport())) return std::nullopt;
    return TextSelecting(nullptr, text);
  }

  int Position() const { return line_ ? line_->cursorPosition() : area_->textCursor().position(); }
  bool HasSelection() const { return line_ ? line_->hasSelectedText() : area_->textCursor().hasSelection(); }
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
    if (line_) return line_->setSelection(anchor, position - anchor);
    QTextCursor cursor = area_->textCursor();
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    area_->setTextCursor(cursor);
  }
  void SelectAll() { line_ ? line_->selectAll() : area_->selectAll(); }
  // A text area's double click: the word at `point` of its viewport.
  void SelectWordAt(const QPoint& point) {
    QTextCursor cursor = area_->cursorForPosition(point);
    cursor.select(QTextCursor::WordUnderCursor);
    area_->setTextCursor(cursor);
  }
  bool IsField() const { return line_ != nullptr; }

 private:
  TextSelecting(QLineEdit* line, QPlainTextEdit* area) : line_(line), area_(area) {}
  QLineEdit* line_;
  QPlainTextEdit* area_;
};

namespace {

// Each key that selects, the move that it makes, and whether a field makes it (a field has
// no lines or pages).
struct SelectingKey {
  QKeySequence::StandardKey selects;
  QKeySequence::StandardKey moves;
  bool inField = true;
};
constexpr SelectingKey kSelectingKeys[] = {
    {QKeySequence::SelectNextChar, QKeySequence::MoveToNextChar},
    {QKeySequence::SelectPreviousChar, QKeySequence::MoveToPreviousChar},
    {QKeySequence::SelectNextWord, QKeySequence::MoveToNextWord},
    {QKeySequence::SelectPreviousWord, QKeySequence::MoveToPreviousWord},
    {QKeySequence::SelectStartOfLine, QKeySequence::MoveToStartOfLine},
    {QKeySequence::SelectEndOfLine, QKeySequence::MoveToEndOfLine},
    {QKeySequence::SelectStartOfBlock, QKeySequence::MoveToStartOfBlock},
    {QKeySequence::SelectEndOfBlock, QKeySequence::MoveToEndOfBlock},
    {QKeySequence::SelectStartOfDocument, QKeySequence::MoveToStartOfDocument, false},
    {QKeySequence::SelectEndOfDocument, QKeySequence::MoveToEndOfDocument, false},
    {QKeySequence::SelectNextLine, QKeySequence::MoveToNextLine, false},
    {QKeySequence::SelectPreviousLine, QKeySequence::MoveToPreviousLine, false},
    {QKeySequence::SelectNextPage, QKeySequence::MoveToNextPage, false},
    {QKeySequence::SelectPreviousPage, QKeySequence::MoveToPreviousPage, false},
};

}  // namespace

ToolkitCopies::ToolkitCopies(const UserClipboard& rule) : rule_(rule) {
  if (QGuiApplication::clipboard()->supportsSelection()) QCoreApplication::instance()->installEventFilter(this);
}

bool ToolkitCopies::SelectionGivesWay() const { return rule_.CopiedSinceInput(QClipboard::Selection); }

bool ToolkitCopies::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (handing_ || (type != QEvent::KeyPress && type != QEvent::MouseButtonRelease &&
                   type != QEvent::MouseButtonDblClick)) {
    return false;
  }
  if (type == QEvent::KeyPress) {
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if ((key.matches(QKeySequence::Copy) || key.matches(QKeySequence::Cut)) && rule_.CopiedSinceInput()) {
      event->accept();
      return true;
    }
  }
  std::optional<TextSelecting> control = TextSelecting::Of(watched, *event);
  if (!control) return false;
  if (type == QEvent::KeyPress) return TakeKey(*control, *watched, static_cast<const QKeyEvent&>(*event));
  auto& mouse = static_cast<QMouseEvent&>(*event);
  // Only the left button selects; a field's double click leaves the taking to its release.
  if (mouse.button() != Qt::LeftButton || (type == QEvent::MouseButtonDblClick && control->IsField()) ||
      !SelectionGivesWay()) {
    return false;
  }
  if (type == QEvent::MouseButtonDblClick) {
    control->SelectWordAt(mouse.position().toPoint());
    return true;
  }
  return TakeRelease(*control, *watched, mouse);
}

bool ToolkitCopies::TakeKey(TextSelecting& control, QObject& receiver, const QKeyEvent& key) {
  if (key.matches(QKeySequence::SelectAll)) {
    if (!SelectionGivesWay()) return false;
    control.SelectAll();
    return true;
  }
  for (const SelectingKey& k : kSelectingKeys) {
    if (!key.matches(k.selects)) continue;
    const QList<QKeySequence> moves = QKeySequence::keyBindings(k.moves);
    if ((control.IsField() && !k.inField) || moves.isEmpty() || !SelectionGivesWay()) return false;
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

bool ToolkitCopies::TakeRelease(TextSelecting& control, QObject& receiver, QMouseEvent& release) {
  if (!control.HasSelection()) return false;
  const int anchor = control.Anchor();
  const int position = control.Position();
  control.Collapse();
  handing_ = true;
  QCoreApplication::sendEvent(&receiver, &release);
  handing_ = false;
  // A release that moved the cursor (a click into a text area's selection) ends the selection.
  if (!control.HasSelection() && control.Position() == position) control.Select(anchor, position);
  return true;
}

}  // namespace skein
