/*
 * Deletes one station's records from the project and rebuilds the window's tables, networks and
 * network menu around the removal.
 */
#include "core/maintenance/DeleteCallsign.h"

#include <vector>

#include "core/maintenance/RecomputeChains.h"
#include "core/model/Records.h"
#include "core/platform/Text.h"
#include "core/shell/AppServices.h"
#include "core/state/WindowState.h"
#include "core/tables/ClearTables.h"

namespace skein {

void DeleteCallsignRecords(DataSetClass& project, const std::string& callsign) {
  std::erase_if(project.messages, [&](const auto& message) {
    // A message goes if either end matches by SameText.
    return SameText(message->toCallsign, callsign) || SameText(message->fromCallsign, callsign);
  });
  std::erase_if(project.soundings, [&](const auto& sounding) { return SameText(sounding->fromCallsign, callsign); });
  std::erase_if(project.loneTos, [&](const auto& loneTo) { return SameText(loneTo->toCallsign, callsign); });
}

void DeleteCallsign(WindowState& state, const std::string& callsign) {
  DataSetClass& project = state.Project();
  project.dirty = true;
  // The shown network's name is taken first so that it can be selected again by name after the
  // recompute, when its position may differ.
  const std::string shown = state.PopupMenuNetworks.Text();
  ClearAllListboxes(state);
  DeleteCallsignRecords(project, callsign);
  // Bumped after the records go and before the recompute, marking that the record lists changed.
  ++state.projectGeneration;
  RunRecomputeCore(state);
  // Unlike Update Networks, the network is shown again before the changes log.
  ReselectNetworkByName(state, shown);
  ShowChangesWindow(state.app);
}

}  // namespace skein
