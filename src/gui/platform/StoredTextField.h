#pragma once
// A line edit that edits a stored text (see EditedText). It reads each change the field
// makes from where the field's cursor and selection stood, or from the input method's own
// event, and takes over the field's undo and redo, from the keys and from the context
// menu, so that an undone change brings back the very bytes that it removed. It takes in
// every paste, drop and middle click itself, so that a long text reaches the field only as
// the field holds it, one that brings no text changes nothing, and one past kFieldTextBytes
// is refused with a word to the user; a drop is refused so while its drag hovers, where the
// drag's source learns it, and takes the text read for its drag (DragOver). Text leaving the
// field (Copy, Cut, X's selection and X's keys that cut a line) is the whole text that a "…"
// stands for; the toolkit's drag out of a field, which would carry the shown text, stays off.
// A child of its field.

#include <QClipboard>
#include <QObject>
#include <optional>
#include <string>
#include <vector>

#include "gui/platform/DragOver.h"
#include "gui/platform/EditedText.h"
#include "gui/platform/TextContextMenu.h"

class QContextMenuEvent;
class QDragMoveEvent;
class QDropEvent;
class QKeyEvent;
class QLineEdit;
class QMouseEvent;

namespace skein {

class StoredTextField : public QObject {
  Q_OBJECT
 public:
  // Starts editing `stored` in `field`, which shows it as EditableText gives it; what the
  // field could undo goes.
  static StoredTextField& Edit(QLineEdit& field, std::string stored);
  // What edits `field`, if anything does.
  static StoredTextField* Of(const QObject* field);

  // What the user has made of the field so far, with its undo and its cursor, to go on
  // with in another field: a table's editor opened again after the table was rebuilt.
  struct Held {
    EditedText edit;
    FieldCursor cursor;
  };
  Held Hold() const { return {edit_, Now()}; }
  // Goes on editing in `field` from where `held` stood.
  static StoredTextField& Resume(QLineEdit& field, Held held);

  // The stored text as the user's changes in the field made it.
  std::string Stored() const { return edit_.Stored(); }

  // The field's undo and redo, for every place that offers them.
  void Undo() { Show(edit_.Undo()); }
  void Redo() { Show(edit_.Redo()); }
  bool CanUndo() const { return edit_.CanUndo(); }
  bool CanRedo() const { return edit_.CanRedo(); }
  // The clipboard's text in place of the selection, or at the cursor; no text changes nothing.
  void Paste() { PasteFrom(QClipboard::Clipboard); }
  // The text that the selection stands for onto the clipboard; Cut then removes the
  // selection. Not when another program copied after the user asked (UserClipboard).
  void Copy() { CopyUnlessLater(); }
  void Cut();
  // The field's editing items, for its context menu and the Edit menu: Undo, Redo, Cut, Copy
  // and Paste done from here.
  TextMenuItems MenuItems();

 signals:
  // The user changed the stored text.
  void Edited();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit StoredTextField(QLineEdit& field);

  // Edits `field` from `edit`, its cursor put back where it stood (none: at the end).
  static StoredTextField& Start(QLineEdit& field, EditedText edit, const std::optional<FieldCursor>& cursor);
  void Begin(EditedText edit, const std::optional<FieldCursor>& cursor);
  void TextChanged(const QString& text);
  void Moved();
  void Show(const std::optional<FieldChange>& change);
  void ShowContextMenu(const QContextMenuEvent& event);
  void TakeInputMethodEvent(QEvent& event);
  void PasteFrom(QClipboard::Mode mode);
  // `text` in place of the field's units [at, at + removed), as one step of its own; false
  // when it was refused, being too long.
  bool Insert(qsizetype at, qsizetype removed, const QString& text);
  // False when another program's later copy kept the clipboard.
  bool CopyUnlessLater();
  void CutToEnd();
  void CutAll();
  bool TakeKey(const QKeyEvent& key);
  bool TakeMouseRelease(const QMouseEvent& release);
  // True when the drag is refused where it stands, and so not handed on to the field; by
  // the bound only when `bounded`.
  bool RefuseDrag(QDragMoveEvent& drag, bool bounded);
  void HandOn(QEvent& event);
  void TakeDrop(QDropEvent& drop);
  void ClaimSelection();
  FieldCursor Now() const;

  QLineEdit& field_;
  EditedText edit_;
  FieldCursor was_;  // as the cursor and selection stood after the last change
  bool showing_ = false;  // the field is being set from here
  bool claiming_ = false;  // X's selection is being set from here
  DragOver dragOver_;
  // The changes of the input method's event that the field is taking, while it does.
  std::optional<std::vector<FieldChange>> inputMethod_;
};

}  // namespace skein
