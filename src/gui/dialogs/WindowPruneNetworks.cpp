/*
 * Builds the single prune window and runs its prune. ShowFor reuses the open window through a
 * guarded pointer that empties once the window, deleted on close, is gone. The window can be
 * resized between 64 and 32000 pixels, with its controls at fixed places. Cancel closes it; Prune
 * passes the count as typed to the prune routine and closes only when that command succeeded.
 */
#include "gui/dialogs/WindowPruneNetworks.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <string>

#include "core/maintenance/PruneNetworks.h"
#include "gui/dialogs/DialogControls.h"
#include "gui/platform/Command.h"

namespace skein {

namespace {

// Qt empties this pointer when the window deletes itself on close.
QPointer<WindowPruneNetworks> openWindow;

}  // namespace

WindowPruneNetworks* WindowPruneNetworks::ShowFor(WindowState& state, QWidget* owner) {
  if (!openWindow) openWindow = new WindowPruneNetworks(state, owner);
  openWindow->show();
  openWindow->raise();
  openWindow->activateWindow();
  return openWindow;
}

WindowPruneNetworks* WindowPruneNetworks::Current() { return openWindow; }

WindowPruneNetworks::WindowPruneNetworks(WindowState& state, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                         Qt::WindowMaximizeButtonHint),
      state_(state) {
  setObjectName("WindowPruneNetworks");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Untitled");
  resize(494, 136);
  setMinimumSize(64, 64);
  setMaximumSize(32000, 32000);

  label1_ = MakePlainLabel(this, "Label1", "Prune networks with fewer than this number of members:", {20, 12, 366, 20});
  textField1_ = MakeTextField(this, "TextField1", {398, 12, 80, 22});
  label2_ = MakePlainLabel(this, "Label2", "Are you sure you want to do this? It cannot be un-done.", {20, 46, 424, 31});
  // Neither Return nor Escape presses a button of this window.
  pushButton1_ = MakeButtonOffReturn(this, "PushButton1", "Cancel", {76, 96, 80, 20});
  pushButton2_ = MakeButtonOffReturn(this, "PushButton2", "Prune", {333, 96, 80, 20});
  // Tab runs from the field to Cancel and then Prune, the order of the buttons from left to right.
  setTabOrder(textField1_, pushButton1_);
  setTabOrder(pushButton1_, pushButton2_);
  textField1_->setFocus();

  connect(pushButton1_, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
  connect(pushButton2_, &QPushButton::clicked, this, [this] { PushButton2_Action(); });
}

void WindowPruneNetworks::PushButton1_Action() { close(); }

void WindowPruneNetworks::PushButton2_Action() {
  // The count stays text here; turning it into a number is left to PruneNetworksLessThan.
  const std::string count = FieldText(*textField1_);
  if (RunUserCommand([this, &count] { PruneNetworksLessThan(state_, count); })) close();
}

}  // namespace skein
