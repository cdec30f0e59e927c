#include "gui/platform/StoredTextField.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <limits>
#include <utility>

namespace skein {

StoredTextField& StoredTextField::Edit(QLineEdit& field, std::string stored) {
  return Start(field, EditedText(std::move(stored)), std::nullopt);
}

StoredTextField& StoredTextField::Resume(QLineEdit& field, Held held) {
  return Start(field, std::move(held.edit), held.cursor);
}

StoredTextField& StoredTextField::Start(QLineEdit& field, EditedText edit, const std::optional<FieldCursor>& cursor) {
  StoredTextField* editing = Of(&field);
  if (!editing) editing = new StoredTextField(field);  // a child of the field
  editing->Begin(std::move(edit), cursor);
  return *editing;
}

StoredTextField* StoredTextField::Of(const QObject* field) {
  return field ? field->findChild<StoredTextField*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

StoredTextField::StoredTextField(QLineEdit& field) : QObject(&field), field_(field) {
  field_.installEventFilter(this);
  connect(&field_, &QLineEdit::textChanged, this, &StoredTextField::TextChanged);
  // Each change is followed by these, with the cursor and selection it left: only a move
  // that no change made ends the run of changes that Undo takes back together.
  connect(&field_, &QLineEdit::cursorPositionChanged, this, &StoredTextField::Moved);
  connect(&field_, &QLineEdit::selectionChanged, this, &StoredTextField::Moved);
}

void StoredTextField::Begin(EditedText edit, const std::optional<FieldCursor>& cursor) {
  edit_ = std::move(edit);
  showing_ = true;
  // The toolkit's default limit would cut a long text.
  field_.setMaxLength(std::numeric_limits<int>::max());
  field_.setText(edit_.Field());
  if (cursor && cursor->selectionLength > 0) {
    // Selected from its end back to the cursor, when that stands at its start.
    const auto start = static_cast<int>(cursor->selectionStart);
    const auto length = static_cast<int>(cursor->selectionLength);
    if (cursor->position == cursor->selectionStart) {
      field_.setSelection(start + length, -length);
    } else {
      field_.setSelection(start, length);
    }
  } else if (cursor) {
    field_.setCursorPosition(static_cast<int>(cursor->position));
  }
  showing_ = false;
  was_ = Now();
}

FieldCursor StoredTextField::Now() const {
  FieldCursor now{field_.cursorPosition(), 0, 0};
  if (field_.hasSelectedText()) {
    now.selectionStart = field_.selectionStart();
    now.selectionLength = field_.selectionLength();
  }
  return now;
}

void StoredTextField::TextChanged(const QString& text) {
  if (showing_) return;
  std::vector<FieldChange> changes;
  if (inputMethod_ && AfterChanges(edit_.Field(), *inputMethod_) == text) changes = *inputMethod_;
  inputMethod_.reset();
  if (changes.empty()) changes.push_back(ReadFieldChange(edit_.Field(), was_, text, field_.cursorPosition()));
  const FieldChange made = edit_.Change(changes);
  if (edit_.Field() != text) {
    // A long text came in by a way not taken here (a drop, the selection's middle click,
    // an input method): the field holds it as its first part and a "…", the cursor after.
    showing_ = true;
    field_.setText(edit_.Field());
    field_.setCursorPosition(static_cast<int>(made.at + made.inserted.size()));
    showing_ = false;
  }
  was_ = Now();
}

void StoredTextField::PasteFrom(QClipboard::Mode mode) {
  const QString clip = QGuiApplication::clipboard()->text(mode);
  if (field_.isReadOnly() || (clip.isEmpty() && !field_.hasSelectedText())) return;
  const FieldCursor now = Now();
  const qsizetype at = now.selectionLength > 0 ? now.selectionStart : now.position;
  // A step of its own, as the toolkit makes a paste.
  edit_.Separate();
  Show(edit_.Change(FieldChange{at, now.selectionLength, clip}));
  edit_.Separate();
}

void StoredTextField::Copy() {
  if (!field_.hasSelectedText() || field_.echoMode() != QLineEdit::Normal) return;
  const FieldCursor now = Now();
  // The clipboard holds text: a stray byte goes as the U+FFFD that the field shows for it.
  QGuiApplication::clipboard()->setText(TextOfBytes(edit_.Stored(now.selectionStart, now.selectionLength)));
}

void StoredTextField::Cut() {
  if (field_.isReadOnly() || !field_.hasSelectedText()) return;
  Copy();
  const FieldCursor now = Now();
  edit_.Separate();  // apart from the typing before it, as the toolkit's own cut is
  Show(edit_.Change(FieldChange{now.selectionStart, now.selectionLength, {}}));
}

// The event is handed on to the field from here, its changes known from where the cursor
// and the selection stand now: the field moves its cursor before it tells of the text.
void StoredTextField::TakeInputMethodEvent(QEvent& event) {
  const auto& input = static_cast<const QInputMethodEvent&>(event);
  inputMethod_ = InputMethodChanges(Now(), input.commitString(), input.replacementStart(), input.replacementLength());
  const QPointer<QLineEdit> field(&field_);
  QCoreApplication::sendEvent(&field_, &event);
  if (!field) return;
  inputMethod_.reset();
  // An event that changed no text may still have moved the cursor or the selection; the
  // next key is read from where they stand now.
  Moved();
}

void StoredTextField::Moved() {
  // An input method's event moves the cursor before it tells of the text it changed.
  if (showing_ || inputMethod_) return;
  const FieldCursor now = Now();
  if (now == was_) return;
  edit_.Separate();
  was_ = now;
}

void StoredTextField::Show(const std::optional<FieldChange>& change) {
  if (!change) return;
  showing_ = true;
  field_.setSelection(static_cast<int>(change->at), static_cast<int>(change->removed));
  field_.insert(change->inserted);
  showing_ = false;
  was_ = Now();
}

bool StoredTextField::eventFilter(QObject* watched, QEvent* event) {
  // Other events come also while the field is being destroyed, no longer a line edit.
  const QEvent::Type type = event->type();
  if (watched != &field_ ||
      (type != QEvent::KeyPress && type != QEvent::ContextMenu && type != QEvent::InputMethod) ||
      field_.isReadOnly()) {
    return false;
  }
  if (type == QEvent::InputMethod) {
    if (inputMethod_) return false;  // handed on from here
    TakeInputMethodEvent(*event);
    return true;
  }
  if (type == QEvent::KeyPress) {
    const auto& key = static_cast<const QKeyEvent&>(*event);
    const std::pair<QKeySequence::StandardKey, void (StoredTextField::*)()> taken[] = {
        {QKeySequence::Undo, &StoredTextField::Undo},
        {QKeySequence::Redo, &StoredTextField::Redo},
        {QKeySequence::Copy, &StoredTextField::Copy},
        {QKeySequence::Cut, &StoredTextField::Cut},
    };
    for (const auto& [sequence, done] : taken) {
      if (key.matches(sequence)) {
        (this->*done)();
        return true;
      }
    }
    if (key.matches(QKeySequence::Paste)) {
      // Ctrl+Shift+Insert pastes the selection where the keys are X11's, as the field does.
      const bool selection =
          key.key() == Qt::Key_Insert && key.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
      PasteFrom(selection ? QClipboard::Selection : QClipboard::Clipboard);
      return true;
    }
    return false;
  }
  ShowContextMenu(static_cast<const QContextMenuEvent&>(*event));
  return true;
}

TextMenuItems StoredTextField::MenuItems() {
  TextMenuItems items = LineEditMenuItems(field_);
  items.canUndo = CanUndo();
  items.canRedo = CanRedo();
  items.undo = [this] { Undo(); };
  items.redo = [this] { Redo(); };
  items.cut = [this] { Cut(); };
  items.copy = [this] { Copy(); };
  items.paste = [this] { Paste(); };
  return items;
}

void StoredTextField::ShowContextMenu(const QContextMenuEvent& event) {
  TextContextMenu(field_, MenuItems())->popup(event.globalPos());
}

}  // namespace skein
