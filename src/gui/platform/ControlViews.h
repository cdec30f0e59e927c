#pragma once
// Qt views of the small headless controls. Each shows its control, sends the user's
// changes through RunCommand, and Sync() re-reads the control afterwards. Views that
// change a Qt widget from code block its signals, so no handler runs twice.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "core/platform/Controls.h"
#include "core/platform/WheelNotches.h"

namespace skein {

// A pop-up menu; the user's choice goes to SetListIndex, so onChange fires once.
class PopupMenuView : public QComboBox {
  Q_OBJECT
 public:
  explicit PopupMenuView(PopupMenu& menu, QWidget* parent = nullptr);
  void Sync();
  // The menu's list: a command, which stores the waiting edits first.
  void showPopup() override;
  // The pointer entering and leaving the menu.
  std::function<void()> onMouseEnter;
  std::function<void()> onMouseExit;

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void Chosen(int index);

  PopupMenu& menu_;
  uint64_t seenRevision_ = ~uint64_t{0};
  std::vector<std::string> shown_;
};

// A label; its text is shown as plain text, never as markup.
class LabelView : public QLabel {
  Q_OBJECT
 public:
  explicit LabelView(Label& label, QWidget* parent = nullptr);
  void Sync();

 private:
  Label& label_;
  uint64_t seenRevision_ = ~uint64_t{0};
};

class CheckBoxView : public QCheckBox {
  Q_OBJECT
 public:
  explicit CheckBoxView(CheckBox& box, QWidget* parent = nullptr);
  void Sync();

 private:
  CheckBox& box_;
};

class SliderView : public QSlider {
  Q_OBJECT
 public:
  explicit SliderView(Slider& slider, QWidget* parent = nullptr);
  void Sync();

 private:
  Slider& slider_;
  uint64_t seenRevision_ = ~uint64_t{0};
};

// A scroll bar; vertical when `vertical`. The wheel hook returns true when it handled
// the turn itself (x, y within the bar; deltas in whole notches, both 0 while a fine
// wheel's fractions of a notch wait for the next event).
class ScrollBarView : public QScrollBar {
  Q_OBJECT
 public:
  ScrollBarView(ScrollBar& bar, bool vertical, QWidget* parent = nullptr);
  void Sync();
  std::function<bool(int x, int y, int deltaX, int deltaY)> onMouseWheel;

 protected:
  void wheelEvent(QWheelEvent* event) override;

 private:
  ScrollBar& bar_;
  uint64_t seenRevision_ = ~uint64_t{0};
  WheelNotches wheel_;
};

class PushButtonView : public QPushButton {
  Q_OBJECT
 public:
  explicit PushButtonView(PushButton& button, QWidget* parent = nullptr);

 private:
  PushButton& button_;
};

class StoredTextField;

// A one-line text field over a text of the state, which a StoredTextField edits.
class TextFieldView : public QLineEdit {
  Q_OBJECT
 public:
  TextFieldView(std::string& text, const std::string& name, QWidget* parent = nullptr);
  void Sync();

 private:
  std::string& text_;
  std::string synced_;  // the text as the field and the state last agreed on it
  StoredTextField* stored_ = nullptr;  // a child of the field
};

// Runs a headless timer: its ticks enter through RunTick.
class TimerView : public QObject {
  Q_OBJECT
 public:
  explicit TimerView(Timer& timer, QObject* parent = nullptr);
  void Sync();
  bool Active() const { return qtimer_.isActive(); }

 private:
  Timer& timer_;
  QTimer qtimer_;
};

}  // namespace skein
