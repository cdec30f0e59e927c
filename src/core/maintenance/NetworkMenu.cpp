#include "core/maintenance/NetworkMenu.h"

#include <algorithm>
#include <string_view>

#include "core/platform/Text.h"
#include "core/state/DiagramScroll.h"
#include "core/state/WindowState.h"

namespace skein {

namespace {

std::string_view NameOf(const std::shared_ptr<NetworkClass>& network) {
  return network ? std::string_view(network->name) : std::string_view();
}

}  // namespace

void SetNetworkPopupMenu(WindowState& state) {
  state.PopupMenuNetworks.DeleteAllRows();
  state.ListboxNetworks.DeleteAllRows();
  if (!state.theDataSet) return;
  const auto& networks = state.theDataSet->networks;
  state.ListboxNetworks.Reserve(static_cast<int64_t>(networks.size()));
  for (const auto& network : networks) {
    // A missing network still gets its rows, so that row i keeps standing for networks[i].
    const std::string name(NameOf(network));
    const int64_t memberCount = network ? static_cast<int64_t>(network->members.size()) : 0;
    state.PopupMenuNetworks.AddRow(name);
    state.ListboxNetworks.AddRow({name, IntText(memberCount)}, network);
    if (network && !network->didAutoCenter) AutoCenterNetwork(state, *network);
  }
  state.PopupMenuNetworks.SetListIndex(0);
}

bool EditSortNetworks(WindowState& state) {
  if (!state.theDataSet) return true;
  auto& networks = state.theDataSet->networks;
  const auto before = networks;
  std::stable_sort(networks.begin(), networks.end(),
                   [](const auto& a, const auto& b) { return CompareText(NameOf(a), NameOf(b)) < 0; });
  bool changed = networks != before;
  for (size_t i = 0; i < networks.size(); ++i) {
    if (!networks[i] || networks[i]->number == static_cast<int64_t>(i)) continue;
    networks[i]->number = static_cast<int64_t>(i);
    changed = true;
  }
  // The project file stores the order and the numbers: a sort that changed either is an edit.
  if (changed) state.theDataSet->dirty = true;
  SetNetworkPopupMenu(state);
  return true;
}

}  // namespace skein
