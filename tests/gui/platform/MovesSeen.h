#pragma once
// Counts the moves of a drag that reach the widgets it watches: the toolkit hands a drag's
// moves to the widget that it holds as the drag's target, whichever widget they were sent to.

#include <QEvent>
#include <QObject>

namespace skein::test {

class MovesSeen : public QObject {
 public:
  int moves = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::DragMove) ++moves;
    return false;
  }
};

}  // namespace skein::test
