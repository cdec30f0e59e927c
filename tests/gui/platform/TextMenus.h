#pragma once
// A text control's context menu, asked for from the keyboard as a user may ask for it.

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QWidget>

namespace skein::test {

// The menu that came up for `control`, open; null when none did.
inline QMenu* OpenContextMenu(QWidget& control) {
  QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), control.mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(&control, &event);
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// An item of a text control's menu by its name ("edit-paste", "edit-copy"), as the toolkit
// names them too; null when the menu has none.
inline QAction* TextMenuItem(const QMenu& menu, const char* name) { return menu.findChild<QAction*>(name); }

}  // namespace skein::test
