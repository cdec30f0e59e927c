#pragma once
// Keeping the networks in step with the messages: members that no message names leave
// their networks (their diagram nodes are set aside for a callsign that comes back),
// and networks left without members go.

namespace skein {

struct WindowState;

// Takes out of every network each member that is neither the TO nor the FROM of any
// message. The removed members' nodes go into state.removeUnusedNodesDict, which is
// emptied first (and made when absent); removals are logged in network order, members
// from the last to the first.
void RemoveUnusedCallsigns(WindowState& state);

// Drops every network without members, keeping the order of the others. Logs nothing.
void RemoveUnusedNetworks(WindowState& state);

// Empties the set-aside nodes. Run whenever the open project is replaced, so that a
// node of the old project never turns up in the new one.
void ForgetRemovedNodes(WindowState& state);

}  // namespace skein
