#pragma once
// The two places where the project's networks are offered: the window-level network
// menu and the list of networks. Row i of both stands for theDataSet->networks[i]
// after every refill, so the menu's selected row is an index into the network list.

namespace skein {

struct WindowState;

// Rebuilds PopupMenuNetworks and ListboxNetworks from the project's networks, then
// selects the first network, which shows it. Never marks the project as changed.
void SetNetworkPopupMenu(WindowState& state);

// "Sort Networks By Name": orders the networks by name (ordinal text order, stable),
// numbers them by their new positions and refills both controls. The order and the
// numbers are stored in the project file, so the project counts as changed.
// Returns true: the command is handled.
bool EditSortNetworks(WindowState& state);

}  // namespace skein
