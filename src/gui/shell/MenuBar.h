#pragma once
// The menu bar that every window showing it builds for itself from the one table of
// menus. A command goes to the handler that the window registered under the item's
// name, else to the application's; the standard editing items act on the focused text
// control; Quit asks the application to quit. An item that no handler can reach is
// disabled.

#include <QMenuBar>
#include <functional>
#include <map>
#include <string>

#include "core/shell/MenuHandlers.h"
#include "core/shell/MenuItems.h"

class QMainWindow;

namespace skein {

// Handlers the application registers for every window (the About item).
MenuHandlers& ApplicationMenuHandlers();

// What File > Quit does; the application object sets it. By default the event loop ends.
void SetQuitRequest(std::function<void()> request);

class MainMenuBar : public QMenuBar {
  Q_OBJECT
 public:
  explicit MainMenuBar(QWidget* parent = nullptr);

  // The handlers of the window that shows this bar; they live as long as the bar.
  MenuHandlers& Handlers() { return windowHandlers_; }

  // The item of that name; null for names the bar does not have.
  QAction* Action(const std::string& itemName) const;
  QMenu* Menu(const std::string& menuName) const;

  // Brings the enabled state of every item up to date, then runs the window's own step.
  void UpdateEnabling();
  std::function<void(MainMenuBar&)> onEnableMenuItems;

  // Carries out the item as if the user chose it.
  void Dispatch(const std::string& itemName);

 private:
  MenuHandlers windowHandlers_;
  std::map<std::string, QAction*> actions_;
  std::map<std::string, MenuItemKind> kinds_;
  std::map<std::string, QMenu*> menus_;
};

// Builds the menu bar for a window and installs it there; the window owns it.
MainMenuBar* BuildMainMenuBar(QMainWindow& window);

}  // namespace skein
