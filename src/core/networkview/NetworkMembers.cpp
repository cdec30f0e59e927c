#include "core/networkview/NetworkMembers.h"

#include "core/maintenance/DeleteCallsign.h"
#include "core/platform/NumericCells.h"
#include "core/state/WindowState.h"

namespace skein {

namespace {

// Show and Hide: the node of the row, found through the row's tag so that a sorted
// table still reaches the member it names.
MemberMenuEffect SetRowHighlight(WindowState& state, int64_t row, int64_t highlight) {
  const ListBox& table = state.ListboxNetworkInfo;
  if (row < 0 || row >= table.RowCount()) return {};
  if (state.theDataSet) state.theDataSet->dirty = true;
  if (auto node = table.RowTagAs<NetworkDiagramNodeClass>(row)) node->highlight = highlight;
  MemberMenuEffect effect;
  effect.redrawDiagram = true;
  return effect;
}

}  // namespace

void ListboxNetworkInfo_Open(WindowState& state) {
  ListBox& table = state.ListboxNetworkInfo;
  table.SetHeading(0, "Callsign");
  table.SetHeading(1, "To");
  table.SetHeading(2, "From");
}

void ListboxFrequenciesForNetwork_Open(WindowState& state) {
  ListBox& table = state.ListboxFrequenciesForNetwork;
  table.SetHeading(0, "Frequency");
  table.SetHeading(1, "Count");
}

bool ListboxNetworkInfo_CompareRows(const ListBox& list, int64_t row1, int64_t row2, int column, int& result) {
  if (column != 1 && column != 2) return false;
  result = CompareNumericCells(list, row1, row2, column);
  return true;
}

std::vector<MemberMenuItem> ListboxNetworkInfo_ConstructContextualMenu(const WindowState& state, int64_t row) {
  const ListBox& table = state.ListboxNetworkInfo;
  if (row < 0 || row >= table.RowCount()) return {};
  std::vector<MemberMenuItem> items;
  for (const auto& [index, text] : kMemberMenuTexts) {
    // "Copy callsign" carries the callsign as it reads now; the others the row number.
    if (index == 4)
      items.push_back({index, text, -1, std::string(table.Cell(row, 0))});
    else
      items.push_back({index, text, row, {}});
  }
  return items;
}

MemberMenuEffect ListboxNetworkInfo_ContextualMenuAction(WindowState& state, const MemberMenuItem& item) {
  switch (item.index) {
    case 1:
      return SetRowHighlight(state, item.rowTag, 0);
    case 2:
      return SetRowHighlight(state, item.rowTag, -1);
    case 3: {
      const ListBox& table = state.ListboxNetworkInfo;
      if (item.rowTag < 0 || item.rowTag >= table.RowCount() || !state.theDataSet) return {};
      // A copy: the recompute empties the table that holds the text.
      const std::string callsign(table.Cell(item.rowTag, 0));
      DeleteCallsign(state, callsign);
      MemberMenuEffect effect;
      effect.redrawDiagram = true;
      return effect;
    }
    case 4: {
      MemberMenuEffect effect;
      effect.clipboardText = item.textTag;
      return effect;
    }
    default:
      return {};
  }
}

}  // namespace skein
