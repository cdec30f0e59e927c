/*
 * Builds the single change-all-messages window and runs its one action. ShowFor keeps at most one
 * window through a guarded pointer, so a call after the window was closed and deleted makes a
 * fresh one with empty fields. The constructor lays out two labelled fields and a button in a
 * fixed-size content area under the shared main menu bar. Change reads both fields and hands them
 * to the change-all routine through RunUserCommand.
 */
#include "gui/dialogs/WindowChangeAllMessagesOfCallsign.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <string>

#include "core/editing/ChangeAllMessages.h"
#include "gui/dialogs/DialogControls.h"
#include "gui/platform/Command.h"
#include "gui/shell/MenuBar.h"

namespace skein {

namespace {

// Qt empties this pointer when the window deletes itself on close, which is how ShowFor tells an
// open window from none.
QPointer<WindowChangeAllMessagesOfCallsign> openWindow;

constexpr int kContentWidth = 452;
constexpr int kContentHeight = 136;

}  // namespace

WindowChangeAllMessagesOfCallsign* WindowChangeAllMessagesOfCallsign::ShowFor(WindowState& state, QWidget* owner) {
  if (!openWindow) openWindow = new WindowChangeAllMessagesOfCallsign(state, owner);
  openWindow->show();
  openWindow->raise();
  openWindow->activateWindow();
  return openWindow;
}

WindowChangeAllMessagesOfCallsign* WindowChangeAllMessagesOfCallsign::Current() { return openWindow; }

WindowChangeAllMessagesOfCallsign::WindowChangeAllMessagesOfCallsign(WindowState& state, QWidget* owner)
    : QMainWindow(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      state_(state) {
  setObjectName("WindowChangeAllMessagesOfCallsign");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Change All Messages With Callsign");
  menuBar_ = BuildMainMenuBar(*this);
  auto* content = new QWidget(this);
  content->setObjectName("ContentArea");
  setCentralWidget(content);

  MakePlainLabel(content, "Label1", "Change all messages with callsign:", {20, 20, 222, 20});
  MakePlainLabel(content, "Label2", "To callsign:", {20, 52, 100, 20});
  old_ = MakeTextField(content, "TextFieldCallsignOld", {260, 19, 147, 22});
  new_ = MakeTextField(content, "TextFieldCallSignNew", {260, 51, 147, 22});
  // Neither Return nor Escape presses it.
  pushButton1_ = MakeButtonOffReturn(content, "PushButton1", "Change", {20, 96, 80, 20});
  setTabOrder(old_, new_);
  setTabOrder(new_, pushButton1_);
  old_->setFocus();

  // A menu bar drawn inside the window takes its height from the fixed size and a native one takes
  // none, so the content stays 452 by 136 either way; a bar of 24 gives a fixed size of 452 by
  // 160.
  const int bar = menuBar()->isNativeMenuBar() ? 0 : menuBar()->sizeHint().height();
  setFixedSize(kContentWidth, kContentHeight + bar);
  connect(pushButton1_, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
}

void WindowChangeAllMessagesOfCallsign::PushButton1_Action() {
  const std::string oldCallsign = FieldText(*old_);
  const std::string newCallsign = FieldText(*new_);
  RunUserCommand([&] { ChangeAllMessagesOfCallsign(state_, oldCallsign, newCallsign); });
}

}  // namespace skein
