// The user copies or cuts the selected text of a one-line field or a text area, copies a
// record table's cell, or selects text, while the window's thread is held, as a long task
// would hold it, and another program copies or selects text meanwhile, on Qt's X platform.
// These copies are made inside the user's key or click itself; let go, the window takes the
// other program's notice first all the same.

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

#include "core/platform/Controls.h"
#include "gui/platform/ListBoxView.h"
#include "gui/platform/StoredTextField.h"
#include "gui/platform/TextArea.h"
#include "gui/platform/XServerForTests.h"
#include "gui/window/BusyWindowUnderX.h"

using namespace skein;
using skein::test::EventsUntil;
using skein::test::OtherCopy;

namespace {

constexpr char kText[] = "K1ABC";

// Notes the user's key or press of a button as the control takes it: a key from the first
// event it becomes.
class InputWatch : public QObject {
 public:
  InputWatch(QWidget& control, bool& taken) : QObject(&control), taken_(taken) { control.installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::ShortcutOverride || type == QEvent::KeyPress || type == QEvent::MouseButtonPress) taken_ = true;
    return false;
  }

 private:
  bool& taken_;
};

enum class Control { Field, Area, Table };
enum class Way {
  CopyKey,
  CutKey,
  MenuCopyClicked,
  MenuCutClicked,
  SelectByKey,
  SelectAllByKey,
  SelectByDrag,
  SelectByDoubleClick
};

// What the way selects, and leaves on X's selection when no later selection keeps that; none
// for a copy.
const char* Selects(Way way) {
  switch (way) {
    case Way::SelectByKey:
      return "K1AB";  // Shift+Left from the whole text
    case Way::SelectAllByKey:
    case Way::SelectByDrag:
    case Way::SelectByDoubleClick:
      return kText;
    default:
      return nullptr;
  }
}

// A record table offers only its copy key.
bool Offers(Control control, Way way) { return control != Control::Table || way == Way::CopyKey; }

