#pragma once
// Counts the moves of a drag that reach the widgets it watches: the toolkit hands a drag's
// moves to the widget that it holds as the drag's target, whichever widget they were sent to.

#include <QCoreApplication>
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

// Counts the moves that the toolkit hands to any widget while it lives.
class MovesToWidgets : public QObject {
 public:
  MovesToWidgets() { QCoreApplication::instance()->installEventFilter(this); }
  int moves = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::DragMove && watched->isWidgetType()) ++moves;
    return false;
  }
};

}  // namespace skein::test
