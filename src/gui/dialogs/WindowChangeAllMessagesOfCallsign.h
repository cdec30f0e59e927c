#pragma once
// "Change All Messages With Callsign": a small modeless window that replaces one
// callsign by another in every message of the open project. At most one is open; the
// Edit menu command brings that one forward with its texts as typed.

#include <QMainWindow>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;

namespace skein {

struct WindowState;
class MainMenuBar;

class WindowChangeAllMessagesOfCallsign : public QMainWindow {
  Q_OBJECT
 public:
  // The open window, or a new one with empty fields belonging to `owner` (the main
  // window, whose project it changes); shown and brought to the front.
  static WindowChangeAllMessagesOfCallsign* ShowFor(WindowState& state, QWidget* owner);
  // The open one; null when none is.
  static WindowChangeAllMessagesOfCallsign* Current();

  QLineEdit* TextFieldCallsignOld() const { return old_; }
  QLineEdit* TextFieldCallSignNew() const { return new_; }
  QPushButton* PushButton1() const { return pushButton1_; }

  // "Change": replaces with both texts as typed and reports; the window stays open.
  void PushButton1_Action();

 private:
  WindowChangeAllMessagesOfCallsign(WindowState& state, QWidget* owner);

  WindowState& state_;
  MainMenuBar* menuBar_ = nullptr;
  QLineEdit* old_ = nullptr;
  QLineEdit* new_ = nullptr;
  QPushButton* pushButton1_ = nullptr;
};

}  // namespace skein
