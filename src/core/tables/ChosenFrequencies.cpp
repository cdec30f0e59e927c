/*
 * Keeps the chosen list of frequency keys. Every adding path in this file ends in
 * AddChosenFrequency, which refuses keys already listed and refuses to grow past the caller's
 * limit. The context menu removes one row at a time. Adding a key, deleting a row and changing the
 * minimum pop-up set the project's dirty flag when a project exists.
 */
#include "core/tables/ChosenFrequencies.h"

#include "core/platform/Text.h"

namespace skein {

namespace {

void MarkChanged(WindowState& state) {
  if (state.theDataSet) state.theDataSet->dirty = true;
}

void AddSelectedKey(WindowState& state, const ListBox& source, int64_t limit) {
  const int64_t row = source.ListIndex();
  // With no row selected there is nothing to add.
  if (row < 0) return;
  AddChosenFrequency(state, source.Cell(row, 0), limit);
}

}  // namespace

bool AddChosenFrequency(WindowState& state, std::string_view key, int64_t limit) {
  ListBox& chosen = state.ListboxAssociatedFreqs;
  for (int64_t r = 0; r < chosen.RowCount(); ++r) {
    // The duplicate scan comes before the limit check; either refusal returns false and leaves the
    // project unmarked.
    if (SameText(chosen.Cell(r, 0), key)) return false;
  }
  // Example: a list that other paths filled to 10 rows or more refuses every census double-click,
  // because that path passes a limit of 10.
  if (chosen.RowCount() >= limit) return false;
  chosen.AddRow({key});
  MarkChanged(state);
  return true;
}

void ListboxAllFrequencies_DoubleClick(WindowState& state) {
  AddSelectedKey(state, state.ListboxAllFrequencies, kChosenLimitFromCensus);
}

void ListboxAssociatedOtherFreqsForCall_DoubleClick(WindowState& state) {
  AddSelectedKey(state, state.ListboxAssociatedOtherFreqsForCall, kChosenLimit);
}

void PushButton2_Action(WindowState& state) {
  const ListBox& source = state.ListboxAssociatedOtherFreqsForCall;
  // Rows are offered top to bottom; once the list reaches kChosenLimit, each remaining row is
  // refused in turn.
  for (int64_t r = 0; r < source.RowCount(); ++r) AddChosenFrequency(state, source.Cell(r, 0), kChosenLimit);
}

bool ListboxAssociatedFreqs_ConstructContextualMenu(WindowState& state, std::vector<ContextMenuItem>& menu,
                                                    int64_t rowAtPointer) {
  if (rowAtPointer >= 0 && rowAtPointer < state.ListboxAssociatedFreqs.RowCount())
    menu.push_back({kDeleteEntryItem, rowAtPointer, nullptr});
  return true;
}

bool ListboxAssociatedFreqs_ContextualMenuAction(WindowState& state, const ContextMenuItem& item) {
  // Any item other than the delete entry is ignored but still reported as handled.
  if (item.text != kDeleteEntryItem) return true;
  ListBox& chosen = state.ListboxAssociatedFreqs;
  // The tag is the row number taken when the menu was built; it is checked against the current row
  // count before the row is removed.
  if (item.tag < 0 || item.tag >= chosen.RowCount()) return true;
  chosen.RemoveRow(item.tag);
  MarkChanged(state);
  return true;
}

void PushButton1_Action(WindowState& state) { state.ListboxAssociatedFreqs.DeleteAllRows(); }

void PopupMenuMinNumReqAssociated_Change(WindowState& state) { MarkChanged(state); }

}  // namespace skein
