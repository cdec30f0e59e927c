/*
 * Handlers for the network list and for the network menu's previous and next steps.
 */
#include "core/networkview/NetworkList.h"

#include "core/maintenance/NetworkMenu.h"
#include "core/platform/NumericCells.h"
#include "core/state/WindowState.h"
#include "core/tables/FinalizeTables.h"

namespace skein {

void ListboxNetworks_Open(WindowState& state) {
  ListBox& list = state.ListboxNetworks;
  list.SetHeading(0, "Network");
  list.SetHeading(1, "Count");
  list.editableColumns = {true, false};
}

void ListboxNetworks_CellAction(WindowState& state, int64_t row, int /*column*/) {
  ListBox& list = state.ListboxNetworks;
  if (row < 0 || row >= list.RowCount()) return;
  // The row's tag, not its position, picks the network, so a sorted list still renames the right
  // one.
  const auto network = list.RowTagAs<NetworkClass>(row);
  if (!network) return;
  network->name = list.Cell(row, 0);
  // The message, callsign, sounding and lone-TO tables show network names too.
  FinalizeTables(state);
  SetNetworkPopupMenu(state);
  if (state.theDataSet) state.theDataSet->dirty = true;
}

bool ListboxNetworks_CompareRows(const ListBox& list, int64_t row1, int64_t row2, int column, int& result) {
  // Returning false leaves every column other than Count to the list's own text order.
  if (column != 1) return false;
  result = CompareNumericCells(list, row1, row2, column);
  return true;
}

void ListboxNetworks_DoubleClick(WindowState& state) {
  const ListBox& list = state.ListboxNetworks;
  const int64_t row = list.ListIndex();
  if (row < 0) return;
  const std::string name(list.Cell(row, 0));
  if (!name.empty()) state.PopupMenuNetworks.SelectRowWithValue(name);
}

bool EditPreviousNetwork(WindowState& state) {
  PopupMenu& menu = state.PopupMenuNetworks;
  int64_t i = menu.ListIndex() - 1;
  // With nothing selected, ListIndex is negative, so the step back wraps to the last row.
  if (i < 0) i = menu.RowCount() - 1;
  menu.SetListIndex(i);
  return true;
}

bool EditNextNetwork(WindowState& state) {
  PopupMenu& menu = state.PopupMenuNetworks;
  int64_t i = menu.ListIndex() + 1;
  // Past the last row, Next wraps to the first.
  if (i >= menu.RowCount()) i = 0;
  menu.SetListIndex(i);
  return true;
}

}  // namespace skein
