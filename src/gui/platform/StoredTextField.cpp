#include "gui/platform/StoredTextField.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <limits>
#include <utility>

namespace skein {

StoredTextField& StoredTextField::Edit(QLineEdit& field, std::string stored) {
  StoredTextField* editing = Of(&field);
  if (!editing) editing = new StoredTextField(field);  // a child of the field
  editing->Start(std::move(stored));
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

void StoredTextField::Start(std::string stored) {
  edit_ = EditedText(std::move(stored));
  showing_ = true;
  // The toolkit's default limit would cut a long text.
  field_.setMaxLength(std::numeric_limits<int>::max());
  field_.setText(edit_.Field());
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
  edit_.Change(ReadFieldChange(edit_.Field(), was_, text, field_.cursorPosition()));
  was_ = Now();
}

void StoredTextField::Moved() {
  if (showing_) return;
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
  if (watched != &field_ || (type != QEvent::KeyPress && type != QEvent::ContextMenu) || field_.isReadOnly()) {
    return false;
  }
  if (type == QEvent::KeyPress) {
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (key.matches(QKeySequence::Undo)) {
      Undo();
      return true;
    }
    if (key.matches(QKeySequence::Redo)) {
      Redo();
      return true;
    }
    return false;
  }
  ShowContextMenu(static_cast<const QContextMenuEvent&>(*event));
  return true;
}

namespace {

// Whether `action` of a line edit's own menu is `item` ("&Undo", "&Redo"): newer toolkits
// name them ("edit-undo"), older ones only caption them, as the toolkit does here.
bool IsItem(const QAction& action, const char* name, const char* item) {
  return action.objectName() == QLatin1String(name) || action.text().startsWith(QLineEdit::tr(item));
}

}  // namespace

// The field's own menu, with its Undo and Redo taken over.
void StoredTextField::ShowContextMenu(const QContextMenuEvent& event) {
  QMenu* menu = field_.createStandardContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (QAction* action : menu->actions()) {
    const bool undo = IsItem(*action, "edit-undo", "&Undo");
    if (!undo && !IsItem(*action, "edit-redo", "&Redo")) continue;
    disconnect(action, &QAction::triggered, nullptr, nullptr);
    action->setEnabled(undo ? CanUndo() : CanRedo());
    connect(action, &QAction::triggered, this, undo ? &StoredTextField::Undo : &StoredTextField::Redo);
  }
  menu->popup(event.globalPos());
}

}  // namespace skein
