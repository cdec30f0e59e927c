#pragma once
// The chosen list of the "Associated" page (ListboxAssociatedFreqs): how frequency keys
// get into it and out of it, and the minimum pop-up. None of these recomputes the
// association table; the next table rebuild reads the list and the pop-up afresh. The
// list belongs to the window: no project command empties it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/Controls.h"
#include "core/state/WindowState.h"

namespace skein {

// The double-click in the census list adds while the chosen list is below this...
constexpr int64_t kChosenLimitFromCensus = 10;
// ...every other adding path while it is below this, the number of key columns.
constexpr int64_t kChosenLimit = 100;

constexpr char kDeleteEntryItem[] = "Delete  Entry";

// Appends `key` unless the list holds it already or holds `limit` rows or more; an
// appended key marks the project changed. True when it was appended.
bool AddChosenFrequency(WindowState& state, std::string_view key, int64_t limit);

void ListboxAllFrequencies_DoubleClick(WindowState& state);
void ListboxAssociatedOtherFreqsForCall_DoubleClick(WindowState& state);
// "Add All" under the other-frequencies list.
void PushButton2_Action(WindowState& state);
// Offers "Delete  Entry" for the row under the pointer (its number as the item's tag);
// nothing below the last row.
bool ListboxAssociatedFreqs_ConstructContextualMenu(WindowState& state, std::vector<ContextMenuItem>& menu,
                                                    int64_t rowAtPointer);
bool ListboxAssociatedFreqs_ContextualMenuAction(WindowState& state, const ContextMenuItem& item);
// "Clear".
void PushButton1_Action(WindowState& state);
void PopupMenuMinNumReqAssociated_Change(WindowState& state);

}  // namespace skein
