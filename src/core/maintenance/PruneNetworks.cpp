/*
 * Turns a typed count into a prune of small networks. The text becomes a count, and
 * PruneNetworksLessThan merges joined networks, deletes the messages of networks below the count
 * and runs the shared recompute chain, which then drops the members and networks those messages
 * left behind.
 */
#include "core/maintenance/PruneNetworks.h"

#include <unordered_set>
#include <vector>

#include "core/maintenance/MergeNetworks.h"
#include "core/maintenance/RecomputeChains.h"
#include "core/platform/Text.h"
#include "core/shell/AppServices.h"
#include "core/state/WindowState.h"

namespace skein {

int64_t PruneCountFromText(std::string_view text) {
  const double value = ToNumber(text);
  // -2^63 <= value < 2^63; anything else is no count, not the nearest one.
  if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0)) return 0;
  return SaturatingToInt64(value);
}

void PruneNetworksLessThanMembers(WindowState& state, int64_t n) {
  DataSetClass& project = state.Project();
  std::unordered_set<int64_t> kept;
  for (const auto& network : project.networks) {
    // A negative number is "no network", never a network that can be kept.
    if (network->number >= 0 && static_cast<int64_t>(network->members.size()) >= n) kept.insert(network->number);
  }
  // A message whose network number is not in kept goes, including those with -1. For n = 3, a
  // network of two members loses all its messages. The generation rises only when at least one
  // message was deleted.
  if (std::erase_if(project.messages, [&](const auto& message) { return !kept.count(message->networkNumber); }) > 0)
    ++state.projectGeneration;
}

void PruneNetworksLessThan(WindowState& state, int64_t n) {
  // A count below 1 returns before anything else, so the project is not even marked changed.
  if (n < 1) return;
  state.Project().dirty = true;
  // Read before the merge and recompute refill the network menu, so the same name can be
  // reselected at the end.
  const std::string shown = state.PopupMenuNetworks.Text();
  LookForNetworksToCombine(state);
  PruneNetworksLessThanMembers(state, n);
  RunRecomputeCore(state);
  ShowChangesWindow(state.app);
  ReselectNetworkByName(state, shown);
}

void PruneNetworksLessThan(WindowState& state, std::string_view countText) {
  PruneNetworksLessThan(state, PruneCountFromText(countText));
}

}  // namespace skein
