#pragma once
// The menu bar's contents: two menus, File then Edit, each item with the name by which
// handlers are registered, its caption ("&" marks the access key) and its shortcut
// ("Cmd" is the command key: Ctrl on Linux). One table, so every window that shows the
// menu bar builds the same one.

#include <string>
#include <vector>

namespace skein {

enum class MenuItemKind {
  Command,   // served by a registered handler
  Standard,  // a standard editing command applied to the focused text control
  Quit,      // the toolkit's quit item
  About,     // the application's About item
  Separator,
};

struct MenuItemDescription {
  std::string name;
  std::string caption;
  std::string shortcut;  // "Cmd+O", "Cmd+Shift+Y"; empty when none
  MenuItemKind kind = MenuItemKind::Command;
};

struct MenuDescription {
  std::string name;
  std::string caption;
  std::vector<MenuItemDescription> items;
};

const std::vector<MenuDescription>& MainMenuBarItems();

// The shortcut in the toolkit's notation: "Cmd" becomes "Ctrl".
std::string ToolkitShortcut(const std::string& shortcut);

}  // namespace skein
