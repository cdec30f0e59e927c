#pragma once
// The waterfall's context menu: built anew at every request from the selected entry and
// the hide switches, and its commands, which narrow or widen what the waterfall shows,
// hide or show a kind of entry, open the filter dialog, or set highlight colours.

#include <cstdint>
#include <string>
#include <vector>

#include "core/state/WindowState.h"

namespace skein {

// One item: its caption, its command number and its argument (a callsign, or a network
// number for "Show Just This Network"). An item with a sub-menu carries no command.
struct WaterfallMenuItem {
  std::string caption;
  int64_t index = 0;
  std::string tagText;
  int64_t tagNumber = 0;
  std::vector<WaterfallMenuItem> submenu;
};

// Fills the menu; false (no menu) without a project or its entries.
bool WaterfallCanvas_ConstructContextualMenu(const WindowState& state, std::vector<WaterfallMenuItem>& menu);

// What the window must do after a command.
struct WaterfallMenuEffect {
  bool repaintNow = false;
  bool openFilterDialog = false;
};

// Performs the chosen item from its command number and argument alone.
WaterfallMenuEffect WaterfallCanvas_ContextualMenuAction(WindowState& state, const WaterfallMenuItem& item);

}  // namespace skein
