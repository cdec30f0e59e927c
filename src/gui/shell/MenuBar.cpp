#include "gui/shell/MenuBar.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "gui/platform/Command.h"
#include "gui/platform/StoredTextField.h"
#include "gui/platform/TextLinesView.h"

namespace skein {

namespace {

std::function<void()>& QuitRequest() {
  static std::function<void()> request;
  return request;
}

// What a standard editing item can do for the focused text control, and doing it.
bool StandardEdit(const std::string& item, bool apply) {
  QWidget* focus = QApplication::focusWidget();
  if (auto* line = qobject_cast<QLineEdit*>(focus)) {
    const bool editable = !line->isReadOnly();
    const bool selection = line->hasSelectedText();
    // A field over a stored text edits through what edits it: its undo brings back bytes,
    // its copy takes what a "…" stands for, and its paste holds a long text.
    StoredTextField* stored = StoredTextField::Of(line);
    if (item == "EditUndo") {
      if (stored) return apply ? (stored->Undo(), true) : editable && stored->CanUndo();
      return apply ? (line->undo(), true) : editable && line->isUndoAvailable();
    }
    if (item == "EditCut") {
      if (stored) return apply ? (stored->Cut(), true) : editable && selection;
      return apply ? (line->cut(), true) : editable && selection;
    }
    if (item == "EditCopy") {
      if (stored) return apply ? (stored->Copy(), true) : selection;
      return apply ? (line->copy(), true) : selection;
    }
    if (item == "EditPaste") {
      if (stored) return apply ? (stored->Paste(), true) : editable;
      return apply ? (line->paste(), true) : editable;
    }
    if (item == "EditClear") return apply ? (line->del(), true) : editable && selection;
    if (item == "EditSelectAll") return apply ? (line->selectAll(), true) : !line->text().isEmpty();
    return false;
  }
  auto run = [&](auto* text) {
    const bool editable = !text->isReadOnly();
    const bool selection = text->textCursor().hasSelection();
    if (item == "EditUndo") return apply ? (text->undo(), true) : editable && text->document()->isUndoAvailable();
    if (item == "EditCut") return apply ? (text->cut(), true) : editable && selection;
    if (item == "EditCopy") return apply ? (text->copy(), true) : selection;
    // Not canPaste: it asks the clipboard's owner, another program under X, and waits for it.
    if (item == "EditPaste") return apply ? (text->paste(), true) : editable;
    if (item == "EditClear") return apply ? (text->textCursor().removeSelectedText(), true) : editable && selection;
    if (item == "EditSelectAll") return apply ? (text->selectAll(), true) : !text->document()->isEmpty();
    return false;
  };
  if (auto* lines = qobject_cast<TextLinesView*>(focus)) {
    if (item == "EditCopy") return apply ? (lines->Copy(), true) : lines->HasSelection();
    if (item == "EditSelectAll") return apply ? (lines->SelectAll(), true) : !lines->Empty();
    return false;
  }
  if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) return run(plain);
  if (auto* rich = qobject_cast<QTextEdit*>(focus)) return run(rich);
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
