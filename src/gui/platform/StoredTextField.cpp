#include "gui/platform/StoredTextField.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include "gui/platform/Command.h"
#include "gui/platform/UserClipboard.h"

namespace skein {

namespace {

std::string TooLongText(size_t bytes) {
  return "the text is too long for a one-line field: with it the field would hold " + std::to_string(bytes) +
         " bytes, and it takes at most " + std::to_string(kFieldTextBytes) + ". Nothing was put in.";
}

// Told once the event is over: a message box's own event loop may close a cell's editor,
// and the field with it.
void TellLater(std::string message) {
  QTimer::singleShot(0, qApp, [message] { RunCommand([message] { throw std::length_error(message); }); });
}

}  // namespace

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
  connect(QGuiApplication::clipboard(), &QClipboard::selectionChanged, this, &StoredTextField::ClaimSelection);
  UserClipboard::OfApplication();  // sees the other programs' copies from now on
}

void StoredTextField::Begin(EditedText edit, const std::optional<FieldCursor>& cursor) {
  edit_ = std::move(edit);
  showing_ = true;
  // The toolkit's default limit would cut a long text; its drag would carry the "…".
  field_.setMaxLength(std::numeric_limits<int>::max());
  field_.setDragEnabled(false);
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
  emit Edited();
}

// The toolkit's paste of no text deletes the selection; here it changes nothing.
void StoredTextField::PasteFrom(QClipboard::Mode mode) {
  if (field_.isReadOnly()) return;
  const QString clip = QGuiApplication::clipboard()->text(mode);
  if (clip.isEmpty()) return;
  const FieldCursor now = Now();
  Insert(now.selectionLength > 0 ? now.selectionStart : now.position, now.selectionLength, clip);
}

bool StoredTextField::Insert(qsizetype at, qsizetype removed, const QString& text) {
  const size_t size = edit_.StoredSizeAfter(at, removed, text);
  if (size > kFieldTextBytes) {
    TellLater(TooLongText(size));
    return false;
  }
  // A step of its own, as the toolkit makes a paste.
  edit_.Separate();
  Show(edit_.Change(FieldChange{at, removed, text}));
  edit_.Separate();
  return true;
}

bool StoredTextField::CopyUnlessLater() {
  if (!field_.hasSelectedText() || field_.echoMode() != QLineEdit::Normal) return true;
  const FieldCursor now = Now();
  // The clipboard holds text: a stray byte goes as the U+FFFD that the field shows for it.
  return UserClipboard::OfApplication().SetText(TextOfBytes(edit_.Stored(now.selectionStart, now.selectionLength)));
}

void StoredTextField::CutToEnd() {
  const int from = field_.cursorPosition();
  field_.setSelection(from, static_cast<int>(field_.text().size()) - from);
  Cut();
}

void StoredTextField::CutAll() {
  field_.selectAll();
  Cut();
}

void StoredTextField::Cut() {
  // Nothing is lost: the text stays where its copy gave way to another program's later one.
  if (field_.isReadOnly() || !field_.hasSelectedText() || !CopyUnlessLater()) return;
  const FieldCursor now = Now();
  edit_.Separate();  // apart from the typing before it, as the toolkit's own cut is
  Show(edit_.Change(FieldChange{now.selectionStart, now.selectionLength, {}}));
}

// The toolkit puts the field's shown selection on X's selection after each key and each
// release of the left button. Where that stands for other bytes (a "…", a stray byte), the
// text it stands for goes there instead, at once: no other program can ask in between.
void StoredTextField::ClaimSelection() {
  QClipboard& clipboard = *QGuiApplication::clipboard();
  if (claiming_ || !field_.hasFocus() || !field_.hasSelectedText() || field_.echoMode() != QLineEdit::Normal ||
      !clipboard.ownsSelection()) {
    return;
  }
  // Read only when the data is this program's own: another program's, had it just taken
  // the selection, would be asked for its text and waited on.
  const QMimeData* data = clipboard.mimeData(QClipboard::Selection);
  const QString shown = field_.selectedText();
  if (!data || data->metaObject() != &QMimeData::staticMetaObject || data->text() != shown) return;
  const FieldCursor now = Now();
  const QString stored = TextOfBytes(edit_.Stored(now.selectionStart, now.selectionLength));
  if (stored == shown) return;
  claiming_ = true;
  clipboard.setText(stored, QClipboard::Selection);
  claiming_ = false;
}

// The toolkit's middle click pastes X's selection, and a drop its text, where they land;
// here one that brings no text changes nothing, and a long one comes in as a paste does.
bool StoredTextField::TakeMouseRelease(const QMouseEvent& release) {
  QClipboard& clipboard = *QGuiApplication::clipboard();
  if (release.button() != Qt::MiddleButton || !clipboard.supportsSelection()) return false;
  const QString text = clipboard.text(QClipboard::Selection);
  field_.deselect();
  if (!text.isEmpty()) Insert(field_.cursorPosition(), 0, text);
  return true;
}

