#pragma once
// "Edit callsign": a small modeless window, opened from a diagram node's menu, that
// renames the node's callsign in every message (OK) or deletes its messages (Delete) in
// the main window's project as it is when the button is pressed.

#include <QWidget>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace skein {

class StoredTextField;

class CallSignEditWindow : public QWidget {
  Q_OBJECT
 public:
  explicit CallSignEditWindow(QWidget* owner = nullptr);

  // A new window, shown, for this callsign; it closes itself at once for an empty one.
  static CallSignEditWindow* Open(const std::string& callsign, QWidget* owner);

  // Keeps the callsign as the one to edit, puts it into the text field to be edited (see
  // StoredTextField) and shows it in the title, cut and marked as shown texts are.
  void init(const std::string& callsign);

  const std::string& OldCall() const { return oldCall_; }
  QLineEdit* TextField1() const { return textField1_; }
  QPushButton* PushButtonOK() const { return pushButtonOK_; }
  QPushButton* PushButtonCancel() const { return pushButtonCancel_; }
  QPushButton* PushButtonDelete() const { return pushButtonDelete_; }

  void PushButtonOK_Action();
  void PushButtonCancel_Action();
  void PushButtonDelete_Action();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::string oldCall_;
  QLabel* label1_ = nullptr;
  QLineEdit* textField1_ = nullptr;
  StoredTextField* callsign_ = nullptr;  // edits oldCall_ in textField1_
  QPushButton* pushButtonOK_ = nullptr;
  QPushButton* pushButtonCancel_ = nullptr;
  QPushButton* pushButtonDelete_ = nullptr;
};

}  // namespace skein
