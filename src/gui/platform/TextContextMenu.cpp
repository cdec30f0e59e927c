#include "gui/platform/TextContextMenu.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

#include "gui/platform/UserClipboard.h"

namespace skein {

namespace {

// Whether an action of the program's windows takes the key: the toolkit's menu then shows
// no key beside the item, as the key does something else.
bool TakenByAnAction(const QKeySequence& key) {
  for (const QWidget* window : QApplication::topLevelWidgets()) {
    for (const QAction* action : window->findChildren<QAction*>()) {
      if (action->shortcuts().contains(key)) return true;
    }
  }
  return false;
}

QString Caption(const char* context, const char* text, QKeySequence::StandardKey key = QKeySequence::UnknownKey) {
  QString caption = QCoreApplication::translate(context, text);
  const QKeySequence sequence(key);
  if (!sequence.isEmpty() && !QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus) &&
      !TakenByAnAction(sequence)) {
    caption += u'\t' + sequence.toString(QKeySequence::NativeText);
  }
  return caption;
}

void Add(QMenu& menu, const QString& caption, const char* name, bool enabled, const std::function<void()>& done) {
  QAction* action = menu.addAction(caption);
  action->setObjectName(QLatin1String(name));
  action->setEnabled(enabled);
  QObject::connect(action, &QAction::triggered, &menu, done);
}

// A line edit's paste of no text deletes its selection, which the toolkit's menu never lets
// it do, its Paste being off then; here no text changes nothing.
void PasteSomeText(QLineEdit& field) {
  if (!QGuiApplication::clipboard()->text().isEmpty()) field.paste();
}

// The toolkit's copy and cut write to the clipboard themselves: they are made only when no
// other program copied after the user's click, and a cut not made keeps its text.
bool CopyIsLatest() { return !UserClipboard::OfApplication().CopiedSinceInput(); }

}  // namespace

TextMenuItems LineEditMenuItems(QLineEdit& field) {
  TextMenuItems items;
  items.editable = !field.isReadOnly();
  items.canUndo = field.isUndoAvailable();
  items.canRedo = field.isRedoAvailable();
  items.hasSelection = field.hasSelectedText() && field.echoMode() == QLineEdit::Normal;
  items.canSelectAll = !field.text().isEmpty() && field.selectedText() != field.text();
  items.undo = [&field] { field.undo(); };
  items.redo = [&field] { field.redo(); };
  items.cut = [&field] {
    if (CopyIsLatest()) field.cut();
  };
  items.copy = [&field] {
    if (CopyIsLatest()) field.copy();
  };
  items.paste = [&field] { PasteSomeText(field); };
  items.del = [&field] { field.del(); };
  items.selectAll = [&field] { field.selectAll(); };
  return items;
}

TextMenuItems TextAreaMenuItems(QPlainTextEdit& area) {
  TextMenuItems items;
  items.context = "QWidgetTextControl";
  items.editable = !area.isReadOnly();
  items.canUndo = area.document()->isUndoAvailable();
  items.canRedo = area.document()->isRedoAvailable();
  items.hasSelection = area.textCursor().hasSelection();
  items.canSelectAll = !area.document()->isEmpty();
  items.undo = [&area] { area.undo(); };
  items.redo = [&area] { area.redo(); };
  items.cut = [&area] {
    if (CopyIsLatest()) area.cut();
  };
  items.copy = [&area] {
    if (CopyIsLatest()) area.copy();
  };
  items.paste = [&area] { area.paste(); };  // a text area's paste of no text changes nothing
  items.del = [&area] { area.textCursor().removeSelectedText(); };
  items.selectAll = [&area] { area.selectAll(); };
  return items;
}

QMenu* TextContextMenu(QWidget& control, const TextMenuItems& items) {
  auto* menu = new QMenu(&control);
  menu->setObjectName("qt_edit_menu");
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const char* c = items.context;
  if (items.editable) {
    Add(*menu, Caption(c, "&Undo", QKeySequence::Undo), "edit-undo", items.canUndo, items.undo);
    Add(*menu, Caption(c, "&Redo", QKeySequence::Redo), "edit-redo", items.canRedo, items.redo);
    menu->addSeparator();
    Add(*menu, Caption(c, "Cu&t", QKeySequence::Cut), "edit-cut", items.hasSelection, items.cut);
  }
  Add(*menu, Caption(c, "&Copy", QKeySequence::Copy), "edit-copy", items.hasSelection, items.copy);
  if (items.editable) {
    // The user asked to paste, so the clipboard is read now, by the paste itself.
    Add(*menu, Caption(c, "&Paste", QKeySequence::Paste), "edit-paste", true, items.paste);
    Add(*menu, Caption(c, "Delete"), "edit-delete", items.hasSelection, items.del);
  }
  menu->addSeparator();
  Add(*menu, Caption(c, "Select All", QKeySequence::SelectAll), "select-all", items.canSelectAll, items.selectAll);
  return menu;
}

void UseTextContextMenu(QLineEdit& field) {
  field.setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(&field, &QWidget::customContextMenuRequested, &field, [&field](const QPoint& at) {
    TextContextMenu(field, LineEditMenuItems(field))->popup(field.mapToGlobal(at));
  });
}

void UseTextContextMenu(QPlainTextEdit& area) {
  area.setContextMenuPolicy(Qt::CustomContextMenu);
  // Asked for over the text area's viewport, where the point is given.
  QObject::connect(&area, &QWidget::customContextMenuRequested, &area, [&area](const QPoint& at) {
    TextContextMenu(area, TextAreaMenuItems(area))->popup(area.viewport()->mapToGlobal(at));
  });
}

}  // namespace skein
