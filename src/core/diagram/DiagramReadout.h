#pragma once
// What lies under the pointer on the diagram, told in LabelStatus: a node's callsign and
// neighbour count, an edge's two callsigns with their messages per frequency, or else
// the shown network's frequency line.

#include <cstdint>
#include <string>
#include <vector>

#include "core/model/Records.h"
#include "core/state/MessagePairIndex.h"
#include "core/state/WindowState.h"

namespace skein {

// Within this distance (strictly) of an edge's drawn line, in diagram pixels, the edge is hit.
inline constexpr double kEdgeReach = 5.0;

// The distance from point (px, py) to the segment from (x1, y1) to (x2, y2); a segment
// of length 0 is measured to its first end.
double DistanceToLineSegment(double px, double py, double x1, double y1, double x2, double y2);

// "AB1 3 neighbor(s)" for node i of the network.
std::string NodeReadout(const NetworkClass& network, int64_t i);

// "A B Frequencies: 7102.5 USB kHz: 3 messages / ..." for the messages between
// callsigns a (receiving) and b (sending) in both directions; empty when there are none
// or none of their frequencies is above 0.
std::string EdgeReadout(const MessagePairIndex& index, const MessagePairIndex::Messages& messages, const std::string& a,
                        const std::string& b);

// The pointer moved to canvas point (x, y): sets LabelStatus to the node read-out, the
// edge read-out of the first drawn edge within reach, or the network's frequency line.
// Leaves the label alone while no network is selected.
void Canvas1_MouseMove(WindowState& state, int64_t x, int64_t y);

}  // namespace skein
