/*
 * Handles cell edits and context-menu commands for the callsign pairs table and the callsign
 * tables. Each pairs row carries its CallsignPairClass record as the row tag, so an edit writes
 * into that record and a delete finds it in the project's list by pointer. The callsign tables'
 * one command copies the cell text and passes it to DeleteCallsign, then asks for a redraw through
 * ListWindowOpeners.
 */
#include "core/lists/PairsAndCallsignTables.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/maintenance/DeleteCallsign.h"
#include "core/state/WindowState.h"

namespace skein {

namespace {
// A row of -1, or any row at or past RowCount, fails.
bool IsRow(const ListBox& table, int64_t row) { return row >= 0 && row < table.RowCount(); }
}  // namespace

void ListboxCallsignPairsToMerge_CellAction(WindowState& state, int64_t row, int column) {
  if (row < 0 || !state.theDataSet) return;
  ListBox& table = state.ListboxCallsignPairsToMerge;
  const auto pair = table.RowTagAs<CallsignPairClass>(row);
  if (!pair) return;
  // The project is marked changed even when the column is neither 0 nor 1 and nothing is written;
  // projectGeneration is not bumped here.
  state.theDataSet->dirty = true;
  if (column == 0) pair->callsign1 = table.Cell(row, 0);
  if (column == 1) pair->callsign2 = table.Cell(row, 1);
}

std::vector<ListMenuItem> ListboxCallsignPairsToMerge_ConstructContextualMenu(const WindowState& state, int64_t row) {
  // Item 1 carries tag -1 because adding needs no row; item 2 carries the row it deletes.
  std::vector<ListMenuItem> items{{1, "Add  Entry", -1}};
  if (IsRow(state.ListboxCallsignPairsToMerge, row)) items.push_back({2, "Delete  Entry", row});
  return items;
}

bool ListboxCallsignPairsToMerge_ContextualMenuAction(WindowState& state, const ListMenuItem& item) {
  if (!state.theDataSet) return true;
  ListBox& table = state.ListboxCallsignPairsToMerge;
  auto& pairs = state.theDataSet->callsignPairsToMerge;
  if (item.index == 1) {
    // The new pair gets placeholder texts and goes into both the project list and the table as the
    // same shared pointer, so later edits and deletes reach this record.
    auto pair = std::make_shared<CallsignPairClass>();
    pair->callsign1 = "Callsign 1";
    pair->callsign2 = "Callsign 2";
    pairs.push_back(pair);
    table.AddRow({pair->callsign1, pair->callsign2}, pair);
    state.theDataSet->dirty = true;
  } else if (item.index == 2 && IsRow(table, item.tag)) {
    const RowTag pair = table.RowTagAt(item.tag);
    // The match is by pointer, so two pairs with equal callsigns are told apart; a row whose tag
    // is null or not in the list still loses its table row.
    const auto at = std::find_if(pairs.begin(), pairs.end(), [&](const auto& p) { return p.get() == pair.get(); });
    if (pair && at != pairs.end()) pairs.erase(at);
    table.RemoveRow(item.tag);
    state.theDataSet->dirty = true;
  }
  return true;
}

std::vector<ListMenuItem> CallsignTable_ConstructContextualMenu(const ListBox& table, int64_t row) {
  if (!IsRow(table, row)) return {};
  return {{1, "Delete callsign", row}};
}

bool CallsignTable_ContextualMenuAction(WindowState& state, ListBox& table, const ListMenuItem& item,
                                        const ListWindowOpeners& open) {
  if (item.index != 1 || !IsRow(table, item.tag) || !state.theDataSet) return true;
  // A copy: the recompute empties the table that holds the text.
  const std::string callsign(table.Cell(item.tag, 0));
  DeleteCallsign(state, callsign);
  // An empty callback, as in tests, is skipped; the delete has already happened.
  if (open.redrawDiagram) open.redrawDiagram();
  return true;
}

}  // namespace skein
