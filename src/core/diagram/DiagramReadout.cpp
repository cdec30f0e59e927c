/*
 * Turns a pointer position on the diagram into the status-line text. Canvas1_MouseMove asks
 * NodeHitTest first, so a node always wins over an edge drawn beneath it. Only then does
 * ReadEdgeUnder measure the point against each recorded edge line with DistanceToLineSegment and
 * build the message summary through EdgeReadout; failing both, the network's frequency line is
 * shown. The edge records come from the last drawing and are read only when they were drawn for
 * the current project and network.
 */
#include "core/diagram/DiagramReadout.h"

#include <cmath>
#include <utility>

#include "core/diagram/DiagramPick.h"
#include "core/model/FrequencyTexts.h"
#include "core/networkview/NetworkView.h"
#include "core/platform/Text.h"
#include "core/state/DiagramMapping.h"
#include "core/state/MessagePairIndex.h"

namespace skein {

double DistanceToLineSegment(double px, double py, double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  const double length = dx * dx + dy * dy;
  // t places the foot of the perpendicular along the segment, 0 at the first end and 1 at the
  // second; a zero length forces -1 so the clamp below takes the first end instead of dividing by
  // zero. Example: point (5, 5) against (0, 0) to (10, 0) gives t = 0.5, foot (5, 0), distance 5;
  // point (15, 0) gives t = 1.5, clamped to (10, 0), distance 5.
  const double t = length == 0 ? -1 : ((px - x1) * dx + (py - y1) * dy) / length;
  double nx = x1 + t * dx;
  double ny = y1 + t * dy;
  if (t < 0) {
    nx = x1;
    ny = y1;
  } else if (t > 1) {
    nx = x2;
    ny = y2;
  }
  return std::sqrt((px - nx) * (px - nx) + (py - ny) * (py - ny));
}

std::string NodeReadout(const NetworkClass& network, int64_t i) {
  const auto at = static_cast<size_t>(i);
  // A node index past the member list gets an empty callsign, so the text then starts with a
  // blank.
  const std::string& callsign = at < network.members.size() ? network.members[at].str() : std::string();
  const size_t neighbors = network.nodes[at] ? network.nodes[at]->neighbors.size() : 0;
  return callsign + " " + IntText(static_cast<int64_t>(neighbors)) + " neighbor(s)";
}

std::string EdgeReadout(const MessagePairIndex& index, const MessagePairIndex::Messages& messages, const std::string& a,
                        const std::string& b) {
  // Keys are the frequency texts as shown, so groups of frequencies that print alike
  // join, keeping the place of the first.
  std::vector<std::pair<std::string, int64_t>> keys;
  for (const MessagePairIndex::Group& group : index.Groups(messages, a, b)) {
    std::string key = FormatFrequencyHash(group.frequency) + " " + group.mode;
    bool found = false;
    // Linear search with SameText keeps keys in first-seen order; two groups that print the same
    // key, with 3 and 2 messages, become one key counting 5.
    for (auto& [text, count] : keys) {
      if (!SameText(text, key)) continue;
      count += group.count;
      found = true;
      break;
    }
    if (!found) keys.emplace_back(std::move(key), group.count);
  }
  bool anyAboveZero = false;
  std::string text = "Frequencies: ";
  for (const auto& [key, count] : keys) {
    text += key + " kHz: " + IntText(count) + " messages / ";
    anyAboveZero = anyAboveZero || ToNumber(key) > 0;
  }
  if (!anyAboveZero) return {};
  // Drops the " / " (three characters) left after the last key; keys is never empty here, as an
  // empty list returns above.
  text.resize(text.size() - 3);
  return a + " " + b + " " + text;
}

namespace {

// The edge read-out of the first record within reach; false when none is. Records of
// another network or project are not read, and a record whose member indices lie
// outside the network is passed over.
bool ReadEdgeUnder(WindowState& state, const std::shared_ptr<NetworkClass>& network, PointD p) {
  const DiagramEdgeRecords& records = state.lineCoordinates;
  if (!records.DrawnFor(state.theDataSet, network)) return false;
  const auto memberCount = static_cast<int64_t>(network->members.size());
  for (const DiagramEdgeRecord& record : records.edges) {
    const double d =
        DistanceToLineSegment(p.x, p.y, record.receiver.x, record.receiver.y, record.sender.x, record.sender.y);
    if (!(d < kEdgeReach)) continue;
    if (record.to < 0 || record.from < 0 || record.to >= memberCount || record.from >= memberCount) continue;
    // The index is fetched only once an edge is within reach, not on every move over empty space.
    const MessagePairIndex& index = CurrentMessagePairIndex(state, network);
    state.LabelStatus.SetText(EdgeReadout(index, state.theDataSet->messages,
                                          network->members[static_cast<size_t>(record.to)],
                                          network->members[static_cast<size_t>(record.from)]));
    return true;
  }
  return false;
}

}  // namespace

void Canvas1_MouseMove(WindowState& state, int64_t x, int64_t y) {
  const std::shared_ptr<NetworkClass> network = SelectedNetwork(state);
  if (!network) return;
  const int64_t node = NodeHitTest(*network, x, y);
  if (node >= 0) {
    state.LabelStatus.SetText(NodeReadout(*network, node));
    return;
  }
  if (ReadEdgeUnder(state, network, DiagramMapping::Of(*network).ToDiagram(x, y))) return;
  state.LabelStatus.SetText(NetworkStatusText(network->frequencyStrings));
}

}  // namespace skein
