#pragma once
// "Prune Small Networks...": a small modeless window that takes the member count and,
// on "Prune", removes the traffic of every smaller network from the open project. At
// most one is open; the menu command brings that one forward with its text as typed.

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace skein {

struct WindowState;

class WindowPruneNetworks : public QWidget {
  Q_OBJECT
 public:
  // The open prune window, or a new one belonging to `owner` (the main window, whose
  // state it prunes); shown and brought to the front.
  static WindowPruneNetworks* ShowFor(WindowState& state, QWidget* owner);
  // The open one; null when none is.
  static WindowPruneNetworks* Current();

  QLineEdit* TextField1() const { return textField1_; }
  QPushButton* PushButton1() const { return pushButton1_; }
  QPushButton* PushButton2() const { return pushButton2_; }

  // "Cancel": closes the window.
  void PushButton1_Action();
  // "Prune": prunes with the count as typed, then closes; a prune that failed (the
  // failure was shown) leaves the window open.
  void PushButton2_Action();

 private:
  WindowPruneNetworks(WindowState& state, QWidget* owner);

  WindowState& state_;
  QLabel* label1_ = nullptr;
  QLineEdit* textField1_ = nullptr;
  QLabel* label2_ = nullptr;
  QPushButton* pushButton1_ = nullptr;
  QPushButton* pushButton2_ = nullptr;
};

}  // namespace skein
