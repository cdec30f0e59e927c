#pragma once
// A contextual click on a widget, and the choice the user makes in the menu it brings up.

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace skein::test {

// A contextual click at `at` of `widget`; the items named in `path` (a submenu's caption
// first) are chosen as the user would, with the keyboard. An empty path dismisses the
// menu. Returns whether a menu came up.
inline bool ChooseFromContextMenu(QWidget& widget, QPoint at, const std::vector<std::string>& path) {
  auto shown = std::make_shared<bool>(false);
  auto remaining = std::make_shared<std::vector<std::string>>(path);
  auto step = std::make_shared<std::function<void()>>();
  std::weak_ptr<std::function<void()>> again = step;
  *step = [shown, remaining, again] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    *shown = true;
    if (remaining->empty()) {
      menu->close();
      return;
    }
    const QString caption = QString::fromStdString(remaining->front());
    remaining->erase(remaining->begin());
    for (QAction* a : menu->actions()) {
      if (a->text() != caption) continue;
      menu->setActiveAction(a);
      if (a->menu()) {
        QTest::keyClick(menu, Qt::Key_Right);
        if (auto next = again.lock()) QTimer::singleShot(0, [next] { (*next)(); });
      } else {
        QTest::keyClick(menu, Qt::Key_Return);
      }
      return;
    }
    ADD_FAILURE() << "no menu item " << caption.toStdString();
    menu->close();
  };
  QTimer::singleShot(0, [step] { (*step)(); });
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget.mapToGlobal(at));
  QApplication::sendEvent(&widget, &event);
  QApplication::processEvents();
  return *shown;
}

}  // namespace skein::test
