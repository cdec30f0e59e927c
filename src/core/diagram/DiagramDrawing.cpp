#include "core/diagram/DiagramDrawing.h"

#include "core/diagram/DiagramDisplayList.h"
#include "core/state/DiagramMapping.h"
#include "core/state/DrawingSurface.h"
#include "core/state/WindowState.h"

namespace skein {

std::vector<DiagramEdgeRecord> DrawNetwork(const NetworkClass& network, DrawingSurface& g) {
  g.SetForeColor(kDiagramBackground);
  g.FillRect(0, 0, g.Width(), g.Height());
  const DiagramDisplayList list = BuildDiagramDisplayList(network, g);
  std::vector<DiagramEdgeRecord> edges;
  edges.reserve(list.edges.size());
  for (const DiagramEdgeShape& edge : list.edges) edges.push_back(edge.record);
  DrawDiagramDisplayList(list, g);
  return edges;
}

void DrawNetworkDiagram(WindowState& state, DrawingSurface& g) {
  const std::shared_ptr<NetworkClass> network = SelectedNetwork(state);
  if (!network) return;
  DiagramEdgeRecords& records = state.lineCoordinates;
  records.edges = DrawNetwork(*network, g);
  records.project = state.theDataSet;
  records.network = network;
}

}  // namespace skein
