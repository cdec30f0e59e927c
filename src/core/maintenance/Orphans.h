#pragma once
// The report of callsigns that no network holds.

namespace skein {

struct WindowState;

// Logs, in the order of callsignsInDataSet, every callsign that is a member of no
// network. Changes nothing else; logs nothing when there is none.
void CheckForOrphanCallsigns(WindowState& state);

}  // namespace skein
