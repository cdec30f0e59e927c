/*
 * Binds Canvas1's mouse and context-menu hooks to the core's Canvas1 handlers and carries out on
 * the desktop the effects that their menu commands return. The context menu is built from the
 * core's node menu entries. Each item carries a copy of its entry, so the chosen item's action
 * hands that entry straight back to the core. The hooks hold the window and its state by
 * reference, so both must outlive the canvas's use of them.
 */
#include "gui/window/DiagramInteraction.h"

#include <memory>
#include <vector>

#include "core/diagram/DiagramPick.h"
#include "core/diagram/DiagramReadout.h"
#include "core/diagram/NodeMenu.h"
#include "gui/platform/CanvasView.h"
#include "gui/platform/UserClipboard.h"
#include "gui/window/CallSignEditWindow.h"
#include "gui/window/Window1.h"

namespace skein {

namespace {

// Each item carries its command number as tag and its whole entry as reference, which
// the action handler reads back: no second hit test.
std::vector<ContextMenuItem> MenuItems(const std::vector<NodeMenuEntry>& entries) {
  std::vector<ContextMenuItem> items;
  for (const NodeMenuEntry& entry : entries) {
    ContextMenuItem item;
    item.text = entry.caption;
    item.tag = entry.command;
    item.ref = std::make_shared<NodeMenuEntry>(entry);
    // Nested entries are converted the same way, so an item chosen from a submenu also carries its
    // own entry.
    item.submenu = MenuItems(entry.submenu);
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace

void ApplyDiagramEffect(Window1& window, const DiagramEffect& effect) {
  // One effect may ask for both: the clipboard text is set first, then the edit window opens,
  // owned by the window.
  if (effect.clipboardText) UserClipboard::OfApplication().SetText(QString::fromStdString(*effect.clipboardText));
  if (effect.editCallsign) CallSignEditWindow::Open(*effect.editCallsign, &window);
}

void BindDiagramInteraction(Window1& window) {
  CanvasView* canvas = window.Canvas("Canvas1");
  // Without a canvas of that name, no hook is bound and the diagram takes no mouse input.
  if (!canvas) return;
  WindowState& state = window.State();
  // The canvas passes on only left-button presses; the contextual click comes as its
  // context-menu event.
  canvas->onMouseDown = [&state](int x, int y) { return Canvas1_MouseDown(state, x, y, false); };
  canvas->onMouseDrag = [&state](int x, int y) { Canvas1_MouseDrag(state, x, y); };
  canvas->onMouseUp = [&state](int, int) { Canvas1_MouseUp(state); };
  canvas->onMouseMove = [&state](int x, int y) { Canvas1_MouseMove(state, x, y); };
  canvas->onConstructContextualMenu = [&state](std::vector<ContextMenuItem>& menu, int x, int y) {
    const auto entries = Canvas1_ConstructContextualMenu(state, x, y);
    // No entries for this point: returns false and leaves `menu` as it was.
    if (!entries) return false;
    menu = MenuItems(*entries);
    return true;
  };
  canvas->onContextualMenuAction = [&state, &window](const ContextMenuItem& item) {
    const auto entry = std::static_pointer_cast<NodeMenuEntry>(item.ref);
    // An item without an entry, or one the core returns no effect for, returns false and changes
    // nothing here.
    if (!entry) return false;
    const auto effect = Canvas1_ContextualMenuAction(state, *entry);
    if (!effect) return false;
    ApplyDiagramEffect(window, *effect);
    return true;
  };
}

}  // namespace skein
