#pragma once
// The table rebuild that opens every analysis run: the message table, the TO, FROM
// and callsign tables with their labels, the project's callsign list and its two count
// lists, the frequency census and the association table, all recomputed from the
// project's records.

#include "core/state/WindowState.h"

namespace skein {

// All results are computed before anything is written, and the project's callsign
// list and its two count lists are replaced together, so a failure while computing
// leaves tables and lists as they were. Throws std::runtime_error when no project is
// open. Null entries in the record lists are skipped.
void UpdateTables(WindowState& state);

}  // namespace skein
