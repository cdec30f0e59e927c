// The user chooses an item that copies while the window's thread is held, as a long task
// would hold it, and another program copies meanwhile, in the real window on Qt's X
// platform. Let go, the window takes the other program's notice before the user's click or
// key; the server's times tell which came first.

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>
#include <string>

#include "core/state/DiagramMapping.h"
#include "gui/platform/CanvasView.h"
#include "gui/platform/Command.h"
#include "gui/platform/ListBoxView.h"
#include "gui/platform/XServerForTests.h"
#include "gui/shell/MenuBar.h"
#include "gui/window/BusyWindowUnderX.h"
#include "gui/window/CopyImageUnderX.h"
#include "gui/window/Window1.h"

using namespace skein;
using skein::test::EventsUntil;
using skein::test::Holds;
using skein::test::kNodes;
using skein::test::OtherCopy;

namespace {

class CopyWhileBusyUnderXTest : public test::BusyWindowUnderXTest {
 protected:
  void PressEnter(xcb_timestamp_t at) {
    PressKey(static_cast<xcb_window_t>(window_->winId()), 0xff0d /* Return */, at);
  }

  // `choose` chooses an item that copies from a menu while the window's thread is held, and
  // another program copies before the key or after it. False when the window took the key
  // before the other program's notice, which then proves nothing.
  bool CopyWhileHeld(OtherCopy other, Holds holds, const std::function<void(Order&, test::XClient&)>& choose) {
    QClipboard& clipboard = *QGuiApplication::clipboard();
    test::XClient copier(display_);
    EXPECT_TRUE(copier.Connected());
    clipboard.clear();
    EXPECT_TRUE(Settle());
    Order order;
    choose(order, copier);
    EXPECT_TRUE(Settle());
    EXPECT_TRUE(EventsUntil([&] { return !Copier().Copying(); }));
    EXPECT_TRUE(order.chosen);
    if (other != OtherCopy::None && !order.noticeFirst) {
      copier.Quit();
      Done(copier);
      return false;
    }

    if (holds == Holds::TheOtherProgramsCopy) {
      EXPECT_EQ(observer_->ClipboardOwner(), copier.Window());
    } else {
      EXPECT_TRUE(clipboard.ownsClipboard());
      if (clipboard.ownsClipboard()) {
        EXPECT_EQ(clipboard.image().isNull(), holds != Holds::ThePicture);
        if (holds == Holds::ThisProgramsText) {
          EXPECT_EQ(clipboard.text(), "K0");
        }
      }
    }
    EXPECT_FALSE(copier.WasAsked());
    copier.Quit();
    EXPECT_TRUE(Done(copier));
    return true;
  }

  // Edit > Copy Image, chosen with the key or a click as the Edit menu is open on it.
  void ChooseCopyImage(Order& order, const test::OtherCopyCase& c, test::XClient& copier, bool click) {
    // Where the mouse was when the menu opened: a click there only closes the menu.
    observer_->MoveMouse(0, 0, false);
    observer_->Sync();
    QMenu& menu = *window_->MenuBar().Menu("EditMenu");
    menu.popup(window_->mapToGlobal(QPoint(20, 20)));
    EXPECT_TRUE(EventsUntil([&] { return menu.windowHandle() && menu.windowHandle()->isExposed(); }));
    QAction* copyImage = window_->MenuBar().Action("EditCopyImage");
    menu.setActiveAction(copyImage);
    EXPECT_TRUE(Settle());
    Watch(order, menu);
    const QPoint at = menu.mapToGlobal(menu.actionGeometry(copyImage).center());
    InputWhileHeld(c, copier, static_cast<xcb_window_t>(window_->winId()), [&](xcb_timestamp_t after) {
      if (!click) return PressEnter(after);
      EXPECT_TRUE(observer_->MoveMouse(static_cast<int16_t>(at.x()), static_cast<int16_t>(at.y()), true));
    });
  }

  // `item` in the context menu of `widget` at `at`: the diagram's node there, or a row of
  // the members list.
  void ChooseFromContextMenu(Order& order, const test::OtherCopyCase& c, test::XClient& copier, QWidget& widget,
                             QPoint at, const QString& item) {
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      for (QAction* a : menu->actions())
        if (a->text() == item) menu->setActiveAction(a);
      Watch(order, *menu);
      InputWhileHeld(c, copier, static_cast<xcb_window_t>(window_->winId()),
                     [this](xcb_timestamp_t after) { PressEnter(after); });
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget.mapToGlobal(at));
    QApplication::sendEvent(&widget, &event);
  }
};

// The user chooses an item that copies while the window's thread is held, and another
// program copies meanwhile: the later of the two holds the clipboard, as it does when the
// window is not busy. So for Copy Image, by a click or by its key, whether the picture is
// drawn in the command or beside the window, and for Copy Callsign of the diagram's menu.
// Let go, the window takes the other program's notice before the user's input, so only the
// server's times tell which came first.
TEST_F(CopyWhileBusyUnderXTest, TheLaterOfTheUsersCopyAndACopyMadeWhileTheWindowIsBusyStays) {
  enum class Way { ClickCopyImage, EnterOnCopyImage, EnterOnCopyCallsign, EnterOnMembersCopy };
  const struct {
    const char* item;
    int nodes;
    Way way;
    Holds holds;  // this program's copy
  } items[] = {
      {"Copy Image clicked, drawn in the command", 50, Way::ClickCopyImage, Holds::ThePicture},
      {"Copy Image clicked, drawn beside the window", kNodes, Way::ClickCopyImage, Holds::ThePicture},
      {"Copy Image by its key, drawn in the command", 50, Way::EnterOnCopyImage, Holds::ThePicture},
      {"Copy Callsign by its key", 50, Way::EnterOnCopyCallsign, Holds::ThisProgramsText},
      {"the members list's Copy callsign by its key", 50, Way::EnterOnMembersCopy, Holds::ThisProgramsText},
  };
  for (const auto& item : items) {
    std::shared_ptr<NetworkClass> n = ShowNetwork(item.nodes);
    RunCommand([&] {
      const PointD at = DiagramMapping::Of(*n).ToDiagram(100, 100);
      n->nodes[0]->x = at.x;
      n->nodes[0]->y = at.y;
    });
    for (const auto& c : test::kOtherCopies) {
      SCOPED_TRACE(std::string(item.item) + ", " + c.copy);
      ListBoxView& members = *window_->ListView("ListboxNetworkInfo");
      const QPoint firstMember = members.visualRect(members.model()->index(0, 0)).center();
      const auto choose = [&](Order& order, test::XClient& copier) {
        if (item.way == Way::EnterOnCopyCallsign)
          return ChooseFromContextMenu(order, c, copier, *window_->Canvas("Canvas1"), {100, 100}, "Copy Callsign");
        if (item.way == Way::EnterOnMembersCopy)
          return ChooseFromContextMenu(order, c, copier, *members.viewport(), firstMember, "Copy callsign");
        ChooseCopyImage(order, c, copier, item.way == Way::ClickCopyImage);
      };
      const Holds holds = c.othersStays ? Holds::TheOtherProgramsCopy : item.holds;
      for (int tries = 1; !CopyWhileHeld(c.other, holds, choose) && !HasFailure(); ++tries)
        ASSERT_LT(tries, 5) << "the window took the user's input first each time";
    }
  }
}

}  // namespace
