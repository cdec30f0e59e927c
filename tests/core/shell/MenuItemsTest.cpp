/*
 * Pins down the main menu bar description: exactly two menus, File then Edit. Each item is
 * compared in order as a row of name, caption and shortcut. It also checks the conversion of
 * shortcut texts to the toolkit's command key.
 */
#include <gtest/gtest.h>

#include "core/shell/MenuItems.h"

using namespace skein;

namespace {
// Joins the fields with bars, so an item without a shortcut ends in a bar, as in
// "FileNewProject|New Project|".
std::string Row(const MenuItemDescription& i) { return i.name + "|" + i.caption + "|" + i.shortcut; }
}  // namespace

TEST(MenuDescription, TwoMenusWithTheirItemsInOrder) {
  const auto& menus = MainMenuBarItems();
  ASSERT_EQ(menus.size(), 2u);
  EXPECT_EQ(menus[0].name + "|" + menus[0].caption, "FileMenu|&File");
  EXPECT_EQ(menus[1].name + "|" + menus[1].caption, "EditMenu|&Edit");
  // Shortcuts are written with Cmd here; ToolkitShortcut converts them for the toolkit.
  const std::vector<std::string> file = {
      "FileNewProject|New Project|",     "FileOpenProject|Open Project...|Cmd+O", "FileOpenLastProject|Open Last Project|",
      "FileAddData|Add Data...|Cmd+A",   "FileSaveProject|Save Project|Cmd+S",    "FileClose|Close|Cmd+W",
      "FileQuit|&Quit|Cmd+Q",
  };
  const std::vector<std::string> edit = {
      "EditAboutTarnwickSkeinmap|About Tarnwick Skeinmap...|",
      "EditUndo|&Undo|Cmd+Z",
      "EditSeparator1|-|",
      "EditCut|Cu&t|Cmd+X",
      "EditCopy|&Copy|Cmd+C",
      "EditPaste|&Paste|Cmd+V",
      "EditClear|&Delete|",
      "EditSeparator2|-|",
      "EditSelectAll|Select &All|",
      "EditNextNetwork|Next Network|Cmd+1",
      "EditPreviousNetwork|Previous Network|Cmd+2",
      "EditUpdateNetworks|Update Networks|Cmd+U",
      "EditPruneSmallNetworks|Prune Small Networks...|",
      "EditReplotCallsigns|Replot Callsigns|",
      "EditCopyImage|Copy Image|",
      "EditHideAllCallsignsInNetwork|Hide All Callsigns In Network|",
      "EditShowAllCallsignsInNetwork|Show All Callsigns In Network|",
      "EditAutoCenterNetwork|Auto Center Network|Cmd+Y",
      "EditAutoCenterAllNetworks|Auto Center All Networks|Cmd+Shift+Y",
      "EditChangeAllMessagesWithCallsign|Change All Messages With Callsign...|",
      "EditSortNetworks|Sort Networks By Name|",
  };
  // Rows are built as text so a failed comparison shows the whole differing list.
  std::vector<std::string> rows;
  for (const auto& i : menus[0].items) rows.push_back(Row(i));
  EXPECT_EQ(rows, file);
  rows.clear();
  for (const auto& i : menus[1].items) rows.push_back(Row(i));
  EXPECT_EQ(rows, edit);
}

TEST(MenuDescription, ShortcutsUseTheToolkitsCommandKey) {
  // Only the Cmd part changes; the other modifiers and the key stay, and an empty shortcut stays
  // empty.
  EXPECT_EQ(ToolkitShortcut("Cmd+Shift+Y"), "Ctrl+Shift+Y");
  EXPECT_EQ(ToolkitShortcut(""), "");
}
