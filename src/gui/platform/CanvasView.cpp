/*
 * Turns a plain widget into a drawing surface whose paint, mouse, wheel and context-menu events go
 * to optional callbacks. Each callback runs inside RunPaint or RunCommand, and a missing callback
 * leaves its event unhandled. A left press starts a drag only when onMouseDown returns true, and
 * only such a drag gets drag and up calls. Wheel turns are summed into notches before the callback
 * sees them.
 */
#include "gui/platform/CanvasView.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include "gui/platform/Command.h"
#include "gui/platform/DisplayText.h"
#include "gui/platform/UserClipboard.h"

namespace skein {

namespace {
int X(const QMouseEvent* e) { return static_cast<int>(e->position().x()); }
int Y(const QMouseEvent* e) { return static_cast<int>(e->position().y()); }

// Captions are plain text: "&" marks no shortcut key.
QString PlainCaption(const std::string& text) { return DisplayText(text).replace("&", "&&"); }

// Each chosen action's data is its item's place in `choices`; a submenu goes in whole,
// after its own items were added to it.
void AddMenuItems(QMenu& menu, const std::vector<ContextMenuItem>& items, std::vector<const ContextMenuItem*>& choices) {
  for (const ContextMenuItem& item : items) {
    if (!item.submenu.empty()) {
      auto* sub = new QMenu(PlainCaption(item.text), &menu);
      AddMenuItems(*sub, item.submenu, choices);
      menu.addMenu(sub);
      continue;
    }
    menu.addAction(PlainCaption(item.text))->setData(static_cast<qulonglong>(choices.size()));
    choices.push_back(&item);
  }
}
}  // namespace

CanvasView::CanvasView(const std::string& name, QWidget* parent) : QWidget(parent) {
  setObjectName(QString::fromStdString(name));
  setFocusPolicy(Qt::NoFocus);
  setMouseTracking(true);
}

void CanvasView::paintEvent(QPaintEvent* event) {
  if (!onPaint) return;
  QPainter painter(this);
  painter.setClipRegion(event->region());
  RunPaint([&] { onPaint(painter, event->rect()); });
}

void CanvasView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  bool claimed = false;
  if (onMouseDown) RunCommand([&] { claimed = onMouseDown(X(event), Y(event)); });
  // A missing or failing onMouseDown leaves claimed false, so no drag starts and the matching
  // release is ignored.
  dragging_ = claimed;
}

void CanvasView::mouseMoveEvent(QMouseEvent* event) {
  // Drag calls come only while the left button is still down; a move with some other button down
  // reaches neither callback.
  if (dragging_ && (event->buttons() & Qt::LeftButton)) {
    if (onMouseDrag) RunCommand([&] { onMouseDrag(X(event), Y(event)); });
  } else if (event->buttons() == Qt::NoButton && onMouseMove) {
    RunCommand([&] { onMouseMove(X(event), Y(event)); });
  }
}

void CanvasView::mouseReleaseEvent(QMouseEvent* event) {
  if (!dragging_ || event->button() != Qt::LeftButton) return;
  dragging_ = false;
  if (onMouseUp) RunCommand([&] { onMouseUp(X(event), Y(event)); });
}

void CanvasView::wheelEvent(QWheelEvent* event) {
  bool handled = false;
  if (onMouseWheel) {
    const WheelNotches::Notches notches = wheel_.Add(event->angleDelta().x(), event->angleDelta().y());
    const QPointF at = event->position();
    RunCommand([&] {
      // The signs are flipped before the callback, so a notch count of 1 from wheel_ reaches
      // onMouseWheel as -1.
      handled = onMouseWheel(static_cast<int>(at.x()), static_cast<int>(at.y()), static_cast<int>(-notches.x),
                             static_cast<int>(-notches.y));
    });
  }
  if (handled) {
    event->accept();
  } else {
    // An unhandled turn goes on to the base widget, which leaves the event to the parent.
    QWidget::wheelEvent(event);
  }
}

void CanvasView::contextMenuEvent(QContextMenuEvent* event) {
  // The event is accepted at once, so the menu request never reaches the parent, even when no menu
  // is shown.
  event->accept();
  if (!onConstructContextualMenu) return;
  std::vector<ContextMenuItem> items;
  bool show = false;
  RunCommand([&] { show = onConstructContextualMenu(items, event->pos().x(), event->pos().y()); });
  if (!show || items.empty()) return;
  QMenu menu(this);
  std::vector<const ContextMenuItem*> choices;
  AddMenuItems(menu, items, choices);
  QAction* chosen = UserClipboard::OfApplication().ChooseFromMenu(menu, event->globalPos());
  if (!chosen || !onContextualMenuAction) return;
  // The item is copied before the call, so the callback still has it after `items` and the menu
  // are gone.
  const ContextMenuItem item = *choices[chosen->data().toULongLong()];
  RunCommand([this, item] { onContextualMenuAction(item); });
}

}  // namespace skein
