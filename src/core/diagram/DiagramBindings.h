#pragma once
// Binds the diagram's controls to their handlers: the two scroll bars, "Auto Arrange"
// and the layout timer. Qt-free, so tests wire a WindowState exactly as the window does.

namespace skein {

struct WindowState;

void BindDiagramHandlers(WindowState& state);

}  // namespace skein
