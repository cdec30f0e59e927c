#pragma once
// Folding together networks that a message or a callsign pair joins. The network with
// the lower number survives; it keeps its name, number, offsets and own nodes and gains
// the other network's new members with their nodes.

#include <cstdint>

namespace skein {

struct WindowState;

// Merges, message by message and then pair by pair, every two networks that the FROM
// and TO (callsign1 and callsign2) fall in, merges cascading within the pass; then
// finalises the tables, refills the network menu and logs the merges in the order
// made ("<removed> merged with <kept>").
void LookForNetworksToCombine(WindowState& state);

// The same in a chain that has just finalised the tables and changed nothing since: when
// nothing merges, finalising again would give exactly the tables there are, so it is left out.
void LookForNetworksToCombineAfterFinalizing(WindowState& state);

// Merges the network numbered removeNumber into the one numbered keepNumber and drops
// the former. Does nothing for -1, for equal numbers or for a number no network has.
void CombineNetworks(WindowState& state, int64_t keepNumber, int64_t removeNumber);

}  // namespace skein
