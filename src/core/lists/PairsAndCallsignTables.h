#pragma once
// The callsign pairs table of the "Data" page (add, edit and delete the pairs that the
// next analysis run treats as one station) and the four callsign tables of the "Lists"
// page, whose one command deletes a callsign from the whole project.

#include <cstdint>
#include <vector>

#include "core/lists/ListWindowOpeners.h"
#include "core/lists/RecordLists.h"

namespace skein {

struct WindowState;
class ListBox;

// ---- ListboxCallsignPairsToMerge ----
void ListboxCallsignPairsToMerge_CellAction(WindowState& state, int64_t row, int column);
// "Add  Entry" always; "Delete  Entry" too when the pointer is over a row.
std::vector<ListMenuItem> ListboxCallsignPairsToMerge_ConstructContextualMenu(const WindowState& state, int64_t row);
bool ListboxCallsignPairsToMerge_ContextualMenuAction(WindowState& state, const ListMenuItem& item);

// ---- ListboxToCallsigns, ListboxFromCallsigns, ListboxCallsigns, ListboxCallsignsNetworks ----
// "Delete callsign" for the row under the pointer; none below the last row.
std::vector<ListMenuItem> CallsignTable_ConstructContextualMenu(const ListBox& table, int64_t row);
// Deletes the callsign in column 0 of the item's row with the full recompute, then asks
// for the diagram to be redrawn. Handled in every case.
bool CallsignTable_ContextualMenuAction(WindowState& state, ListBox& table, const ListMenuItem& item,
                                        const ListWindowOpeners& open);

}  // namespace skein
