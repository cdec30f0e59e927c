#include "ui/mainwindow/ControlHandlers.h"

#include "ui/networkview/NetworkView.h"

namespace skein {

// Each subsystem adds its bindings here as its handlers arrive.
void BindControlHandlers(WindowState& state, const WindowEffects& effects) {
  ConnectNetworkView(state, effects.applyMemberMenuEffect);
}

}  // namespace skein
