#pragma once
// What is shown of the network chosen in the network menu: its members with their
// message counts, its frequencies with the messages sent on them, the status line and
// the callsign-by-frequency matrix. Filled anew at every change of the menu's selection.

#include <functional>
#include <string>
#include <vector>

#include "core/networkview/NetworkMembers.h"

namespace skein {

struct WindowState;
struct NetworkClass;

// The change handler of PopupMenuNetworks: shows networks[ListIndex()] in the members
// table, the frequency table, LabelNetworkSummary, LabelStatus, the diagram scroll bars
// and the matrix table, and, while the "Waterfall" page shows, makes it the waterfall's
// network filter. Does nothing while no network is selected. Never marks the project as
// changed.
void PopupMenuNetworks_Change(WindowState& state);

// "Frequencies: 7000.0 USB kHz  / 8150.5 LSB kHz " for the network's frequency strings;
// empty when none of them is a non-empty text.
std::string NetworkStatusText(const std::vector<std::string>& frequencyStrings);

// Sets the headings, the editable column, the compare functions and the event handlers
// of the network menu, the members, frequency, network and matrix tables, including the
// members table's context menu. What a context-menu item asks of the window (clipboard,
// deleting the callsign, redrawing the diagram) goes to `applyMemberMenuEffect`. The
// window runs it once at opening, before anything fills the controls.
void ConnectNetworkView(WindowState& state,
                        std::function<void(const MemberMenuEffect&)> applyMemberMenuEffect = {});

}  // namespace skein
