#pragma once
// The list of all networks (ListboxNetworks): renaming in place, the numeric sort of
// the member counts and choosing by double-click; and stepping the network menu to the
// previous or next network, going round at either end.

#include <cstdint>

namespace skein {

struct WindowState;
class ListBox;

// Headings "Network" and "Count"; the name column is editable in place.
void ListboxNetworks_Open(WindowState& state);

// Stores the edited text of column 0 as the name of the row's network (found by the
// row's tag, so a re-sorted list renames the right one), finishes the tables again (they
// show network names), refills the network menu and the list (which shows the first
// network) and marks the project as changed. A row
// outside the list or without a network does nothing. Safe to run from inside the
// list's own edit event: the list's rows are replaced.
void ListboxNetworks_CellAction(WindowState& state, int64_t row, int column);

// Column 1 ("Count") compares by number; column 0 is left to text order.
bool ListboxNetworks_CompareRows(const ListBox& list, int64_t row1, int64_t row2, int column, int& result);

// Selects in the network menu the first row named as the list's selected row; nothing
// when no row is selected, the name is empty or the menu has no such row.
void ListboxNetworks_DoubleClick(WindowState& state);

// "Previous Network" and "Next Network": select the row before or after the menu's
// selected one, from the first to the last and from the last to the first (with
// nothing selected, Previous takes the last row and Next the first). Return true.
bool EditPreviousNetwork(WindowState& state);
bool EditNextNetwork(WindowState& state);

}  // namespace skein