// The drag's source takes the answer made while it hovers for what became of its text, and
// the field answers any text as taken: a move would remove the text that the drop then
// refuses. Refused here, by the drop's own rule, at each move; an entry is refused only when
// it brings no text, as a refused entry keeps the drag's moves and leave from the field.
bool StoredTextField::RefuseDrag(QDragMoveEvent& drag, bool bounded) {
  const QString& text = dragOver_.Text(drag);
  const size_t size = text.isEmpty() || !bounded
                          ? 0
                          : edit_.StoredSizeAfter(field_.cursorPositionAt(drag.position().toPoint()), 0, text);
  if (!text.isEmpty() && size <= kFieldTextBytes) {
    dragOver_.Allow();
    return false;
  }
  dragOver_.Refuse(drag, text.isEmpty() ? std::string() : TooLongText(size));
  return true;
}

// Straight to the field's own handling, past this filter: the field shows where the drop
// would go, from the text read for the drag.
void StoredTextField::HandOn(QEvent& event) { static_cast<QObject&>(field_).event(&event); }

void StoredTextField::TakeDrop(QDropEvent& drop) {
  const QString text = dragOver_.Text(drop);
  dragOver_.Dropped();
  if (text.isEmpty() || !Insert(field_.cursorPositionAt(drop.position().toPoint()), 0, text)) {
    drop.ignore();
    return;
  }
  drop.acceptProposedAction();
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
  emit Edited();
}

bool StoredTextField::eventFilter(QObject* watched, QEvent* event) {
  // Other events come also while the field is being destroyed, no longer a line edit.
  const QEvent::Type type = event->type();
  if (watched != &field_ ||
      (type != QEvent::KeyPress && type != QEvent::ContextMenu && type != QEvent::InputMethod &&
       type != QEvent::MouseButtonRelease && type != QEvent::DragEnter && type != QEvent::DragMove &&
       type != QEvent::DragLeave && type != QEvent::Drop) ||
      field_.isReadOnly()) {
    return false;
  }
  switch (type) {
    case QEvent::InputMethod:
      if (inputMethod_) return false;  // handed on from here
      TakeInputMethodEvent(*event);
      return true;
    case QEvent::KeyPress:
      return TakeKey(static_cast<const QKeyEvent&>(*event));
    case QEvent::MouseButtonRelease:
      return TakeMouseRelease(static_cast<const QMouseEvent&>(*event));
    case QEvent::DragEnter: {
      auto& enter = static_cast<QDragEnterEvent&>(*event);
      if (!RefuseDrag(enter, false)) dragOver_.Hand(enter, [this](QDragEnterEvent& handed) { HandOn(handed); });
      return true;
    }
    case QEvent::DragMove: {
      auto& move = static_cast<QDragMoveEvent&>(*event);
      if (!RefuseDrag(move, true)) dragOver_.Hand(move, [this](QDragMoveEvent& handed) { HandOn(handed); });
      return true;
    }
    case QEvent::DragLeave:
      if (std::string why = dragOver_.Leave(field_); !why.empty()) TellLater(std::move(why));
      return false;
    case QEvent::Drop:
      TakeDrop(static_cast<QDropEvent&>(*event));
      return true;
    default:
      ShowContextMenu(static_cast<const QContextMenuEvent&>(*event));
      return true;
  }
}

bool StoredTextField::TakeKey(const QKeyEvent& key) {
  const std::pair<QKeySequence::StandardKey, void (StoredTextField::*)()> taken[] = {
      {QKeySequence::Undo, &StoredTextField::Undo},
      {QKeySequence::Redo, &StoredTextField::Redo},
      {QKeySequence::Copy, &StoredTextField::Copy},
      {QKeySequence::Cut, &StoredTextField::Cut},
      // X's keys that cut to the end, or the whole line: the toolkit's copy the shown text.
      {QKeySequence::DeleteEndOfLine, &StoredTextField::CutToEnd},
      {QKeySequence::DeleteCompleteLine, &StoredTextField::CutAll},
  };
  for (const auto& [sequence, done] : taken) {
    if (key.matches(sequence)) {
      (this->*done)();
      return true;
    }
  }
  if (!key.matches(QKeySequence::Paste)) return false;
  // Ctrl+Shift+Insert pastes the selection where the keys are X11's, as the field does.
  const bool selection = key.key() == Qt::Key_Insert && key.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
  PasteFrom(selection ? QClipboard::Selection : QClipboard::Clipboard);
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
