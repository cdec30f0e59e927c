// The user copies or cuts the selected text of a one-line field or a text area while the
// window's thread is held, as a long task would hold it, and another program copies
// meanwhile, on Qt's X platform. These copies are made inside the user's key or click
// itself; let go, the window takes the other program's notice first all the same.

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QWindow>
#include <functional>
#include <memory>
#include <string>

#include "gui/platform/StoredTextField.h"
#include "gui/platform/TextArea.h"
#include "gui/platform/XServerForTests.h"
#include "gui/window/BusyWindowUnderX.h"

using namespace skein;
using skein::test::EventsUntil;
using skein::test::OtherCopy;

namespace {

constexpr char kText[] = "K1ABC";

// Notes the user's key as the control takes it.
class KeyWatch : public QObject {
 public:
  KeyWatch(QWidget& control, bool& taken) : QObject(&control), taken_(taken) { control.installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) taken_ = true;
    return false;
  }

 private:
  bool& taken_;
};

enum class Control { Field, Area };
enum class Way { CopyKey, CutKey, MenuCopyClicked, MenuCutClicked };

class CopyTextWhileBusyUnderXTest : public test::BusyWindowUnderXTest {
 protected:
  // A window of its own holding the control, its whole text selected and focused.
  QWidget& Show(Control control) {
    if (control == Control::Field) {
      auto field = std::make_unique<QLineEdit>();
      StoredTextField::Edit(*field, kText);
      field->selectAll();
      control_ = std::move(field);
    } else {
      auto area = std::make_unique<TextArea>();
      area->setPlainText(kText);
      area->selectAll();
      control_ = std::move(area);
    }
    control_->setGeometry(200, 300, 300, 120);
    control_->show();
    control_->activateWindow();
    control_->setFocus();
    EXPECT_TRUE(EventsUntil([&] { return QApplication::focusWidget() == control_.get(); }));
    return *control_;
  }

  QString Text() const {
    if (const auto* field = qobject_cast<const QLineEdit*>(control_.get())) return field->text();
    return static_cast<const TextArea&>(*control_).toPlainText();
  }

  // Ctrl+C or Ctrl+X to the control's window, as X sends the user's key.
  void PressKeys(Way way, Order& order, OtherCopy other, test::XClient& copier) {
    new KeyWatch(*control_, order.chosen);
    WatchNotices(order);
    const xcb_keysym_t letter = way == Way::CopyKey ? 'c' : 'x';
    InputWhileHeld(other, copier, [&](xcb_timestamp_t after) {
      PressKey(static_cast<xcb_window_t>(control_->winId()), letter, after, XCB_MOD_MASK_CONTROL);
    });
  }

  // The control's own menu, opened where the user's right click would open it, and its
  // item clicked through the server's test extension.
  void ClickMenuItem(Way way, Order& order, OtherCopy other, test::XClient& copier) {
    // Where the mouse was when the menu opened: a click there only closes the menu.
    observer_->MoveMouse(0, 0, false);
    observer_->Sync();
    QWidget& target = qobject_cast<TextArea*>(control_.get()) ? *static_cast<TextArea&>(*control_).viewport()
                                                                : *control_;
    QContextMenuEvent event(QContextMenuEvent::Mouse, {10, 10}, target.mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(&target, &event);
    QMenu* menu = nullptr;
    EXPECT_TRUE(EventsUntil([&] {
      menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      return menu && menu->windowHandle() && menu->windowHandle()->isExposed();
    }));
    if (!menu) return;
    QAction* item = menu->findChild<QAction*>(way == Way::MenuCopyClicked ? "edit-copy" : "edit-cut");
    EXPECT_TRUE(item && item->isEnabled());
    if (!item) return;
    menu->setActiveAction(item);
    EXPECT_TRUE(Settle());
    Watch(order, *menu);
    const QPoint at = menu->mapToGlobal(menu->actionGeometry(item).center());
    InputWhileHeld(other, copier, [&](xcb_timestamp_t) {
      EXPECT_TRUE(observer_->MoveMouse(static_cast<int16_t>(at.x()), static_cast<int16_t>(at.y()), true));
    });
  }

  // The user's copy or cut while the window's thread is held, and another program's copy
  // before or after it. False when the window took the input before the other program's
  // notice, which then proves nothing.
  bool CopyWhileHeld(Way way, OtherCopy other, bool othersStays) {
    QClipboard& clipboard = *QGuiApplication::clipboard();
    test::XClient copier(display_);
    EXPECT_TRUE(copier.Connected());
    clipboard.clear();
    EXPECT_TRUE(Settle());
    Order order;
    if (way == Way::CopyKey || way == Way::CutKey) {
      PressKeys(way, order, other, copier);
    } else {
      ClickMenuItem(way, order, other, copier);
    }
    EXPECT_TRUE(Settle());
    EXPECT_TRUE(order.chosen);
    if (other != OtherCopy::None && !order.noticeFirst) {
      copier.Quit();
      Done(copier);
      return false;
    }

    const bool cut = way == Way::CutKey || way == Way::MenuCutClicked;
    if (othersStays) {
      EXPECT_EQ(observer_->ClipboardOwner(), copier.Window());
      EXPECT_EQ(Text(), kText);  // a cut whose copy was not made keeps the text
    } else {
      EXPECT_TRUE(clipboard.ownsClipboard());
      if (clipboard.ownsClipboard()) {
        EXPECT_EQ(clipboard.text(), kText);
      }
      EXPECT_EQ(Text(), cut ? "" : kText);
    }
    EXPECT_FALSE(copier.WasAsked());
    copier.Quit();
    EXPECT_TRUE(Done(copier));
    return true;
  }

  std::unique_ptr<QWidget> control_;
};

// The user copies or cuts a field's or a text area's selected text, by its key or by its
// menu's item, while the window's thread is held, and another program copies meanwhile:
// the later of the two holds the clipboard, as when the window is not busy, and a cut whose
// copy gave way keeps its text.
TEST_F(CopyTextWhileBusyUnderXTest, TheLaterOfTheUsersCopyOfTextAndACopyMadeWhileTheWindowIsBusyStays) {
  const struct {
    const char* control;
    Control kind;
  } controls[] = {{"a one-line field", Control::Field}, {"a text area", Control::Area}};
  const struct {
    const char* way;
    Way is;
  } ways[] = {
      {"Ctrl+C", Way::CopyKey},
      {"Ctrl+X", Way::CutKey},
      {"its menu's Copy clicked", Way::MenuCopyClicked},
      {"its menu's Cut clicked", Way::MenuCutClicked},
  };
  for (const auto& control : controls) {
    for (const auto& way : ways) {
      for (const auto& c : test::kOtherCopies) {
        SCOPED_TRACE(std::string(control.control) + ", " + way.way + ", " + c.copy);
        for (int tries = 1;; ++tries) {
          Show(control.kind);
          if (CopyWhileHeld(way.is, c.other, c.othersStays) || HasFailure()) break;
          ASSERT_LT(tries, 5) << "the window took the user's input first each time";
        }
        control_.reset();
      }
    }
  }
}

}  // namespace
