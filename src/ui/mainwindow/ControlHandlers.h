#pragma once
// Binds the main window's control events to the operations that handle them
// (state.PopupMenuNetworks.onChange = ... and so on). Qt-free, so tests wire a
// WindowState exactly as the window does.

#include "ui/mainwindow/WindowState.h"

namespace skein {

void BindControlHandlers(WindowState& state);

}  // namespace skein
