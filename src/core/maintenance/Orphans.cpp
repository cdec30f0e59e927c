/*
 * Logs every project callsign that no network has as a member, one per line, under a single
 * heading.
 */
#include "core/maintenance/Orphans.h"

#include <string>
#include <string_view>
#include <unordered_set>

#include "core/platform/Text.h"
#include "core/state/WindowState.h"

namespace skein {

void CheckForOrphanCallsigns(WindowState& state) {
  const DataSetClass& project = state.Project();
  // Every member once: the same answer as asking each network in turn.
  std::unordered_set<std::string_view> members;
  for (const auto& network : project.networks)
    for (const auto& member : network->members) members.insert(member);
  std::string text;
  for (const auto& callsign : project.callsignsInDataSet) {
    if (members.count(callsign)) continue;
    AppendNeutral(text, callsign);
    text += '\n';
  }
  // When every callsign is in some network, nothing is logged.
  if (text.empty()) return;
  state.app.changes.Add("The following callsigns are not assigned to a network: \n" + text + "\n");
}

}  // namespace skein
