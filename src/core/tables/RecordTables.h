#pragma once
// The record tables refilled after network building: callsign networks, callsign pairs,
// soundings and lone TOs, with their summary labels.

namespace skein {

struct WindowState;
class CallsignNetworkIndex;

// One row per member of each network, networks and members in order: callsign, network name.
void FillCallsignNetworksTable(WindowState& state);
// One row per marked pair: callsign 1, callsign 2; the row refers to the pair.
void FillCallsignPairsTable(WindowState& state);
// One row per sounding: frequency (table form), callsign, count, network name or empty; the
// row refers to the sounding. LabelSoundingsSummary: all time stamps, then " FROMs".
void FillSoundingsTable(WindowState& state);
// The same for lone TOs, with LabelLoneToSummary ending in " TOs".
void FillLoneToTable(WindowState& state);

// The same two with an index of the networks as they stand, made once for several tables.
void FillSoundingsTable(WindowState& state, const CallsignNetworkIndex& index);
void FillLoneToTable(WindowState& state, const CallsignNetworkIndex& index);

}  // namespace skein
