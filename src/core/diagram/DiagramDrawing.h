#pragma once
// Drawing the selected network: the whole network into a surface that covers the
// project's diagram area, leaving the drawn edges in the window's lineCoordinates.

#include <vector>

#include "core/state/DiagramGeometry.h"

namespace skein {

struct WindowState;
class DrawingSurface;

// Fills the surface with the background and draws the network's edges and boxes at their
// diagram coordinates; gives the drawn edges in drawing order. Changes nothing.
std::vector<DiagramEdgeRecord> DrawNetwork(const NetworkClass& network, DrawingSurface& g);

// What a drawing of the network reads, copied to be drawn away from the window's thread
// while the network changes: the members, the counts (sparse counts share their cells
// until either copy changes) and new nodes holding the drawn fields (position, highlight,
// anchored). DrawNetwork draws the copy as it draws the network.
NetworkClass DrawingCopyOf(const NetworkClass& network);

// Fills the surface with the background, draws the selected network's edges and boxes at
// their diagram coordinates and rebuilds state.lineCoordinates for it. Nothing at all
// (lineCoordinates kept) while no network is selected. Changes nothing of the project.
void DrawNetworkDiagram(WindowState& state, DrawingSurface& g);

}  // namespace skein
