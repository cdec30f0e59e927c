/*
 * Turns pointer events on the diagram canvas into picking and dragging nodes. A press stores the
 * node under the pointer in state.clickedNode, each drag moves that node to the pointer and marks
 * the project dirty, and a release clears it.
 */
#include "ui/diagram/DiagramPick.h"

#include <cmath>

#include "ui/diagram/DiagramMapping.h"
#include "ui/mainwindow/WindowState.h"

namespace skein {

// Returns the index of the first node, in list order, lying strictly within kPickRadius of the
// point, or -1; null nodes and those with a negative highlight are never picked.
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
  // A contextual click never grabs a node, even one under the pointer, and returns false just like
  // a miss.
  if (hit < 0 || contextualClick) return false;
  state.clickedNode = network->nodes[static_cast<size_t>(hit)];
  return true;
}

void Canvas1_MouseDrag(WindowState& state, int64_t x, int64_t y) {
  const std::shared_ptr<NetworkClass> network = SelectedNetwork(state);
  // Qt reports moves with a button held also after presses nobody claimed.
  if (!network || !state.clickedNode) return;
  const PointD p = DiagramMapping::Of(*network).ToDiagram(x, y);
  state.clickedNode->x = p.x;
  state.clickedNode->y = p.y;
  state.Canvas1.Refresh();
  state.theDataSet->dirty = true;
}

void Canvas1_MouseUp(WindowState& state) { state.clickedNode.reset(); }

}  // namespace skein
