/*
 * Chains the maintenance steps that rebuild networks and tables from the messages.
 * RunRecomputeCore strips unused members and then empty networks, and hands over to
 * RunProjectChain, which runs tables, networks, finishing, the orphan report, merges and the menu
 * in that order. DoUpdateNetworks wraps this with the changed mark, clearing the tables, showing
 * the changes log and reselecting the network that was shown.
 */
#include "core/maintenance/RecomputeChains.h"

#include "core/maintenance/MergeNetworks.h"
#include "core/maintenance/NetworkMenu.h"
#include "core/maintenance/Orphans.h"
#include "core/maintenance/RemoveUnused.h"
#include "core/networks/BuildNetworks.h"
#include "core/shell/AppServices.h"
#include "core/state/ChainOverlap.h"
#include "core/state/WindowState.h"
#include "core/tables/ClearTables.h"
#include "core/tables/FinalizeTables.h"
#include "core/tables/UpdateTables.h"

namespace skein {

void RunProjectChain(WindowState& state) {
  // Made before any step of the chain changes the tables, then passed to FinalizeTables.
  ChainOverlap overlap(state);
  UpdateTables(state);
  BuildNetworks(state);
  FinalizeTables(state, &overlap);
  CheckForOrphanCallsigns(state);
  LookForNetworksToCombineAfterFinalizing(state);
  SetNetworkPopupMenu(state);
}

void RunRecomputeCore(WindowState& state) {
  // Members go before empty networks, so a network that the first step empties is dropped by the
  // second.
  RemoveUnusedCallsigns(state);
  RemoveUnusedNetworks(state);
  RunProjectChain(state);
}

void ReselectNetworkByName(WindowState& state, const std::string& name) {
  if (name.empty()) return;
  // A name that is gone (pruned, merged away) leaves the first network shown.
  state.PopupMenuNetworks.SelectRowWithValue(name);
}

void DoUpdateNetworks(WindowState& state) {
  state.Project().dirty = true;
  // Read before the recompute refills the network menu, which would lose the current choice.
  const std::string shown = state.PopupMenuNetworks.Text();
  ClearAllListboxes(state);
  RunRecomputeCore(state);
  ShowChangesWindow(state.app);
  ReselectNetworkByName(state, shown);
}

bool EditUpdateNetworks(WindowState& state) {
  DoUpdateNetworks(state);
  return true;
}

}  // namespace skein
