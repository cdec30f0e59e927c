#pragma once
// The recompute chains: after the records changed, the networks, the derived tables and
// the network menu are brought back in line with them, the changes log is shown and the
// network shown before is shown again.

#include <string>

namespace skein {

struct WindowState;

// The analysis chain after a project was made or read: tables, networks by message
// connectivity, finished tables, orphans, merges, network menu.
void RunProjectChain(WindowState& state);

// The eight steps that Update Networks, deleting a callsign and pruning share: unused
// members and empty networks go, the tables are rebuilt, networks are built by message
// connectivity (whatever the by-frequency box says), the tables finalised, orphans
// reported, joined networks merged and the network menu refilled.
void RunRecomputeCore(WindowState& state);

// Selects the first network-menu row with this text, which shows that network. Nothing
// happens for an empty text or when no row has it.
void ReselectNetworkByName(WindowState& state, const std::string& name);

// Edit > Update Networks (also run by the callsign edit dialog): marks the project
// changed, clears the tables, recomputes, shows the changes log and shows the same
// network again.
void DoUpdateNetworks(WindowState& state);

// _EditUpdateNetworks_Action: DoUpdateNetworks; the command is always handled.
bool EditUpdateNetworks(WindowState& state);

}  // namespace skein
