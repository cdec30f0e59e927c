/*
 * Draws a network onto a surface and keeps what was drawn for the window. DrawNetwork clears to
 * the background, builds the display list with the same surface's text metrics, replays it and
 * returns the edge records. DrawingCopyOf snapshots the fields a drawing reads. DrawNetworkDiagram
 * draws the selected network and stores its edges.
 */
#include "core/diagram/DiagramDrawing.h"

#include "core/diagram/DiagramDisplayList.h"
#include "core/model/Records.h"
#include "core/state/DiagramMapping.h"
#include "core/state/DrawingSurface.h"
#include "core/state/WindowState.h"

namespace skein {

std::vector<DiagramEdgeRecord> DrawNetwork(const NetworkClass& network, DrawingSurface& g) {
  g.SetForeColor(kDiagramBackground);
  // The whole surface is cleared first, so nothing from an earlier drawing shows through.
  g.FillRect(0, 0, g.Width(), g.Height());
  const DiagramDisplayList list = BuildDiagramDisplayList(network, g);
  std::vector<DiagramEdgeRecord> edges;
  edges.reserve(list.edges.size());
  for (const DiagramEdgeShape& edge : list.edges) edges.push_back(edge.record);
  DrawDiagramDisplayList(list, g);
  return edges;
}

NetworkClass DrawingCopyOf(const NetworkClass& network) {
  NetworkClass copy;
  copy.members = network.members;
  copy.toFromArray = network.toFromArray;
  copy.toFromSparse = network.toFromSparse;
  copy.toFromWideCounts = network.toFromWideCounts;
  // The nodes lie in one block that each node's pointer shares: one allocation instead of
  // one a node (at 200,000 nodes some 3 ms instead of 9 to 14; DiagramDrawingCopyBench).
  const size_t count = network.nodes.size();
  // A single allocation holds every copied node. Each pointer below shares ownership of it, so the
  // block lives while any copied node does.
  auto block = std::make_shared<std::vector<NetworkDiagramNodeClass>>(count);
  copy.nodes.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const NetworkDiagramNodeClass* node = network.nodes[i].get();
    if (!node) {
      // A missing node stays missing, so indices still line up with members and the drawing treats
      // that member as hidden.
      copy.nodes.emplace_back();
      continue;
    }
    NetworkDiagramNodeClass& drawn = (*block)[i];
    drawn.x = node->x;
    drawn.y = node->y;
    drawn.highlight = node->highlight;
    drawn.anchored = node->anchored;
    // An aliasing shared pointer: it owns the block but points at one element of it.
    copy.nodes.emplace_back(block, &drawn);
  }
  return copy;
}

void DrawNetworkDiagram(WindowState& state, DrawingSurface& g) {
  const std::shared_ptr<NetworkClass> network = SelectedNetwork(state);
  if (!network) return;
  DiagramEdgeRecords& records = state.lineCoordinates;
  records.edges = DrawNetwork(*network, g);
  // The project and network are stored with the edges, recording which drawing the edges came
  // from.
  records.project = state.theDataSet;
  records.network = network;
}

}  // namespace skein
