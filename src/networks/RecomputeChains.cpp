/*
 * Recomputes the networks of the open project in a fixed order: unused callsigns and networks are
 * dropped, tables are updated, networks are built, tables are finalized with the chain-overlap
 * helper, orphan callsigns are checked, networks are combined and the network popup is rebuilt.
 * DoUpdateNetworks wraps this chain: it marks the project dirty, clears the listboxes first, shows
 * the changes window and then reselects the network that was shown before.
 */
#include "networks/RecomputeChains.h"

#include "app/AppServices.h"
#include "networks/BuildNetworks.h"
#include "networks/ChainOverlap.h"
#include "networks/MergeNetworks.h"
#include "networks/NetworkMenu.h"
#include "networks/Orphans.h"
#include "networks/RemoveUnused.h"
#include "tables/ClearTables.h"
#include "tables/FinalizeTables.h"
#include "tables/UpdateTables.h"
#include "ui/mainwindow/WindowState.h"

namespace skein {

void RunProjectChain(WindowState& state) {
  // Constructed before any table is updated, and it lives until the chain ends, so FinalizeTables
  // gets a pointer to a live object.
  ChainOverlap overlap(state);
  UpdateTables(state);
  BuildNetworks(state);
  FinalizeTables(state, &overlap);
  CheckForOrphanCallsigns(state);
  LookForNetworksToCombineAfterFinalizing(state);
  SetNetworkPopupMenu(state);
}

void RunRecomputeCore(WindowState& state) {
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
  // The shown network's name is read before the listboxes are cleared and before
  // SetNetworkPopupMenu rebuilds the popup.
  const std::string shown = state.PopupMenuNetworks.Text();
  ClearAllListboxes(state);
  RunRecomputeCore(state);
  ShowChangesWindow(state.app);
  ReselectNetworkByName(state, shown);
}

bool EditUpdateNetworks(WindowState& state) {
  DoUpdateNetworks(state);
  // Always reports the command as handled.
  return true;
}

}  // namespace skein
