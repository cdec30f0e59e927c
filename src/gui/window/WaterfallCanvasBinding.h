#pragma once
// Puts the waterfall on the main window: the canvas paints the core's picture, passes
// the pointer, the wheel and the context menu to the core, and the two bars take the
// wheel by their own amounts.

#include <functional>

namespace skein {

class Window1;

// Returns the window's sync step for the waterfall: a redraw asked for by a command.
std::function<void()> BindWaterfallCanvas(Window1& window);

}  // namespace skein
