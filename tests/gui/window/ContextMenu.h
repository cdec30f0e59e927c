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

// Chooses the items named in `path` (a submenu's caption first) in the next menu that comes
// up while it lives, as the user would, with the keyboard; an empty path dismisses the menu.
class NextMenuChooser : public QObject {
 public:
  explicit NextMenuChooser(std::vector<std::string> path) : remaining_(std::move(path)) {
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Step(); });
    timer_.start(5);
  }
  bool Shown() const { return shown_; }

 private:
  void Step() {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    shown_ = true;
    if (remaining_.empty()) {
      timer_.stop();
      menu->close();
      return;
    }
    const QString caption = QString::fromStdString(remaining_.front());
    remaining_.erase(remaining_.begin());
    for (QAction* a : menu->actions()) {
      if (a->text() != caption) continue;
      menu->setActiveAction(a);
      if (a->menu()) {
        QTest::keyClick(menu, Qt::Key_Right);
      } else {
        timer_.stop();
        QTest::keyClick(menu, Qt::Key_Return);
      }
      return;
    }
    ADD_FAILURE() << "no menu item " << caption.toStdString();
    timer_.stop();
    menu->close();
  }

  std::vector<std::string> remaining_;
  QTimer timer_;
  bool shown_ = false;
};

// A contextual click at `at` of `widget`, and the choice of `path` in the menu it brings up.
// Returns whether a menu came up.
inline bool ChooseFromContextMenu(QWidget& widget, QPoint at, const std::vector<std::string>& path) {
  NextMenuChooser chooser(path);
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget.mapToGlobal(at));
  QApplication::sendEvent(&widget, &event);
  QApplication::processEvents();
  return chooser.Shown();
}

}  // namespace skein::test
