#pragma once
// Networks by message connectivity: every callsign of a message that is in no network joins
// a partner's network or starts a new one that grows along the messages.

namespace skein {

struct WindowState;
class NetworkWorkspace;

// Places the callsigns of callsignsInDataSet that are in no network, then the marked callsign
// pairs, then recounts every network's matrix and neighbours (adding a network-menu row each).
void BuildNetworks(WindowState& state);

// Puts a pair member that is in no network into the first network holding its partner, with
// the node that removeUnusedNodesDict kept for it, if any.
void PlaceCallsignPairs(WindowState& state, NetworkWorkspace& workspace);

}  // namespace skein
