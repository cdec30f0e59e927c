/*
 * Builds a mapping from a network's stored offsets, and resolves the network that the networks
 * menu's selection names in the open project.
 */
#include "core/state/DiagramMapping.h"

#include "core/state/WindowState.h"

namespace skein {

DiagramMapping DiagramMapping::Of(const NetworkClass& network) { return {network.translateX, network.translateY}; }

std::shared_ptr<NetworkClass> SelectedNetwork(const WindowState& state) {
  if (!state.theDataSet) return nullptr;
  const auto& networks = state.theDataSet->networks;
  const int64_t index = state.PopupMenuNetworks.ListIndex();
  // A negative index or one past the end yields null instead of reading outside the list.
  if (index < 0 || index >= static_cast<int64_t>(networks.size())) return nullptr;
  return networks[static_cast<size_t>(index)];
}

}  // namespace skein
