/*
 * A Qt widget that passes its paint, mouse, wheel and context-menu events to optional callbacks,
 * running each through RunPaint or RunCommand. A left press starts a drag only when onMouseDown
 * returns true. Drag moves and the release reach onMouseDrag and onMouseUp only while that drag
 * lasts. Moves with no button held go to onMouseMove. Context menus are built from ContextMenuItem
 * lists, nested into submenus, and the chosen item is handed back as a copy.
 */
#include "platform/qt/CanvasView.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include "platform/qt/Command.h"
#include "platform/qt/DisplayText.h"

namespace skein {

namespace {
int X(const QMouseEvent* e) { return static_cast<int>(e->position().x()); }
int Y(const QMouseEvent* e) { return static_cast<int>(e->position().y()); }

// Each action carries the position in `chosen` of the item it stands for.
void AddMenuItems(QMenu& menu, const std::vector<ContextMenuItem>& items, std::vector<const ContextMenuItem*>& chosen) {
  for (const ContextMenuItem& item : items) {
    if (item.submenu.empty()) {
      // Only leaf items get an action. Their indices follow depth-first order: items A, B{C, D}, E
      // give A=0, C=1, D=2, E=3.
      menu.addAction(DisplayText(item.text))->setData(static_cast<qulonglong>(chosen.size()));
      chosen.push_back(&item);
    } else {
      AddMenuItems(*menu.addMenu(DisplayText(item.text)), item.submenu, chosen);
    }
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
  // Painting is limited to the region Qt asks to repaint.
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
  // Reset on every left press, so a press that onMouseDown does not claim also ends any earlier
  // drag.
  dragging_ = claimed;
}

void CanvasView::mouseMoveEvent(QMouseEvent* event) {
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
    // Counts whole notches of 120 units, so a smaller delta divides to zero. The signs are
    // flipped: an angleDelta y of 240 gives notches.y 2 and passes -2.
    const QPoint notches = event->angleDelta() / 120;
    const QPointF at = event->position();
    RunCommand([&] {
      handled = onMouseWheel(static_cast<int>(at.x()), static_cast<int>(at.y()), -notches.x(), -notches.y());
    });
  }
  if (handled) {
    event->accept();
  } else {
    // An unhandled wheel goes to the base class, so a parent may scroll.
    QWidget::wheelEvent(event);
  }
}

void CanvasView::contextMenuEvent(QContextMenuEvent* event) {
  // Accepted even when no menu shows.
  event->accept();
  if (!onConstructContextualMenu) return;
  std::vector<ContextMenuItem> items;
  bool show = false;
  RunCommand([&] { show = onConstructContextualMenu(items, event->pos().x(), event->pos().y()); });
  if (!show || items.empty()) return;
  QMenu menu(this);
  std::vector<const ContextMenuItem*> actions;
  AddMenuItems(menu, items, actions);
  QAction* chosen = menu.exec(event->globalPos());
  if (!chosen || !onContextualMenuAction) return;
  // The action's data is the index stored by AddMenuItems. The item is copied so the lambda holds
  // its own value and does not point into the local vector.
  const ContextMenuItem item = *actions[chosen->data().toULongLong()];
  RunCommand([this, item] { onContextualMenuAction(item); });
}

}  // namespace skein
