#pragma once
// Picking a node of the shown diagram with the mouse, and dragging it. The one hit test
// lives here; the node menu and the pointer read-out ask it with their own points.

#include <cstdint>
#include <memory>

#include "core/model/Records.h"

namespace skein {

struct WindowState;

// Within this distance (strictly) of a node's centre, in diagram pixels, the node is hit.
inline constexpr double kPickRadius = 20.0;

// The index in `nodes` of the first shown node (highlight 0 or more) whose centre lies
// less than kPickRadius from the diagram point under canvas point (x, y), as
// DiagramMapping gives it; -1 when none. The earliest node in the list wins, not the
// nearest.
int64_t NodeHitTest(const NetworkClass& network, int64_t x, int64_t y);

// The press: claims it (true) and takes the node as clickedNode only when a node lies
// under the point and the press is no contextual click, which goes on to the node menu.
bool Canvas1_MouseDown(WindowState& state, int64_t x, int64_t y, bool contextualClick);

// A drag of a claimed press: puts clickedNode's centre at the diagram point under the
// pointer, kept within the project's diagram area (0 to width - 1, 0 to height - 1),
// marks the project changed and repaints Canvas1. Without a selected network or without
// a picked node nothing changes.
void Canvas1_MouseDrag(WindowState& state, int64_t x, int64_t y);

// The release: forgets the picked node, nothing else.
void Canvas1_MouseUp(WindowState& state);

}  // namespace skein
