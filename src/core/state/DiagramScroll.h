#pragma once
// The diagram's view offsets: the scroll bars' ranges and their change handlers, the
// centring of a network on the mean position of its nodes, and Edit > "Auto Center
// Network" and "Auto Center All Networks". Offsets may be negative and may lie beyond the
// bars' ranges; none of this marks the project changed.

namespace skein {

struct WindowState;
struct NetworkClass;

// Maxima: the diagram area less the canvas, as they come (no lower limit).
void SetScrollBars(WindowState& state);

// Puts the mean node position at the middle of the canvas along each direction in which
// the diagram area is larger than the canvas; sets didAutoCenter. Nothing when the area
// is smaller than the canvas both ways or the network has no nodes.
void AutoCenterNetwork(WindowState& state, NetworkClass& network);

// The bar's value becomes the selected network's offset; a repaint.
void ScrollBarHorizontal_ValueChanged(WindowState& state);
void ScrollBarVertical_ValueChanged(WindowState& state);

bool _EditAutoCenterNetwork_Action(WindowState& state);
bool _EditAutoCenterAllNetworks_Action(WindowState& state);

}  // namespace skein
