/*
 * Holds the menu bar as one static table of menus and items, built on the first call and shared by
 * every later caller. It also converts the table's Cmd shortcuts to the toolkit's notation.
 */
#include "core/shell/MenuItems.h"

#include "core/platform/Text.h"

namespace skein {

const std::vector<MenuDescription>& MainMenuBarItems() {
  using K = MenuItemKind;
  // A function-local static: it is built once, safely across threads, and lives until the program
  // ends, so callers may keep references into it. Handlers are looked up by item name, so two
  // items with one name would share a handler; the separators therefore carry their own names too.
  // Every shortcut in the table is distinct, and Cmd+A is given to Add Data alone.
  static const std::vector<MenuDescription> menus = {
      {"FileMenu",
       "&File",
       {
           {"FileNewProject", "New Project", "", K::Command},
           {"FileOpenProject", "Open Project...", "Cmd+O", K::Command},
           {"FileOpenLastProject", "Open Last Project", "", K::Command},
           {"FileAddData", "Add Data...", "Cmd+A", K::Command},
           {"FileSaveProject", "Save Project", "Cmd+S", K::Command},
           {"FileClose", "Close", "Cmd+W", K::Command},
           {"FileQuit", "&Quit", "Cmd+Q", K::Quit},
       }},
      {"EditMenu",
       "&Edit",
       {
           {"EditAboutTarnwickSkeinmap", "About Tarnwick Skeinmap...", "", K::About},
           {"EditUndo", "&Undo", "Cmd+Z", K::Standard},
           {"EditSeparator1", "-", "", K::Separator},
           {"EditCut", "Cu&t", "Cmd+X", K::Standard},
           {"EditCopy", "&Copy", "Cmd+C", K::Standard},
           {"EditPaste", "&Paste", "Cmd+V", K::Standard},
           {"EditClear", "&Delete", "", K::Standard},
           {"EditSeparator2", "-", "", K::Separator},
           // Cmd+A belongs to Add Data alone.
           {"EditSelectAll", "Select &All", "", K::Standard},
           {"EditNextNetwork", "Next Network", "Cmd+1", K::Command},
           {"EditPreviousNetwork", "Previous Network", "Cmd+2", K::Command},
           {"EditUpdateNetworks", "Update Networks", "Cmd+U", K::Command},
           {"EditPruneSmallNetworks", "Prune Small Networks...", "", K::Command},
           {"EditReplotCallsigns", "Replot Callsigns", "", K::Command},
           {"EditCopyImage", "Copy Image", "", K::Command},
           {"EditHideAllCallsignsInNetwork", "Hide All Callsigns In Network", "", K::Command},
           {"EditShowAllCallsignsInNetwork", "Show All Callsigns In Network", "", K::Command},
           {"EditAutoCenterNetwork", "Auto Center Network", "Cmd+Y", K::Command},
           {"EditAutoCenterAllNetworks", "Auto Center All Networks", "Cmd+Shift+Y", K::Command},
           {"EditChangeAllMessagesWithCallsign", "Change All Messages With Callsign...", "", K::Command},
           {"EditSortNetworks", "Sort Networks By Name", "", K::Command},
       }},
  };
  return menus;
}

// Converts one shortcut string per call; the table itself always keeps the Cmd form.
std::string ToolkitShortcut(const std::string& shortcut) { return ReplaceAll(shortcut, "Cmd", "Ctrl"); }

}  // namespace skein
