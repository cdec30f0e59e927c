#pragma once
// Binds the main window's control events to the operations that handle them
// (state.PopupMenuNetworks.onChange = ... and so on). Qt-free, so tests wire a
// WindowState exactly as the window does.

#include <functional>

#include "core/lists/ListWindowOpeners.h"
#include "core/networkview/NetworkMembers.h"
#include "core/state/WindowState.h"

namespace skein {

// What the window does with an effect that needs the desktop (clipboard, redraw).
struct WindowEffects {
  std::function<void(const MemberMenuEffect&)> applyMemberMenuEffect;
  // The windows the record tables open, and the diagram's redraw.
  ListWindowOpeners lists;
};

void BindControlHandlers(WindowState& state, const WindowEffects& effects = {});

}  // namespace skein
