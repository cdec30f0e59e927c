#include "ui/diagram/DiagramPick.h"

#include <cmath>
#include <limits>

#include "ui/mainwindow/WindowState.h"

namespace skein {

namespace {

// The offsets come from project files as 32-bit values widened and from centring; a
// sum past the 64-bit range saturates instead of wrapping.
int64_t AddSaturating(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

}  // namespace

NetworkClass* SelectedNetwork(const WindowState& state) {
  if (!state.theDataSet) return nullptr;
  const int64_t index = state.PopupMenuNetworks.ListIndex();
  const auto& networks = state.theDataSet->networks;
  if (index < 0 || index >= static_cast<int64_t>(networks.size())) return nullptr;
  return networks[static_cast<size_t>(index)].get();
}

DiagramPoint DiagramPointAt(const NetworkClass& network, int64_t x, int64_t y) {
  return {AddSaturating(x, network.translateX), AddSaturating(y, network.translateY)};
}

int64_t NodeHitTest(const NetworkClass& network, int64_t x, int64_t y) {
  const DiagramPoint p = DiagramPointAt(network, x, y);
  const auto px = static_cast<double>(p.x);
  const auto py = static_cast<double>(p.y);
  for (size_t i = 0; i < network.nodes.size(); ++i) {
    const NetworkDiagramNodeClass* node = network.nodes[i].get();
    if (!node || node->highlight < 0) continue;
    const double dx = node->x - px;
    const double dy = node->y - py;
    if (std::sqrt(dx * dx + dy * dy) < kPickRadius) return static_cast<int64_t>(i);
  }
  return -1;
}

bool Canvas1_MouseDown(WindowState& state, int64_t x, int64_t y, bool contextualClick) {
  const NetworkClass* network = SelectedNetwork(state);
  if (!network) return false;
  const int64_t hit = NodeHitTest(*network, x, y);
  if (hit < 0 || contextualClick) return false;
  state.clickedNode = network->nodes[static_cast<size_t>(hit)];
  return true;
}

bool Canvas1_MouseDrag(WindowState& state, int64_t x, int64_t y) {
  const NetworkClass* network = SelectedNetwork(state);
  // Qt reports moves with a button held also after presses nobody claimed.
  if (!network || !state.clickedNode) return false;
  const DiagramPoint p = DiagramPointAt(*network, x, y);
  state.clickedNode->x = static_cast<double>(p.x);
  state.clickedNode->y = static_cast<double>(p.y);
  state.theDataSet->dirty = true;
  return true;
}

void Canvas1_MouseUp(WindowState& state) { state.clickedNode.reset(); }

}  // namespace skein
