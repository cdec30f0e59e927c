#pragma once
// The work of the bulk rename dialog "Change Callsigns": one new callsign for every row
// that was selected in the sounding, lone-TO or message table when its rename command
// ran. The dialog remembers the records of those rows, not only their positions: the
// table may be re-sorted, shortened or refilled while the dialog waits, and OK must then
// rename the chosen records, wherever they now stand, and no others.

#include <cstdint>
#include <string>
#include <vector>

#include "core/platform/Controls.h"

namespace skein {

struct WindowState;

// renameType: 1 soundings, 2 lone TOs, 3 message TOs, 4 message FROMs; 0 none.
enum class RenameKind : int64_t { None = 0, Soundings = 1, LoneTos = 2, MessageTos = 3, MessageFroms = 4 };

struct RenameRequest {
  RenameKind kind = RenameKind::None;
  std::vector<int64_t> rows;     // rowsArray: the selected rows, highest first
  std::vector<RowTag> records;   // the record each of those rows showed, in the same order
};

// The rows selected in `table` from the last row down, with their records.
RenameRequest CollectSelectedRows(const ListBox& table, RenameKind kind);

// OK: gives every remembered record that is still in the project the new callsign, in
// the remembered order, writes the callsign cell of the row that shows it now, and folds
// a renamed sounding or lone TO into a matching one. An empty callsign changes nothing;
// otherwise the project is marked changed, also when no record was left to rename.
void DoRename(WindowState& state, const RenameRequest& request, const std::string& newCallsign);

}  // namespace skein
