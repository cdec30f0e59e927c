#pragma once
// The program's windows of one kind that are open now.

#include <QApplication>
#include <QWidget>
#include <vector>

namespace skein::test {

template <class T>
std::vector<T*> OpenWindows() {
  std::vector<T*> found;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) found.push_back(t);
  }
  return found;
}

}  // namespace skein::test
