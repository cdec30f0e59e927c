#include "core/diagram/DiagramPick.h"

#include <algorithm>
#include <cmath>

#include "core/state/DiagramMapping.h"
#include "core/state/WindowState.h"

namespace skein {

namespace {

// A node dragged off the area would be neither drawn nor grabbed again: its centre stays
// on a pixel of the area, which the scroll bars can always bring under the pointer.
PointD InsideArea(PointD p, const DataSetClass& project) {
  const double right = static_cast<double>(project.width > 0 ? project.width - 1 : 0);
  const double bottom = static_cast<double>(project.height > 0 ? project.height - 1 : 0);
  return {std::clamp(p.x, 0.0, right), std::clamp(p.y, 0.0, bottom)};
}

}  // namespace

int64_t NodeHitTest(const NetworkClass& network, int64_t x, int64_t y) {
  const PointD p = DiagramMapping::Of(network).ToDiagram(x, y);
  for (size_t i = 0; i < network.nodes.size(); ++i) {
    const NetworkDiagramNodeClass* node = network.nodes[i].get();
    if (!node || node->highlight < 0) continue;
    const double dx = node->x - p.x;
    const double dy = node->y - p.y;
    if (std::sqrt(dx * dx + dy * dy) < kPickRadius) return static_cast<int64_t>(i);
  }
  return -1;
}

bool Canvas1_MouseDown(WindowState& state, int64_t x, int64_t y, bool contextualClick) {
  const std::shared_ptr<NetworkClass> network = SelectedNetwork(state);
  if (!network) return false;
  const int64_t hit = NodeHitTest(*network, x, y);
  if (hit < 0 || contextualClick) return false;
  state.clickedNode = network->nodes[static_cast<size_t>(hit)];
  return true;
}

void Canvas1_MouseDrag(WindowState& state, int64_t x, int64_t y) {
  const std::shared_ptr<NetworkClass> network = SelectedNetwork(state);
  // Qt reports moves with a button held also after presses nobody claimed.
  if (!network || !state.clickedNode) return;
  const PointD p = InsideArea(DiagramMapping::Of(*network).ToDiagram(x, y), *state.theDataSet);
  state.clickedNode->x = p.x;
  state.clickedNode->y = p.y;
  state.Canvas1.Refresh();
  state.theDataSet->dirty = true;
}

void Canvas1_MouseUp(WindowState& state) { state.clickedNode.reset(); }

}  // namespace skein
