/*
 * Binds the Associated page's four list boxes, four buttons and minimum popup to their handlers,
 * each a lambda capturing the window state by reference, so the state must outlive the controls
 * that hold them.
 */
#include "core/tables/AssociatedPage.h"

#include "core/tables/AssociationTable.h"
#include "core/tables/CallsignFrequencies.h"
#include "core/tables/ChosenFrequencies.h"

namespace skein {

void ConnectAssociatedPage(WindowState& state) {
  // A row stands for its frequency key or callsign, which no two rows share: a click made
  // before a refill reached the screen finds it again by that.
  for (ListBox* table : {&state.ListboxAllFrequencies, &state.ListboxAssociatedFreqs, &state.ListboxAssociatedCallsigns,
                         &state.ListboxAssociatedOtherFreqsForCall}) {
    table->IdentifyRowsBy(0);
  }
  // A plain function fits here: the list box passes itself and the two rows, so unlike the other
  // hooks it needs no state.
  state.ListboxAssociatedCallsigns.compareRows = ListboxAssociatedCallsigns_CompareRows;
  state.ListboxAssociatedCallsigns.onChange = [&state] { ListboxAssociatedCallsigns_Change(state); };
  state.ListboxAllFrequencies.onDoubleClick = [&state] { ListboxAllFrequencies_DoubleClick(state); };
  state.ListboxAssociatedOtherFreqsForCall.onDoubleClick = [&state] {
    ListboxAssociatedOtherFreqsForCall_DoubleClick(state);
  };
  // The two trailing ints are dropped; the handler gets only the row.
  state.ListboxAssociatedFreqs.onConstructContextualMenu = [&state](std::vector<ContextMenuItem>& menu,
                                                                    int64_t row, int, int) {
    return ListboxAssociatedFreqs_ConstructContextualMenu(state, menu, row);
  };
  // The handler's return value goes back to the list box unchanged.
  state.ListboxAssociatedFreqs.onContextualMenuAction = [&state](const ContextMenuItem& item) {
    return ListboxAssociatedFreqs_ContextualMenuAction(state, item);
  };
  state.PushButton1.onAction = [&state] { PushButton1_Action(state); };
  state.PushButton2.onAction = [&state] { PushButton2_Action(state); };
  state.PushButton3.onAction = [&state] { PushButton3_Action(state); };
  state.PushButton4.onAction = [&state] { PushButton4_Action(state); };
  state.PopupMenuMinNumReqAssociated.onChange = [&state] { PopupMenuMinNumReqAssociated_Change(state); };
}

}  // namespace skein
