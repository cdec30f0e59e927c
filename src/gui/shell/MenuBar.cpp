#include "gui/shell/MenuBar.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>

#include "gui/platform/Command.h"
#include "gui/platform/StoredTextField.h"
#include "gui/platform/TextContextMenu.h"
#include "gui/platform/TextLinesView.h"

namespace skein {

namespace {

std::function<void()>& QuitRequest() {
  static std::function<void()> request;
  return request;
}

// What a standard editing item can do with a text control's items, and doing it.
bool EditWith(const std::string& item, bool apply, const TextMenuItems& items, bool hasText) {
  const struct {
    const char* name;
    bool enabled;
    const std::function<void()>& done;
  } edits[] = {
      {"EditUndo", items.editable && items.canUndo, items.undo},
      {"EditCut", items.editable && items.hasSelection, items.cut},
      {"EditCopy", items.hasSelection, items.copy},
      // Not whether the clipboard holds text: that asks its owner, another program under X,
      // and waits for it.
      {"EditPaste", items.editable, items.paste},
      {"EditClear", items.editable && items.hasSelection, items.del},
      {"EditSelectAll", hasText, items.selectAll},
  };
  for (const auto& e : edits) {
    if (item == e.name) return apply ? (e.done(), true) : e.enabled;
  }
  return false;
}

// What a standard editing item can do for the focused text control, and doing it.
bool StandardEdit(const std::string& item, bool apply) {
  QWidget* focus = QApplication::focusWidget();
  if (auto* line = qobject_cast<QLineEdit*>(focus)) {
    // A field over a stored text edits through what edits it: its undo brings back bytes,
    // its copy takes what a "…" stands for, and its paste holds a long text.
    StoredTextField* stored = StoredTextField::Of(line);
    return EditWith(item, apply, stored ? stored->MenuItems() : LineEditMenuItems(*line), !line->text().isEmpty());
  }
  if (auto* lines = qobject_cast<TextLinesView*>(focus)) {
    if (item == "EditCopy") return apply ? (lines->Copy(), true) : lines->HasSelection();
    if (item == "EditSelectAll") return apply ? (lines->SelectAll(), true) : !lines->Empty();
    return false;
  }
  if (auto* area = qobject_cast<QPlainTextEdit*>(focus)) {
    return EditWith(item, apply, TextAreaMenuItems(*area), !area->document()->isEmpty());
  }
  return false;
}

}  // namespace

MenuHandlers& ApplicationMenuHandlers() {
  static MenuHandlers handlers;
  return handlers;
}

void SetQuitRequest(std::function<void()> request) { QuitRequest() = std::move(request); }

MainMenuBar::MainMenuBar(QWidget* parent) : QMenuBar(parent) {
  setObjectName("MainMenuBar");
  for (const MenuDescription& desc : MainMenuBarItems()) {
    QMenu* menu = addMenu(QString::fromStdString(desc.caption));
    menu->setObjectName(QString::fromStdString(desc.name));
    menus_[desc.name] = menu;
    connect(menu, &QMenu::aboutToShow, this, &MainMenuBar::UpdateEnabling);
    for (const MenuItemDescription& item : desc.items) {
      if (item.kind == MenuItemKind::Separator) {
        QAction* separator = menu->addSeparator();
        separator->setObjectName(QString::fromStdString(item.name));
        actions_[item.name] = separator;
        kinds_[item.name] = item.kind;
        continue;
      }
      QAction* action = menu->addAction(QString::fromStdString(item.caption));
      action->setObjectName(QString::fromStdString(item.name));
      action->setShortcut(QKeySequence(QString::fromStdString(ToolkitShortcut(item.shortcut))));
      // Only Quit and About may move to the application's own menu on platforms that have one.
      action->setMenuRole(item.kind == MenuItemKind::Quit    ? QAction::QuitRole
                          : item.kind == MenuItemKind::About ? QAction::AboutRole
                                                             : QAction::NoRole);
      const std::string name = item.name;
      connect(action, &QAction::triggered, this, [this, name] { Dispatch(name); });
      actions_[item.name] = action;
      kinds_[item.name] = item.kind;
    }
  }
  UpdateEnabling();
}

QAction* MainMenuBar::Action(const std::string& itemName) const {
  const auto it = actions_.find(itemName);
  return it == actions_.end() ? nullptr : it->second;
}

QMenu* MainMenuBar::Menu(const std::string& menuName) const {
  const auto it = menus_.find(menuName);
  return it == menus_.end() ? nullptr : it->second;
}

void MainMenuBar::UpdateEnabling() {
  for (const auto& [name, action] : actions_) {
    switch (kinds_[name]) {
      case MenuItemKind::Command:
      case MenuItemKind::About:
        action->setEnabled(windowHandlers_.Has(name) || ApplicationMenuHandlers().Has(name));
        break;
      case MenuItemKind::Standard:
        action->setEnabled(StandardEdit(name, false));
        break;
      case MenuItemKind::Quit:
        action->setEnabled(true);
        break;
      case MenuItemKind::Separator:
        break;
    }
  }
  if (onEnableMenuItems) onEnableMenuItems(*this);
}

void MainMenuBar::Dispatch(const std::string& itemName) {
  const auto kind = kinds_.find(itemName);
  if (kind == kinds_.end()) return;
  // A command acts on what the user sees, so an edit still open in a cell is stored first;
  // the editing items act on that editor itself.
  const bool command = kind->second == MenuItemKind::Command || kind->second == MenuItemKind::About ||
                       kind->second == MenuItemKind::Quit;
  if (command && !EndOpenEdits()) return;
  switch (kind->second) {
    case MenuItemKind::Command:
    case MenuItemKind::About:
      RunCommand([this, itemName] {
        if (!windowHandlers_.Run(itemName)) ApplicationMenuHandlers().Run(itemName);
      });
      break;
    case MenuItemKind::Standard:
      StandardEdit(itemName, true);
      break;
    case MenuItemKind::Quit:
      RunCommand([] {
        if (QuitRequest()) {
          QuitRequest()();
        } else {
          QApplication::quit();
        }
      });
      break;
    case MenuItemKind::Separator:
      break;
  }
}

MainMenuBar* BuildMainMenuBar(QMainWindow& window) {
  auto* bar = new MainMenuBar(&window);
  window.setMenuBar(bar);  // the window owns and deletes it
  QObject::connect(qApp, &QApplication::focusChanged, bar, [bar] { bar->UpdateEnabling(); });
  return bar;
}

}  // namespace skein
