/*
 * Connects the tables of the "Data" and "Lists" pages to their handlers. ConnectRecordLists calls
 * ConnectDataPage and then ConnectListsPage. Each table gets some mix of a numeric sort, a cell
 * action, a double-click action and a context menu. BindMenu converts menu items between the
 * handlers' ListMenuItem and the list's ContextMenuItem. Every handler captures the WindowState by
 * reference, so that state must outlive the tables' callbacks. The window openers are captured by
 * copy.
 */
#include "core/lists/ConnectRecordLists.h"

#include <memory>
#include <vector>

#include "core/editing/EmptyCallsign.h"
#include "core/lists/ListSorting.h"
#include "core/lists/PairsAndCallsignTables.h"
#include "core/lists/RecordLists.h"
#include "core/state/WindowState.h"

namespace skein {

namespace {

using MenuBuilder = std::function<std::vector<ListMenuItem>(int64_t row)>;
using MenuAction = std::function<bool(const ListMenuItem& item)>;

// A menu item carries its index number in its reference, its row in its tag.
void BindMenu(ListBox& table, MenuBuilder build, MenuAction act) {
  // The row comes from the list and is passed to the builder. The menu is reported as worth
  // showing only when the builder added at least one entry.
  table.onConstructContextualMenu = [build = std::move(build)](std::vector<ContextMenuItem>& menu, int64_t row, int,
                                                               int) {
    // The index is boxed in a shared int so it can travel in the item's ref and be read back when
    // the item is chosen.
    for (const ListMenuItem& item : build(row)) menu.push_back({item.text, item.tag, std::make_shared<int>(item.index)});
    return !menu.empty();
  };
  table.onContextualMenuAction = [act = std::move(act)](const ContextMenuItem& chosen) {
    ListMenuItem item;
    item.text = chosen.text;
    item.tag = chosen.tag;
    // If the chosen item carries no ref, the item keeps the index a default ListMenuItem starts
    // with.
    if (const auto index = std::static_pointer_cast<int>(chosen.ref)) item.index = *index;
    return act(item);
  };
}

// Every editable cell of the "Data" page's tables holds a callsign.
void RefuseEmptyCallsigns(WindowState& s, ListBox& table) {
  // WindowState is captured by reference because AcceptCallsign checks the text against the state
  // at edit time.
  table.acceptEdit = [&s](int64_t, int, const std::string& text) { return AcceptCallsign(s, text); };
}

void ConnectDataPage(WindowState& s, const ListWindowOpeners& open) {
  for (ListBox* table : {&s.ListboxInput, &s.ListboxSoundings, &s.ListboxLoneTo, &s.ListboxCallsignPairsToMerge}) {
    RefuseEmptyCallsigns(s, *table);
    // All four data tables keep their selection when refilled. Only three of them get a numeric
    // sort below.
    table->keepsSelectionThroughRefill = true;
  }
  InstallNumericSort(s.ListboxInput, ListboxInputSort());
  s.ListboxInput.onCellAction = [&s](int64_t row, int column) { ListboxInput_CellAction(s, row, column); };
  BindMenu(
      s.ListboxInput, [&s](int64_t row) { return ListboxInput_ConstructContextualMenu(s, row); },
      [&s, open](const ListMenuItem& item) { return ListboxInput_ContextualMenuAction(s, item, open); });

  InstallNumericSort(s.ListboxSoundings, ListboxSoundingsSort());
  s.ListboxSoundings.onCellAction = [&s](int64_t row, int column) { ListboxSoundings_CellAction(s, row, column); };
  s.ListboxSoundings.onDoubleClick = [&s, open] { ListboxSoundings_DoubleClick(s, open); };
  BindMenu(
      s.ListboxSoundings, [&s](int64_t row) { return ListboxSoundings_ConstructContextualMenu(s, row); },
      [&s, open](const ListMenuItem& item) { return ListboxSoundings_ContextualMenuAction(s, item, open); });

  InstallNumericSort(s.ListboxLoneTo, ListboxLoneToSort());
  s.ListboxLoneTo.onCellAction = [&s](int64_t row, int column) { ListboxLoneTo_CellAction(s, row, column); };
  s.ListboxLoneTo.onDoubleClick = [&s, open] { ListboxLoneTo_DoubleClick(s, open); };
  BindMenu(
      s.ListboxLoneTo, [&s](int64_t row) { return ListboxLoneTo_ConstructContextualMenu(s, row); },
      [&s, open](const ListMenuItem& item) { return ListboxLoneTo_ContextualMenuAction(s, item, open); });

  // This table has no numeric sort and no double-click, and its menu action is given no window
  // openers.
  s.ListboxCallsignPairsToMerge.onCellAction = [&s](int64_t row, int column) {
    ListboxCallsignPairsToMerge_CellAction(s, row, column);
  };
  BindMenu(
      s.ListboxCallsignPairsToMerge,
      [&s](int64_t row) { return ListboxCallsignPairsToMerge_ConstructContextualMenu(s, row); },
      [&s](const ListMenuItem& item) { return ListboxCallsignPairsToMerge_ContextualMenuAction(s, item); });
}

void ConnectListsPage(WindowState& s, const ListWindowOpeners& open) {
  InstallNumericSort(s.ListboxToCallsigns, ListboxToCallsignsSort());
  InstallNumericSort(s.ListboxFromCallsigns, ListboxFromCallsignsSort());
  InstallNumericSort(s.ListboxCallsigns, ListboxCallsignsSort());
  // The networks table gets row identity and a menu but no numeric sort. It is left to the list's
  // text order.
  for (ListBox* table : {&s.ListboxToCallsigns, &s.ListboxFromCallsigns, &s.ListboxCallsigns,
                         &s.ListboxCallsignsNetworks}) {
    // A callsign stands once in each; a refill gives its row no tag, or its network's new one.
    table->IdentifyRowsBy(0);
    table->keepsSelectionThroughRefill = true;
    // The table pointer is captured so that one shared pair of CallsignTable handlers can tell
    // which table raised the menu.
    BindMenu(
        *table, [table](int64_t row) { return CallsignTable_ConstructContextualMenu(*table, row); },
        [&s, table, open](const ListMenuItem& item) { return CallsignTable_ContextualMenuAction(s, *table, item, open); });
  }
}

}  // namespace

void ConnectRecordLists(WindowState& state, const ListWindowOpeners& open) {
  ConnectDataPage(state, open);
  ConnectListsPage(state, open);
}

}  // namespace skein
