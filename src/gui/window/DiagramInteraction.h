#pragma once
// Binds the diagram canvas's mouse and context-menu hooks to the node picking, the node
// menu and the pointer read-out, and carries out what their commands ask of the desktop
// (clipboard, the callsign edit window).

namespace skein {

class Window1;
struct DiagramEffect;

void BindDiagramInteraction(Window1& window);

// Fills the clipboard or opens an edit window, as the effect asks.
void ApplyDiagramEffect(Window1& window, const DiagramEffect& effect);

}  // namespace skein
