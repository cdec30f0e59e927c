/*
 * A small window that renames or deletes one callsign across the messages of Window1's state. Open
 * creates it, shows it and passes the callsign to init. OK renames through
 * RenameCallsignInMessages and Delete removes through DeleteCallsignMessages, each inside
 * RunUserCommand. The window closes, deleting itself, only when its command succeeds.
 */
#include "gui/window/CallSignEditWindow.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/editing/CallsignEdit.h"
#include "gui/dialogs/DialogControls.h"
#include "gui/platform/Command.h"
#include "gui/platform/DisplayText.h"
#include "gui/platform/StoredTextField.h"
#include "gui/window/Window1.h"

namespace skein {

CallSignEditWindow::CallSignEditWindow(QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint) {
  setObjectName("CallSignEditWindow");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Edit callsign");
  setFixedSize(438, 114);

  label1_ = MakePlainLabel(this, "Label1", "Change callsign to:", {20, 20, 125, 20});
  textField1_ = MakeTextField(this, "TextField1", {157, 19, 169, 22});
  callsign_ = &StoredTextField::Edit(*textField1_, {});
  pushButtonOK_ = MakeButtonOffReturn(this, "PushButtonOK", "OK", {310, 74, 80, 20});
  pushButtonCancel_ = MakeButtonOffReturn(this, "PushButtonCancel", "Cancel", {43, 74, 80, 20});
  pushButtonDelete_ = MakeButtonOffReturn(this, "PushButtonDelete", "Delete", {180, 74, 80, 20});
  pushButtonOK_->setDefault(true);
  // Tab runs field, OK, Cancel, Delete, which differs from the buttons' left-to-right order on
  // screen (Cancel, Delete, OK).
  setTabOrder(textField1_, pushButtonOK_);
  setTabOrder(pushButtonOK_, pushButtonCancel_);
  setTabOrder(pushButtonCancel_, pushButtonDelete_);
  textField1_->setFocus();

  connect(pushButtonOK_, &QPushButton::clicked, this, [this] { PushButtonOK_Action(); });
  connect(pushButtonCancel_, &QPushButton::clicked, this, [this] { PushButtonCancel_Action(); });
  connect(pushButtonDelete_, &QPushButton::clicked, this, [this] { PushButtonDelete_Action(); });
  // Return in the text field goes on to keyPressEvent, which presses OK: the field's own
  // returnPressed stays unconnected, or one Return would press OK twice.
}

CallSignEditWindow* CallSignEditWindow::Open(const std::string& callsign, QWidget* owner) {
  auto* window = new CallSignEditWindow(owner);
  window->show();
  window->init(callsign);
  return window;
}

void CallSignEditWindow::init(const std::string& callsign) {
  oldCall_ = callsign;
  callsign_ = &StoredTextField::Edit(*textField1_, oldCall_);
  setWindowTitle(DisplayTitle("Edit callsign: " + oldCall_));
  // An empty callsign closes the window at once.
  if (oldCall_.empty()) close();
}

void CallSignEditWindow::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      // click() runs the same slots as a mouse press, so keys and buttons behave alike.
      pushButtonCancel_->click();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      pushButtonOK_->click();
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

void CallSignEditWindow::PushButtonOK_Action() {
  Window1* window = Window1::Instance();
  if (!window) return;
  const std::string newCall = callsign_->Stored();
  bool renamed = false;
  if (!RunUserCommand([&] { renamed = RenameCallsignInMessages(window->State(), oldCall_, newCall); })) return;
  // A failed command, or a rename that reports false, leaves the window open with the typed text.
  if (renamed) close();
}

void CallSignEditWindow::PushButtonCancel_Action() { close(); }

void CallSignEditWindow::PushButtonDelete_Action() {
  Window1* window = Window1::Instance();
  if (!window) return;
  // Closes only when the deletion command completed.
  if (RunUserCommand([&] { DeleteCallsignMessages(window->State(), oldCall_); })) close();
}

}  // namespace skein
