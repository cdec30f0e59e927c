/*
 * Builds the Change Callsigns dialog, one per use, and carries out its rename. The constructor
 * shows it at once, modeless and deleted on close. One of the Init methods then fills the request
 * with the kind of rename and the rows and records to rename. OK ends any open cell edits, runs
 * the rename on the request with the typed callsign and closes; Cancel only closes.
 */
#include "gui/dialogs/WindowChangeManyCallsigns.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <string>

#include "gui/dialogs/DialogControls.h"
#include "gui/platform/Command.h"

namespace skein {

WindowChangeManyCallsigns::WindowChangeManyCallsigns(WindowState& state, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint), state_(state) {
  setObjectName("WindowChangeManyCallsigns");
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setWindowTitle("Change Callsigns");
  setFixedSize(344, 113);

  label1_ = MakePlainLabel(this, "Label1", "New Callsign:", {20, 20, 92, 20});
  textField1_ = MakeTextField(this, "TextField1", {124, 19, 200, 22});
  pushButtonOK_ = MakeButton(this, "PushButtonOK", "OK", {215, 73, 80, 20});
  // OK is the default, so Return presses it, and clearing Cancel's auto-default keeps Return from
  // pressing Cancel when it has the focus.
  pushButtonOK_->setDefault(true);
  pushButtonCancel_ = MakeButton(this, "PushButtonCancel", "Cancel", {39, 73, 80, 20});
  pushButtonCancel_->setAutoDefault(false);
  setTabOrder(textField1_, pushButtonOK_);
  setTabOrder(pushButtonOK_, pushButtonCancel_);
  textField1_->setFocus();

  connect(pushButtonOK_, &QPushButton::clicked, this, [this] { PushButtonOK_Action(); });
  connect(pushButtonCancel_, &QPushButton::clicked, this, [this] { PushButtonCancel_Action(); });
  show();
}

void WindowChangeManyCallsigns::Init(RenameKind kind, const RenameRequest& rows) {
  request_.kind = kind;
  // Rows and records are appended, not replaced, so a second Init call adds to the rows of the
  // first, while the kind is the last one given.
  request_.rows.insert(request_.rows.end(), rows.rows.begin(), rows.rows.end());
  request_.records.insert(request_.records.end(), rows.records.begin(), rows.records.end());
}

void WindowChangeManyCallsigns::InitSoundingsRows(const RenameRequest& rows) { Init(RenameKind::Soundings, rows); }
void WindowChangeManyCallsigns::InitTosRows(const RenameRequest& rows) { Init(RenameKind::LoneTos, rows); }
void WindowChangeManyCallsigns::InitMessageTosRows(const RenameRequest& rows) { Init(RenameKind::MessageTos, rows); }
void WindowChangeManyCallsigns::InitMessageFromsRows(const RenameRequest& rows) {
  Init(RenameKind::MessageFroms, rows);
}
// The kind comes from the request itself, so the opener in MakeListWindowOpeners can use this one
// call for every table.
void WindowChangeManyCallsigns::InitRows(const RenameRequest& rows) { Init(rows.kind, rows); }

void WindowChangeManyCallsigns::PushButtonOK_Action() {
  const std::string callsign = FieldText(*textField1_);
  // A cell edit refused first keeps the window open, its text with it; once the rename
  // ran, the window closes whatever happened, also after a refused empty callsign.
  if (!EndOpenEdits()) return;
  RunCommand([this, &callsign] { DoRename(state_, request_, callsign); });
  close();
}

void WindowChangeManyCallsigns::PushButtonCancel_Action() { close(); }

}  // namespace skein
