/*
 * Empties the derived tables and the network pop-up in one fixed sequence. Each call only deletes
 * rows, so a second call leaves the same empty state.
 */
#include "core/tables/ClearTables.h"

namespace skein {

void ClearAllListboxes(WindowState& state) {
  state.ListboxCallsigns.DeleteAllRows();
  state.ListboxCallsignsNetworks.DeleteAllRows();
  state.ListboxFrequenciesForNetwork.DeleteAllRows();
  state.ListboxFromCallsigns.DeleteAllRows();
  state.ListboxInput.DeleteAllRows();
  state.ListboxNetworkInfo.DeleteAllRows();
  state.ListboxNetworks.DeleteAllRows();
  state.ListboxSoundings.DeleteAllRows();
  state.ListboxToCallsigns.DeleteAllRows();
  state.PopupMenuNetworks.DeleteAllRows();
  state.ListboxCallsignPairsToMerge.DeleteAllRows();
  state.ListboxNetworkMatrix.DeleteAllRows();
}

}  // namespace skein
