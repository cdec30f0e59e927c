/*
 * Builds the node menu as plain entries and carries out the one the window hands back. Each entry
 * keeps a shared pointer to the node hit when the menu was built, or a copy of its callsign, so
 * performing it needs no second hit test. Commands that change the picture repaint Canvas1; the
 * anchor, hide, neighbour and colour commands also mark the project changed, while copy and edit
 * only fill the returned DiagramEffect.
 */
#include "core/diagram/NodeMenu.h"

#include "core/diagram/DiagramPick.h"
#include "core/platform/Text.h"
#include "core/state/DiagramMapping.h"
#include "core/state/WindowState.h"

namespace skein {

namespace {

// Indexed by highlight value 0 to 7, matching commands kHighlightNone to kHighlightNone + 7.
constexpr const char* kHighlightCaptions[] = {"None", "Black", "Blue", "Green", "Orange", "Red", "Violet", "Yellow"};

NodeMenuEntry NodeEntry(const char* caption, int64_t command, const std::shared_ptr<NetworkDiagramNodeClass>& node) {
  NodeMenuEntry entry;
  entry.caption = caption;
  entry.command = command;
  entry.node = node;
  return entry;
}

NodeMenuEntry CallsignEntry(const char* caption, int64_t command, const std::string& callsign) {
  NodeMenuEntry entry;
  entry.caption = caption;
  entry.command = command;
  entry.callsign = callsign;
  return entry;
}

// The first entry shows the anchoring. A value other than 0 or 1 (only a damaged file
// gives one, and reading clamps it) is offered as "Anchor", which makes it a clean 1.
NodeMenuEntry AnchorEntry(const std::shared_ptr<NetworkDiagramNodeClass>& node) {
  return node->anchored == 1 ? NodeEntry("Unanchor", kUnanchor, node) : NodeEntry("Anchor", kAnchor, node);
}

void SetNeighborsHighlight(NetworkClass& network, const NetworkDiagramNodeClass& node, int64_t highlight) {
  // Only the neighbours change; the node's own highlight stays as it is.
  for (int64_t k : node.neighbors) {
    // Network building keeps neighbours within the nodes; a stray index is passed over.
    if (k < 0 || k >= static_cast<int64_t>(network.nodes.size()) || !network.nodes[static_cast<size_t>(k)]) continue;
    network.nodes[static_cast<size_t>(k)]->highlight = highlight;
  }
}

// Sums are truncated toward zero after every addition, as the positions are whole
// pixels in the stored layout; the mean is truncated too.
bool MoveToCenterOfMass(const NetworkClass& network, NetworkDiagramNodeClass& node) {
  int64_t sx = 0;
  int64_t sy = 0;
  int64_t n = 0;
  for (const auto& each : network.nodes) {
    if (!each) continue;
    // Example: nodes at x 10.7 and 20.6 give sums 10, then 30, and a mean of 15; the moved node is
    // itself one of those counted.
    sx = SaturatingToInt64(static_cast<double>(sx) + each->x);
    sy = SaturatingToInt64(static_cast<double>(sy) + each->y);
    ++n;
  }
  // A network with no non-null nodes leaves the node where it is and skips the repaint.
  if (n < 1) return false;
  node.x = static_cast<double>(SaturatingToInt64(static_cast<double>(sx) / static_cast<double>(n)));
  node.y = static_cast<double>(SaturatingToInt64(static_cast<double>(sy) / static_cast<double>(n)));
  return true;
}

}  // namespace

std::optional<std::vector<NodeMenuEntry>> Canvas1_ConstructContextualMenu(const WindowState& state, int64_t x,
                                                                          int64_t y) {
  const std::shared_ptr<NetworkClass> network = SelectedNetwork(state);
  if (!network) return std::nullopt;
  const int64_t i = NodeHitTest(*network, x, y);
  if (i < 0) return std::nullopt;
  const auto& node = network->nodes[static_cast<size_t>(i)];
  // Members and nodes share indices; a node beyond the member list gets an empty callsign, which
  // still fills the callsign entries.
  const std::string callsign = i < static_cast<int64_t>(network->members.size())
                                   ? network->members[static_cast<size_t>(i)].str()
                                   : std::string();

  std::vector<NodeMenuEntry> menu;
  menu.push_back(AnchorEntry(node));
  menu.push_back(NodeEntry("Hide", kHide, node));
  menu.push_back(NodeEntry("Show Neighbors", kShowNeighbors, node));
  menu.push_back(NodeEntry("Hide Neighbors", kHideNeighbors, node));
  menu.push_back(CallsignEntry("Copy Callsign", kCopyCallsign, callsign));
  menu.push_back(CallsignEntry("Edit Callsign", kEditCallsign, callsign));
  menu.push_back(NodeEntry("Move to Center of Mass", kMoveToCenterOfMass, node));
  NodeMenuEntry colours;
  colours.caption = "Set Highlight Color";
  // Submenu commands 10 to 17 carry the colour as their offset from kHighlightNone; the submenu
  // entry itself keeps command 0.
  for (int64_t h = 0; h < 8; ++h) colours.submenu.push_back(NodeEntry(kHighlightCaptions[h], kHighlightNone + h, node));
  menu.push_back(std::move(colours));
  return menu;
}

std::optional<DiagramEffect> Canvas1_ContextualMenuAction(WindowState& state, const NodeMenuEntry& entry) {
  const std::shared_ptr<NetworkClass> network = SelectedNetwork(state);
  if (!network) return std::nullopt;
  DiagramEffect effect;
  const int64_t command = entry.command;
  if (command == kCopyCallsign || command == kEditCallsign) {
    // Copy and Edit act on the callsign captured when the menu was built and change nothing in the
    // project; an entry without one yields an empty effect, still counted as handled.
    if (!entry.callsign) return effect;
    (command == kCopyCallsign ? effect.clipboardText : effect.editCallsign) = *entry.callsign;
    return effect;
  }
  NetworkDiagramNodeClass* node = entry.node.get();
  // A node command with no node attached is handled as a no-op.
  if (!node) return effect;
  if (command == kMoveToCenterOfMass) {
    if (MoveToCenterOfMass(*network, *node)) state.Canvas1.Refresh();
    return effect;
  }
  switch (command) {
    case kAnchor: node->anchored = 1; break;
    case kUnanchor: node->anchored = 0; break;
    case kHide: node->highlight = -1; break;
    case kShowNeighbors: SetNeighborsHighlight(*network, *node, 0); break;
    case kHideNeighbors: SetNeighborsHighlight(*network, *node, -1); break;
    default:
      // Only 10 to 17 are made; a colour outside the drawing's table is never stored.
      if (command < kHighlightNone || command > kHighlightNone + 7) return effect;
      // For example, command 15 stores highlight 5, "Red".
      node->highlight = command - kHighlightNone;
      break;
  }
  state.Canvas1.Refresh();
  state.theDataSet->dirty = true;
  return effect;
}

void SetNetworkVisibility(WindowState& state, bool hide) {
  const std::shared_ptr<NetworkClass> network = SelectedNetwork(state);
  if (!network) return;
  for (const auto& node : network->nodes) {
    // Showing sets 0, so any highlight colour a node had is cleared, not restored.
    if (node) node->highlight = hide ? -1 : 0;
  }
  state.Canvas1.Refresh();
  state.theDataSet->dirty = true;
}

}  // namespace skein
