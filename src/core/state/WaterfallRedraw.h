#pragma once
// Asks the waterfall canvas for a deferred redraw: the window repaints it after the
// command that asked has finished.

#include "core/state/WindowState.h"

namespace skein {

inline void RequestWaterfallRedraw(WindowState& state) { ++state.waterfallRedrawRequests; }

}  // namespace skein
