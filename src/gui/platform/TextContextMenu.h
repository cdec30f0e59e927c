#pragma once
// The context menu of a text control, with the toolkit's own items, built here. The
// toolkit's menu asks the clipboard whether it holds text before it enables Paste; under X
// that asks the program that holds the clipboard and waits for it on the window's thread,
// seconds for one that hangs. Here Paste is enabled wherever the control takes text, and
// reads the clipboard only once chosen: when it holds no text, nothing changes.

#include <functional>

class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QWidget;

namespace skein {

// What the menu offers and how each item is done.
struct TextMenuItems {
  const char* context = "QLineEdit";  // the toolkit's translations of the captions
  bool editable = true;
  bool canUndo = false;
  bool canRedo = false;
  bool hasSelection = false;
  bool canSelectAll = false;
  std::function<void()> undo, redo, cut, copy, paste, del, selectAll;
};

// The items of a line edit's menu, and of a text area's, done by the control itself.
TextMenuItems LineEditMenuItems(QLineEdit& field);
TextMenuItems TextAreaMenuItems(QPlainTextEdit& area);

// The menu, a child of `control` that goes once closed; the caller shows it.
QMenu* TextContextMenu(QWidget& control, const TextMenuItems& items);

// The control shows that menu where the user asks for its context menu.
void UseTextContextMenu(QLineEdit& field);
void UseTextContextMenu(QPlainTextEdit& area);

}  // namespace skein
