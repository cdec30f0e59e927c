#pragma once
// The members table and the frequency table of the shown network: headings, the
// numeric sort of the members' counts, and the members' context menu.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace skein {

struct WindowState;
class ListBox;

void ListboxNetworkInfo_Open(WindowState& state);
void ListboxFrequenciesForNetwork_Open(WindowState& state);

// Columns 1 ("To") and 2 ("From") compare by number; column 0 is left to text order.
bool ListboxNetworkInfo_CompareRows(const ListBox& list, int64_t row1, int64_t row2, int column, int& result);

// The items of a member's context menu, by index.
inline constexpr std::pair<int, const char*> kMemberMenuTexts[] = {
    {1, "Show callsign"}, {2, "Hide callsign"}, {3, "Delete callsign"}, {4, "Copy callsign"}};

// One item of a member's context menu. The row number (items 1 to 3) and the callsign
// (item 4) are taken when the menu is built.
struct MemberMenuItem {
  int index = 0;  // 1 "Show callsign", 2 "Hide callsign", 3 "Delete callsign", 4 "Copy callsign"
  std::string text;
  int64_t rowTag = -1;
  std::string textTag;
};

// The four items for the member in `row`, in order; none (show no menu) for a row
// outside the table.
std::vector<MemberMenuItem> ListboxNetworkInfo_ConstructContextualMenu(const WindowState& state, int64_t row);

// What performing an item asks of the window beyond the project changes made here.
struct MemberMenuEffect {
  bool redrawDiagram = false;                // refresh Canvas1, erasing its background
  std::optional<std::string> clipboardText;  // put on the clipboard as plain text
};

// Show and Hide set the row's node highlight to 0 or -1 and mark the project as
// changed; Delete runs DeleteCallsign with the row's callsign (no question asked); Copy
// gives the item's callsign for the clipboard. A row number that is no longer in the
// table does nothing. Handled in every case.
MemberMenuEffect ListboxNetworkInfo_ContextualMenuAction(WindowState& state, const MemberMenuItem& item);

}  // namespace skein
