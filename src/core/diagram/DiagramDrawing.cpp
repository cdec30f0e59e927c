#include "core/diagram/DiagramDrawing.h"

#include "core/diagram/DiagramDisplayList.h"
#include "core/state/DiagramMapping.h"
#include "core/state/DrawingSurface.h"
#include "core/state/WindowState.h"

namespace skein {

void DrawNetworkDiagram(WindowState& state, DrawingSurface& g) {
  const std::shared_ptr<NetworkClass> network = SelectedNetwork(state);
  if (!network) return;
  g.SetForeColor(kDiagramBackground);
  g.FillRect(0, 0, g.Width(), g.Height());
  const DiagramDisplayList list = BuildDiagramDisplayList(*network, g);
  DiagramEdgeRecords& records = state.lineCoordinates;
  records.edges.clear();
  records.edges.reserve(list.edges.size());
  for (const DiagramEdgeShape& edge : list.edges) records.edges.push_back(edge.record);
  records.project = state.theDataSet;
  records.network = network;
  DrawDiagramDisplayList(list, g);
}

}  // namespace skein
