#pragma once
// The message, sounding and lone-TO tables of the "Data" page: in-place callsign edits,
// context menus, deletes and double-clicks. Edits and deletes reach the project through
// each row's record, mark the project changed and rerun no analysis.

#include <cstdint>
#include <string>
#include <vector>

#include "core/lists/ListWindowOpeners.h"

namespace skein {

struct WindowState;
class ListBox;

// One item of a table's context menu: its index number, text and tag (a row number).
struct ListMenuItem {
  int index = 0;
  std::string text;
  int64_t tag = -1;
  bool operator==(const ListMenuItem&) const = default;
};

// The rows that a delete removes, highest first.
std::vector<int64_t> SelectedRowsDescending(const ListBox& table);

// ---- ListboxInput ----
void ListboxInput_CellAction(WindowState& state, int64_t row, int column);
std::vector<ListMenuItem> ListboxInput_ConstructContextualMenu(const WindowState& state, int64_t row);
// 1 "Delete message": the selected messages; 2 and 3: the bulk rename of their TO or FROM.
bool ListboxInput_ContextualMenuAction(WindowState& state, const ListMenuItem& item, const ListWindowOpeners& open);

// ---- ListboxSoundings ----
void ListboxSoundings_CellAction(WindowState& state, int64_t row, int column);
std::vector<ListMenuItem> ListboxSoundings_ConstructContextualMenu(const WindowState& state, int64_t row);
// 1 "Delete Sounding": the selected rows when more than one is selected, else the row
// under the pointer; 2 "Edit Sounding Callsign": the bulk rename of the selected rows.
bool ListboxSoundings_ContextualMenuAction(WindowState& state, const ListMenuItem& item,
                                           const ListWindowOpeners& open);
void ListboxSoundings_DoubleClick(WindowState& state, const ListWindowOpeners& open);

// ---- ListboxLoneTo ----
void ListboxLoneTo_CellAction(WindowState& state, int64_t row, int column);
std::vector<ListMenuItem> ListboxLoneTo_ConstructContextualMenu(const WindowState& state, int64_t row);
// 1 "Delete": the selected rows only; 2 "Edit Callsign": the bulk rename of the selected rows.
bool ListboxLoneTo_ContextualMenuAction(WindowState& state, const ListMenuItem& item, const ListWindowOpeners& open);
void ListboxLoneTo_DoubleClick(WindowState& state, const ListWindowOpeners& open);

}  // namespace skein
