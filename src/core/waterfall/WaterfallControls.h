#pragma once
// The waterfall's scroll bars and scale menus: each change asks the canvas to redraw,
// and the menus keep their choice in the preferences.

#include "core/state/WindowState.h"

namespace skein {

void BindWaterfallControls(WindowState& state);

}  // namespace skein
