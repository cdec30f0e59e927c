#pragma once
// Finishing the tables once the networks are built: the network of every message row,
// each network's frequency list, the record tables, the waterfall entries, the decode
// counts and the statistics table.

namespace skein {

struct WindowState;
class CallsignNetworkIndex;
class ChainOverlap;

// All eight steps in order: message network column (and LabelInputSummary), callsign
// networks, callsign pairs, soundings, lone TOs, waterfall entries, decodes per callsign,
// hour-by-frequency statistics.
void FinalizeTables(WindowState& state);
// The same with the waterfall entries taken from work started earlier in the chain.
void FinalizeTables(WindowState& state, ChainOverlap* overlap);

// Column 4 of every ListboxInput row gets the name of the network holding the row's TO
// callsign (column 2), or "Network ?"; the row's message gets that network's number, or -1
// when no network holds the callsign; the row's frequency text (column 0) joins the
// network's frequencyStrings, kept in frequency order.
void FillMessageNetworkColumn(WindowState& state);
// The same with an index of the networks as they stand (the column changes no member).
void FillMessageNetworkColumn(WindowState& state, const CallsignNetworkIndex& index);

// decodesPerCallsign made when missing, emptied and counted from the sounding, lone-TO and
// message tables as they stand.
void CountDecodesPerCallsign(WindowState& state);

}  // namespace skein
