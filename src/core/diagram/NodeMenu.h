#pragma once
// The node menu of the diagram (a contextual click on a node) and the two Edit commands
// that show or hide a whole network. The menu is computed here as plain entries; the
// window only turns them into Qt menu items and hands the chosen one back.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/model/Records.h"

namespace skein {

struct WindowState;

// Command numbers of the node menu.
enum NodeCommand : int64_t {
  kAnchor = 1,
  kUnanchor = 2,
  kHide = 3,
  kShowNeighbors = 4,
  kHideNeighbors = 5,
  kCopyCallsign = 6,
  kMoveToCenterOfMass = 7,
  kEditCallsign = 8,
  kHighlightNone = 10,  // 10 + the highlight colour, 1 ("Black") to 7 ("Yellow")
};

// One entry: a command with its attached value (the clicked node, or its callsign as
// taken when the menu was built), or a submenu, which carries neither.
struct NodeMenuEntry {
  std::string caption;
  int64_t command = 0;  // 0 for a submenu
  std::shared_ptr<NetworkDiagramNodeClass> node;
  std::optional<std::string> callsign;
  std::vector<NodeMenuEntry> submenu;
};

// The menu for the node under canvas point (x, y) of the shown network: "Anchor" or
// "Unanchor", "Hide", "Show Neighbors", "Hide Neighbors", "Copy Callsign", "Edit
// Callsign", "Move to Center of Mass", then the "Set Highlight Color" submenu. Nothing
// (show no menu) without a selected network or a node under the point.
std::optional<std::vector<NodeMenuEntry>> Canvas1_ConstructContextualMenu(const WindowState& state, int64_t x,
                                                                          int64_t y);

// What performing a command asks of the window beyond the changes made to the project.
struct DiagramEffect {
  std::optional<std::string> clipboardText;  // put on the clipboard as plain text
  std::optional<std::string> editCallsign;   // open a callsign edit dialog for it
};

// Performs the chosen entry on the selected network (no hit test again: the entry names
// its node), repainting Canvas1 where the command changed the picture. Without a
// selected network nothing happens (nullopt: not handled).
std::optional<DiagramEffect> Canvas1_ContextualMenuAction(WindowState& state, const NodeMenuEntry& entry);

// Sets every node of the selected network hidden (-1) or shown plain (0), marks the
// project changed and repaints Canvas1; nothing without a selected network.
void SetNetworkVisibility(WindowState& state, bool hide);

}  // namespace skein
