/*
 * Builds the waterfall's context menu and carries out its commands. Each item's command number and
 * argument select a branch in the action. Fixed items always appear. Show-just and highlight items
 * appear only when selectedEntry, set by the pointer read-out, names a valid entry with a
 * non-empty callsign. Commands change the entries' show filters, the hide switches or the
 * highlight table, and report in the returned effect whether to repaint or open the filter dialog.
 */
#include "core/waterfall/WaterfallMenu.h"

#include "core/networks/NetworkLookups.h"
#include "core/state/WaterfallEntries.h"

namespace skein {

namespace {

constexpr const char* kColorNames[] = {"None", "White", "Blue", "Green", "Orange", "Red", "Violet", "Yellow"};

// The parent carries command 0, and its eight children carry firstIndex to firstIndex + 7. With 10
// for FROM and 20 for TO, the action subtracts the base to get colour 0 to 7.
WaterfallMenuItem ColorMenu(const char* caption, int64_t firstIndex, const std::string& callsign) {
  WaterfallMenuItem parent{caption, 0, {}, 0, {}};
  for (int64_t k = 0; k < 8; ++k) parent.submenu.push_back({kColorNames[k], firstIndex + k, callsign, 0, {}});
  return parent;
}

void SetHighlight(DataSetClass& project, WaterfallEntriesClass& e, const std::string& callsign, int64_t color,
                  WaterfallMenuEffect& effect) {
  // An item without a callsign changes nothing and asks for no repaint.
  if (callsign.empty()) return;
  // The highlight table is made only when the first colour is set.
  if (!e.highlightDict) e.highlightDict.emplace();
  (*e.highlightDict)[callsign] = color;
  effect.repaintNow = true;
  project.dirty = true;
}

void ToggleKind(WindowState& state, bool& hidden, WaterfallMenuEffect& effect) {
  hidden = !hidden;
  // The hide switches are applied when the entries are rebuilt, so the flag must be flipped first.
  // The rebuild also resets the selection.
  UpdateEntries(state, *state.theDataSet->waterfallEntries, *state.theDataSet);
  effect.repaintNow = true;
}

}  // namespace

bool WaterfallCanvas_ConstructContextualMenu(const WindowState& state, std::vector<WaterfallMenuItem>& menu) {
  if (!state.theDataSet || !state.theDataSet->waterfallEntries) return false;
  const WaterfallEntriesClass& e = *state.theDataSet->waterfallEntries;
  menu.push_back({"Clear Highlights", 1, {}, 0, {}});
  menu.push_back({"Show All Callsigns", 2, {}, 0, {}});
  menu.push_back({state.waterfallHideMessages ? "Show Messages" : "Hide Messages", 6, {}, 0, {}});
  menu.push_back({state.waterfallHideFroms ? "Show Froms" : "Hide Froms", 7, {}, 0, {}});
  menu.push_back({state.waterfallHideTos ? "Show Tos" : "Hide Tos", 8, {}, 0, {}});
  menu.push_back({"Set Callsigns And Freqencies To Display", 9, {}, 0, {}});
  // The selection is -1 or an entry of these lists: a rebuild resets it, and the
  // read-out sets it only from the labels of the last paint.
  const int64_t selected = e.selectedEntry;
  // Without a valid selection, the menu holds only the six fixed items.
  if (selected < 0 || static_cast<size_t>(selected) >= e.Count()) return true;
  // The callsigns are copied because each menu item holds its own string.
  const std::string from(e.FromCallsign(static_cast<size_t>(selected)));
  const std::string to(e.ToCallsign(static_cast<size_t>(selected)));
  if (!from.empty()) menu.push_back({"Show Just This From Callsign", 3, from, 0, {}});
  if (!to.empty()) menu.push_back({"Show Just This To Callsign", 4, to, 0, {}});
  if (!from.empty()) {
    const int64_t network = NetworkOfCallsign(*state.theDataSet, from);
    // The network item appears only when a network is found for the FROM callsign.
    if (network >= 0) menu.push_back({"Show Just This Network", 5, {}, network, {}});
    menu.push_back(ColorMenu("Set From Highlight Color", 10, from));
  }
  if (!to.empty()) menu.push_back(ColorMenu("Set To Highlight Color", 20, to));
  return true;
}

WaterfallMenuEffect WaterfallCanvas_ContextualMenuAction(WindowState& state, const WaterfallMenuItem& item) {
  WaterfallMenuEffect effect;
  if (!state.theDataSet || !state.theDataSet->waterfallEntries) return effect;
  DataSetClass& project = *state.theDataSet;
  WaterfallEntriesClass& e = *project.waterfallEntries;
  const int64_t index = item.index;
  switch (index) {
    case 1:
      if (e.highlightDict) e.highlightDict->clear();
      effect.repaintNow = true;
      // Only highlight changes mark the project dirty; the show filters and hide switches do not.
      project.dirty = true;
      return effect;
    case 2:
      e.callsignToShow.clear();
      e.networkToShow = -1;
      effect.repaintNow = true;
      return effect;
    case 3:
    case 4:
      // The paint then shows only entries whose FROM or TO equals this callsign. Any network
      // filter is cleared, so at most one of the two is in force.
      e.callsignToShow = item.tagText;
      e.networkToShow = -1;
      effect.repaintNow = true;
      return effect;
    case 5:
      e.callsignToShow.clear();
      // With a network set, the paint's network test replaces the minimum-count test.
      e.networkToShow = item.tagNumber;
      effect.repaintNow = true;
      return effect;
    case 6:
      ToggleKind(state, state.waterfallHideMessages, effect);
      return effect;
    case 7:
      ToggleKind(state, state.waterfallHideFroms, effect);
      return effect;
    case 8:
      ToggleKind(state, state.waterfallHideTos, effect);
      return effect;
    case 9:
      effect.openFilterDialog = true;
      return effect;
    default:
      break;
  }
  // A colour index from the FROM or TO sub-menu becomes 0 to 7 after subtracting its base.
  if (index >= 10 && index <= 19) {
    SetHighlight(project, e, item.tagText, index - 10, effect);
  } else if (index >= 20 && index <= 29) {
    SetHighlight(project, e, item.tagText, index - 20, effect);
  }
  return effect;
}

}  // namespace skein
