#pragma once
// The association table of the "Associated" page: one row per callsign heard on at
// least the chosen minimum of the chosen frequency keys, one column per chosen key,
// each cell the callsign's decodes on that key.

#include <cstdint>

#include "core/platform/Controls.h"
#include "core/state/WindowState.h"

namespace skein {

// The last step of the table rebuild, into the emptied ListboxAssociatedCallsigns:
// writes the headings, sorts the chosen list ascending, counts messages (FROM and TO),
// soundings (FROM, by count) and lone TOs (TO, by count) on the chosen keys, and
// appends the rows that pass the minimum of PopupMenuMinNumReqAssociated, in the order
// the callsigns were first met. A record counts for a chosen key when its own frequency
// key is that text. At most as many keys are used as the table has key columns.
void UpdateAssociationTable(WindowState& state);

// Row comparison of ListboxAssociatedCallsigns: count columns (1 and up) compare the
// cells' numbers; column 0 is left to text order (returns false).
bool ListboxAssociatedCallsigns_CompareRows(const ListBox& list, int64_t row1, int64_t row2, int column,
                                            int& result);

}  // namespace skein