class CopyTextWhileBusyUnderXTest : public test::BusyWindowUnderXTest {
 protected:
  // A window of its own holding the control, focused: its whole text selected, or none of it
  // where the mouse is to select it; a table's cell current.
  QWidget& Show(Control control, Way way) {
    const bool select = !Selects(way) || way == Way::SelectByKey;
    if (control == Control::Field) {
      auto field = std::make_unique<QLineEdit>();
      StoredTextField::Edit(*field, kText);
      if (select) field->selectAll();
      control_ = std::move(field);
    } else if (control == Control::Area) {
      auto area = std::make_unique<TextArea>();
      area->setPlainText(kText);
      if (select) area->selectAll();
      control_ = std::move(area);
    } else {
      list_ = std::make_unique<ListBox>("CopyTest", 1);
      list_->AddRow({kText});
      auto table = std::make_unique<ListBoxView>(*list_);
      table->Sync();
      table->setCurrentIndex(table->model()->index(0, 0));
      control_ = std::move(table);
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
    if (const auto* area = qobject_cast<const TextArea*>(control_.get())) return area->toPlainText();
    return QString::fromStdString(std::string(list_->Cell(0, 0)));
  }
  QString SelectedText() const {
    if (const auto* field = qobject_cast<const QLineEdit*>(control_.get())) return field->selectedText();
    return static_cast<const TextArea&>(*control_).textCursor().selectedText();
  }

  xcb_window_t Window() const { return static_cast<xcb_window_t>(control_->winId()); }
  // Where the mouse acts: a text area's viewport, or the control.
  QWidget& MouseTarget() const {
    auto* area = qobject_cast<TextArea*>(control_.get());
    return area ? *area->viewport() : *control_;
  }

  // Ctrl+C, Ctrl+X, Shift+Left or Ctrl+A to the control's window, as X sends the user's key;
  // or the whole text selected by a drag of the mouse from its end, or by a double click.
  void Input(Way way, Order& order, const test::OtherCopyCase& c, test::XClient& copier) {
    new InputWatch(*control_, order.chosen);
    if (&MouseTarget() != control_.get()) new InputWatch(MouseTarget(), order.chosen);
    WatchNotices(order);
    QWidget& target = MouseTarget();
    const QPoint end = target.mapToGlobal(QPoint(target.width() - 10, 12));
    const QPoint start = target.mapToGlobal(QPoint(2, 12));
    InputWhileHeld(c, copier, Window(), [&](xcb_timestamp_t after) {
      switch (way) {
        case Way::SelectByKey:
          return PressKey(Window(), 0xff51 /* Left */, after, XCB_MOD_MASK_SHIFT);
        case Way::SelectAllByKey:
          return PressKey(Window(), 'a', after, XCB_MOD_MASK_CONTROL);
        case Way::SelectByDrag:
          EXPECT_TRUE(observer_->Drag(static_cast<int16_t>(end.x()), static_cast<int16_t>(end.y()),
                                      static_cast<int16_t>(start.x()), static_cast<int16_t>(start.y())));
          return;
        case Way::SelectByDoubleClick:
          for (int click = 0; click < 2; ++click)
            EXPECT_TRUE(observer_->MoveMouse(static_cast<int16_t>(start.x() + 8), static_cast<int16_t>(start.y()), true));
          return;
        default:
          PressKey(Window(), way == Way::CopyKey ? 'c' : 'x', after, XCB_MOD_MASK_CONTROL);
      }
    });
  }

  // The control's own menu, opened where the user's right click would open it, and its
  // item clicked through the server's test extension.
  void ClickMenuItem(Way way, Order& order, const test::OtherCopyCase& c, test::XClient& copier) {
    // Where the mouse was when the menu opened: a click there only closes the menu.
    observer_->MoveMouse(0, 0, false);
    observer_->Sync();
    QWidget& target = MouseTarget();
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
    InputWhileHeld(c, copier, Window(), [&](xcb_timestamp_t) {
      EXPECT_TRUE(observer_->MoveMouse(static_cast<int16_t>(at.x()), static_cast<int16_t>(at.y()), true));
    });
  }

  // The user's copy, cut or selection while the window's thread is held, and another
  // program's copy or selection before or after it. False when the window took the input
  // before the other program's notice, which then proves nothing.
  bool CopyWhileHeld(Way way, const test::OtherCopyCase& c) {
    QClipboard& clipboard = *QGuiApplication::clipboard();
    test::XClient copier(display_);
    EXPECT_TRUE(copier.Connected());
    selection_ = Selects(way) != nullptr;
    const QClipboard::Mode mode = selection_ ? QClipboard::Selection : QClipboard::Clipboard;
    clipboard.clear(mode);
    EXPECT_TRUE(Settle());
    Order order;
    if (way == Way::MenuCopyClicked || way == Way::MenuCutClicked) {
      ClickMenuItem(way, order, c, copier);
    } else {
      Input(way, order, c, copier);
    }
    EXPECT_TRUE(Settle());
    EXPECT_TRUE(order.chosen);
    if (c.other != OtherCopy::None && !order.noticeFirst) {
      copier.Quit();
      Done(copier);
      return false;
    }

    const bool cut = way == Way::CutKey || way == Way::MenuCutClicked;
    const QString made = Selects(way) ? QString(Selects(way)) : QString(kText);
    if (c.othersStays) {
      EXPECT_EQ(selection_ ? observer_->SelectionOwner() : observer_->ClipboardOwner(), copier.Window());
      EXPECT_EQ(Text(), kText);  // a cut whose copy was not made keeps the text
    } else {
      EXPECT_TRUE(selection_ ? clipboard.ownsSelection() : clipboard.ownsClipboard());
      if (selection_ ? clipboard.ownsSelection() : clipboard.ownsClipboard()) {
        EXPECT_EQ(clipboard.text(mode), made);
      }
      EXPECT_EQ(Text(), cut ? "" : kText);
    }
    if (selection_) {
      EXPECT_EQ(SelectedText(), made);  // made, whether X's selection was taken or not
    }
    EXPECT_FALSE(copier.WasAsked());
    copier.Quit();
    EXPECT_TRUE(Done(copier));
    return true;
  }

  std::unique_ptr<QWidget> control_;
  std::unique_ptr<ListBox> list_;  // a table's
};

// The user copies or cuts a field's or a text area's selected text, by its key or by its
// menu's item, or a record table's cell by its key, or selects text in a field or a text
// area, while the window's thread is held, and another program copies or selects text
// meanwhile: the later of the two holds the clipboard, or X's selection, as when the window
// is not busy, however many keys the user typed after; and a cut whose copy gave way keeps
// its text.
TEST_F(CopyTextWhileBusyUnderXTest, TheLaterOfTheUsersCopyOfTextAndACopyMadeWhileTheWindowIsBusyStays) {
  const struct {
    const char* control;
    Control kind;
  } controls[] = {{"a one-line field", Control::Field}, {"a text area", Control::Area},
                  {"a record table", Control::Table}};
  const struct {
    const char* way;
    Way is;
  } ways[] = {
      {"Ctrl+C", Way::CopyKey},
      {"Ctrl+X", Way::CutKey},
      {"its menu's Copy clicked", Way::MenuCopyClicked},
      {"its menu's Cut clicked", Way::MenuCutClicked},
      {"Shift+Left, which selects", Way::SelectByKey},
      {"Ctrl+A, which selects", Way::SelectAllByKey},
      {"a drag of the mouse, which selects", Way::SelectByDrag},
      {"a double click, which selects", Way::SelectByDoubleClick},
  };
  for (const auto& control : controls) {
    for (const auto& way : ways) {
      if (!Offers(control.kind, way.is)) continue;
      for (const auto& c : test::kOtherCopies) {
        // Typing on is tried on the copies: a selection answers its input's time as they do.
        if (c.keysTypedAhead > 0 && Selects(way.is)) continue;
        SCOPED_TRACE(std::string(control.control) + ", " + way.way + ", " + c.copy);
        for (int tries = 1;; ++tries) {
          Show(control.kind, way.is);
          if (CopyWhileHeld(way.is, c) || HasFailure()) break;
          ASSERT_LT(tries, 5) << "the window took the user's input first each time";
        }
        control_.reset();
      }
    }
  }
}

// A key that the program made up itself carries no time of the server's: all that is known
// is that it came after the window last waited for events. A copy of another program's that
// the window took notice of since then may be the later one, and stays; one taken while the
// window waited came first.
TEST_F(CopyTextWhileBusyUnderXTest, AKeyOfNoKnownTimeGivesWayToACopyNoticedSinceTheWindowLastWaited) {
  const struct {
    const char* copy;
    bool waitedSince;  // the window's event loop waited for events after the notice
  } copies[] = {{"noticed while the window was busy", false}, {"noticed before the window waited", true}};
  QClipboard& clipboard = *QGuiApplication::clipboard();
  for (const auto& c : copies) {
    SCOPED_TRACE(c.copy);
    QLineEdit& field = static_cast<QLineEdit&>(Show(Control::Field, Way::CopyKey));
    test::XClient copier(display_);
    ASSERT_TRUE(copier.Connected());
    WaitForEvents();
    copier.TakeClipboard();
    copier.Sync();
    ASSERT_TRUE(Settle());
    if (c.waitedSince) WaitForEvents();
    QTest::keyClick(&field, Qt::Key_C, Qt::ControlModifier);
    if (c.waitedSince) {
      EXPECT_TRUE(clipboard.ownsClipboard());
    } else {
      EXPECT_EQ(observer_->ClipboardOwner(), copier.Window());
    }
    EXPECT_FALSE(copier.WasAsked());
    copier.Quit();
    EXPECT_TRUE(Done(copier));
    control_.reset();
  }
}

// A key that another program sends with X's current time (0), as xdotool's key --window does,
// has no time of its own: it was made when the window takes it, and its copy wins over a copy
// that another program made before, even one that the window took notice of while busy.
TEST_F(CopyTextWhileBusyUnderXTest, AKeySentWithNoTimeOfItsOwnCopiesOverAnEarlierCopy) {
  const struct {
    const char* control;
    Control kind;
  } controls[] = {{"a one-line field", Control::Field}, {"a text area", Control::Area},
                  {"a record table", Control::Table}};
  QClipboard& clipboard = *QGuiApplication::clipboard();
  for (const auto& control : controls) {
    SCOPED_TRACE(control.control);
    Show(control.kind, Way::CopyKey);
    test::XClient copier(display_);
    ASSERT_TRUE(copier.Connected());
    WaitForEvents();
    copier.TakeClipboard();
    copier.Sync();
    PressKey(Window(), 'c', XCB_CURRENT_TIME, XCB_MOD_MASK_CONTROL);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(clipboard.ownsClipboard());
    if (clipboard.ownsClipboard()) {
      EXPECT_EQ(clipboard.text(), kText);
    }
    EXPECT_FALSE(copier.WasAsked());
    copier.Quit();
    EXPECT_TRUE(Done(copier));
    control_.reset();
  }
}

}  // namespace
