#pragma once
// "Change Callsigns": the modeless dialog that gives one new callsign to the rows that
// were selected in the sounding, lone-TO or message table. A new one is made for every
// use; it reaches the main window's project and tables only when OK is pressed.

#include <QDialog>
#include <cstdint>

#include "core/editing/ChangeManyCallsigns.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace skein {

struct WindowState;

class WindowChangeManyCallsigns : public QDialog {
  Q_OBJECT
 public:
  // Shows itself at once; `owner` is the main window, whose state it renames in.
  WindowChangeManyCallsigns(WindowState& state, QWidget* owner);

  // Each sets the kind of rename and the rows (with their records) to rename.
  void InitSoundingsRows(const RenameRequest& rows);
  void InitTosRows(const RenameRequest& rows);
  void InitMessageTosRows(const RenameRequest& rows);
  void InitMessageFromsRows(const RenameRequest& rows);
  // Any kind, as the request names it.
  void InitRows(const RenameRequest& rows);

  int64_t renameType() const { return static_cast<int64_t>(request_.kind); }
  const std::vector<int64_t>& rowsArray() const { return request_.rows; }

  QLineEdit* TextField1() const { return textField1_; }
  QPushButton* PushButtonOK() const { return pushButtonOK_; }
  QPushButton* PushButtonCancel() const { return pushButtonCancel_; }

  // OK: renames with the text as typed, then closes in every case.
  void PushButtonOK_Action();
  // Cancel: closes; nothing changes. Escape and the window's own close do the same.
  void PushButtonCancel_Action();

 private:
  void Init(RenameKind kind, const RenameRequest& rows);

  WindowState& state_;
  RenameRequest request_;
  QLabel* label1_ = nullptr;
  QLineEdit* textField1_ = nullptr;
  QPushButton* pushButtonOK_ = nullptr;
  QPushButton* pushButtonCancel_ = nullptr;
};

}  // namespace skein
