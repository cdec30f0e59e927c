#include "ui/mainwindow/ControlHandlers.h"

namespace skein {

// Each subsystem adds its bindings here as its handlers arrive, one line per event:
//   state.PopupMenuNetworks.onChange = [&state] { PopupMenuNetworks_Change(state); };
void BindControlHandlers(WindowState& /*state*/) {}

}  // namespace skein
