/*
 * Implements cell edits, context menus and double-clicks for the message, sounding and lone-TO
 * tables. Each row's tag is the shared record it shows, so edits write through RowTagAs into the
 * record and deletes drop records by pointer identity in DeleteRowsAndRecords. RowMenu numbers
 * items from 1, and each action switches on that number. Bulk renames and time-stamp windows are
 * not built here: OpenRename and the double-clicks hand data to ListWindowOpeners callbacks, which
 * may be empty.
 */
#include "core/lists/RecordLists.h"

#include <unordered_set>

#include "core/editing/RenameMerge.h"
#include "core/state/WindowState.h"

namespace skein {

namespace {

bool IsRow(const ListBox& table, int64_t row) { return row >= 0 && row < table.RowCount(); }

// Removes the rows from the table and their records from the list, by identity, in one
// pass each: a hash set of the chosen records and one erase keep the others' order.
template <class Record>
void DeleteRowsAndRecords(WindowState& state, ListBox& table, std::vector<std::shared_ptr<Record>>& list,
                          const std::vector<int64_t>& rows) {
  if (rows.empty()) return;
  std::unordered_set<const void*> chosen;
  chosen.reserve(rows.size());
  for (const int64_t r : rows) {
    // Rows without a tag are still removed from the table but add nothing to the set.
    if (const RowTag& tag = table.RowTagAt(r)) chosen.insert(tag.get());
  }
  // The tags must be read before RemoveRows, because afterwards the row numbers no longer name the
  // same rows.
  table.RemoveRows(rows);
  state.theDataSet->dirty = true;
  // With no tagged row the list is untouched and projectGeneration stays, though the project is
  // already marked changed.
  if (chosen.empty()) return;
  // For example, a list A, B, C, D with the rows of B and D chosen leaves A, C.
  std::erase_if(list, [&](const std::shared_ptr<Record>& record) { return chosen.count(record.get()) > 0; });
  ++state.projectGeneration;
}

void OpenRename(const ListBox& table, RenameKind kind, const ListWindowOpeners& open) {
  // The request is built even when no callback is set.
  const RenameRequest request = CollectSelectedRows(table, kind);
  if (open.changeManyCallsigns) open.changeManyCallsigns(request);
}

// Items are numbered 1, 2, 3 in the order of the texts, and each is tagged with the row; a row
// outside the table gives an empty menu.
std::vector<ListMenuItem> RowMenu(const ListBox& table, int64_t row, std::initializer_list<const char*> texts) {
  if (!IsRow(table, row)) return {};
  std::vector<ListMenuItem> items;
  int index = 1;
  for (const char* text : texts) items.push_back({index++, text, row});
  return items;
}

// The in-place edit of a sounding's or lone TO's callsign, then the merge.
template <class Record, class Merge>
void EditRecordCallsign(WindowState& state, ListBox& table, InternedText Record::*callsign, int64_t row, int column,
                        Merge merge) {
  if (row < 0 || !state.theDataSet) return;
  const auto record = table.RowTagAs<Record>(row);
  if (!record) return;
  state.theDataSet->dirty = true;
  // Only column 1 holds the editable callsign; other columns still mark the project changed, bump
  // projectGeneration and run the merge.
  if (column == 1) (*record).*callsign = table.Cell(row, 1);
  ++state.projectGeneration;
  // The merge runs after the new callsign is stored, so it sees the edited record.
  merge(state, record, row);
}

}  // namespace

std::vector<int64_t> SelectedRowsDescending(const ListBox& table) {
  std::vector<int64_t> rows;
  const auto ranges = table.SelectedRanges();
  for (auto range = ranges.rbegin(); range != ranges.rend(); ++range) {
    // Ranges are walked from last to first and each from its end to its start. If SelectedRanges
    // returns (1,2) then (5,5), the result is 5, 2, 1.
    for (int64_t r = range->second; r >= range->first; --r) rows.push_back(r);
  }
  return rows;
}

// ---- ListboxInput ----

void ListboxInput_CellAction(WindowState& state, int64_t row, int column) {
  if (row < 0 || !state.theDataSet) return;
  ListBox& table = state.ListboxInput;
  const auto message = table.RowTagAs<MessageClass>(row);
  if (!message) return;
  state.theDataSet->dirty = true;
  // Column 2 is the TO callsign and column 3 the FROM; any other column only marks the project
  // changed and bumps projectGeneration.
  if (column == 2) message->toCallsign = table.Cell(row, 2);
  if (column == 3) message->fromCallsign = table.Cell(row, 3);
  ++state.projectGeneration;
}

std::vector<ListMenuItem> ListboxInput_ConstructContextualMenu(const WindowState& state, int64_t row) {
  return RowMenu(state.ListboxInput, row, {"Delete message", "Edit To Callsign", "Edit From Callsign"});
}

bool ListboxInput_ContextualMenuAction(WindowState& state, const ListMenuItem& item, const ListWindowOpeners& open) {
  ListBox& table = state.ListboxInput;
  switch (item.index) {
    case 1:
      // Without a project, nothing is deleted, but the item still counts as handled.
      if (state.theDataSet) DeleteRowsAndRecords(state, table, state.theDataSet->messages, SelectedRowsDescending(table));
      return true;
    case 2:
      OpenRename(table, RenameKind::MessageTos, open);
      return true;
    case 3:
      OpenRename(table, RenameKind::MessageFroms, open);
      return true;
    default:
      // Unknown items report not handled, whereas the sounding and lone-TO actions always return
      // true.
      return false;
  }
}

// ---- ListboxSoundings ----

void ListboxSoundings_CellAction(WindowState& state, int64_t row, int column) {
  EditRecordCallsign<SoundingClass>(state, state.ListboxSoundings, &SoundingClass::fromCallsign, row, column,
                                    TryToMergeSoundingsWith);
}

std::vector<ListMenuItem> ListboxSoundings_ConstructContextualMenu(const WindowState& state, int64_t row) {
  return RowMenu(state.ListboxSoundings, row, {"Delete Sounding", "Edit Sounding Callsign"});
}

bool ListboxSoundings_ContextualMenuAction(WindowState& state, const ListMenuItem& item,
                                           const ListWindowOpeners& open) {
  ListBox& table = state.ListboxSoundings;
  if (item.index == 2) {
    OpenRename(table, RenameKind::Soundings, open);
  } else if (item.index == 1 && state.theDataSet) {
    std::vector<int64_t> rows = SelectedRowsDescending(table);
    // Several selected rows go together; otherwise the row under the pointer goes alone.
    if (rows.size() <= 1) rows = IsRow(table, item.tag) ? std::vector<int64_t>{item.tag} : std::vector<int64_t>{};
    DeleteRowsAndRecords(state, table, state.theDataSet->soundings, rows);
  }
  return true;
}

void ListboxSoundings_DoubleClick(WindowState& state, const ListWindowOpeners& open) {
  const ListBox& table = state.ListboxSoundings;
  // ListIndex is the selected row; -1 means none, so nothing opens.
  const int64_t row = table.ListIndex();
  if (row < 0) return;
  const auto record = table.RowTagAs<SoundingClass>(row);
  // A row without a sounding record, or an empty callback, opens nothing.
  if (record && open.soundingTimestamps) open.soundingTimestamps(*record);
}

// ---- ListboxLoneTo ----

void ListboxLoneTo_CellAction(WindowState& state, int64_t row, int column) {
  EditRecordCallsign<LoneToClass>(state, state.ListboxLoneTo, &LoneToClass::toCallsign, row, column,
                                  TryToMergeLoneTosWith);
}

std::vector<ListMenuItem> ListboxLoneTo_ConstructContextualMenu(const WindowState& state, int64_t row) {
  return RowMenu(state.ListboxLoneTo, row, {"Delete", "Edit Callsign"});
}

bool ListboxLoneTo_ContextualMenuAction(WindowState& state, const ListMenuItem& item, const ListWindowOpeners& open) {
  ListBox& table = state.ListboxLoneTo;
  if (item.index == 2) {
    OpenRename(table, RenameKind::LoneTos, open);
  } else if (item.index == 1 && state.theDataSet) {
    // Unlike soundings, the row under the pointer is ignored here, so with nothing selected
    // nothing is deleted.
    DeleteRowsAndRecords(state, table, state.theDataSet->loneTos, SelectedRowsDescending(table));
  }
  return true;
}

void ListboxLoneTo_DoubleClick(WindowState& state, const ListWindowOpeners& open) {
  const ListBox& table = state.ListboxLoneTo;
  const int64_t row = table.ListIndex();
  if (row < 0) return;
  const auto record = table.RowTagAs<LoneToClass>(row);
  if (record && open.loneToTimestamps) open.loneToTimestamps(*record);
}

}  // namespace skein
