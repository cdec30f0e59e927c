#pragma once
// What the controls set up for themselves when the main window creates them: table
// headings, editable columns, the statistics table's frame, the association table's
// column widths and the waterfall minimum menu's stored choice.

#include "core/state/WindowState.h"

namespace skein {

// Runs once, after the controls are made and before the window's opening.
void RunControlOpenHandlers(WindowState& state);

}  // namespace skein
