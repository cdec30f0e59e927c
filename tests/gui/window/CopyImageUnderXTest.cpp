// Edit > "Copy Image" of a large network in the real window on Qt's X platform, while
// another X client (or this program) takes or empties the clipboard as the picture is
// drawn. The window goes by the X server's notice of the change and never asks the new
// owner anything: a program that took the clipboard and hangs keeps its copy and the window
// is never held by it, and so does one that copied and quit at once. A copy made after the
// user chose Copy Image (or the diagram's Copy Callsign) while the window's thread was held
// stays too.
// The text controls' menus and the Edit menu do not ask that program either, and a paste
// into a text area over an emptied clipboard, or from that program, brings nothing. A field
// over a stored callsign stores what the user did in it through X's keys and clipboard.
// The tests wait on marks sent through the server, never on time: once the window has a
// mark, it has handled every notice that the server sent it before.

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QImage>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/maintenance/NetworkMenu.h"
#include "core/platform/ServerTime.h"
#include "core/state/DiagramMapping.h"
#include "core/window/WindowLayout.h"
#include "gui/dialogs/WindowChangeAllMessagesOfCallsign.h"
#include "gui/platform/CanvasView.h"
#include "gui/platform/Command.h"
#include "gui/platform/QtTestApp.h"
#include "gui/platform/SameBytes.h"
#include "gui/platform/StoredFieldEdits.h"
#include "gui/platform/TextMenus.h"
#include "gui/platform/XServerForTests.h"
#include "gui/shell/MenuBar.h"
#include "gui/window/CallSignEditWindow.h"
#include "gui/window/DiagramImageCopier.h"
#include "gui/window/DiagramRenderer.h"
#include "gui/window/LargeNetwork.h"
#include "gui/window/Window1.h"
#include "gui/window/WindowCallsFreqsToShow.h"

using namespace skein;
using skein::test::EventsUntil;

namespace {

// Large enough that its picture takes a while to draw, so the change comes while it is.
constexpr int kNodes = static_cast<int>(kBackgroundDrawingNodes) * 8;

// Counts the marks that reached the window. Only new values count: a window that goes
// takes its properties with it, and that is told too.
class Marks : public QAbstractNativeEventFilter {
 public:
  Marks(xcb_window_t window, xcb_atom_t property) : window_(window), property_(property) {
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
    if ((notify->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && notify->window == window_ &&
        notify->atom == property_ && notify->state == XCB_PROPERTY_NEW_VALUE)
      ++seen;
    return false;
  }
  uint32_t seen = 0;

 private:
  const xcb_window_t window_;
  const xcb_atom_t property_;
};

// What the clipboard holds once the drawing is over.
enum class Holds { ThePicture, TheOtherProgramsCopy, Nothing, ThisProgramsText };

// When another program copies, while the window's thread is held and the user chooses an
// item that copies.
enum class OtherCopy { None, BeforeTheInput, AfterTheInput };

class CopyImageUnderXTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display_ = test::TestXServer().Display();
    if (display_.empty()) GTEST_SKIP() << "no X server: Xvfb is not installed and DISPLAY names none";
    if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms/libqxcb.so"))
      GTEST_SKIP() << "Qt's X platform is not installed";
    qputenv("DISPLAY", display_.c_str());
    qputenv("QT_QPA_PLATFORM", "xcb");
    // No session bus: with a display and none named, libdbus would try to start one through
    // the display for Qt's X platform, which the window does not need.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null");
    QtTestApp();
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    observer_ = std::make_unique<test::XClient>(display_);
    ASSERT_TRUE(observer_->Connected());
    markProperty_ = observer_->Atom("SKEINMAP_TEST_MARK");

    window_ = std::make_unique<Window1>(app_);
    window_->SetScreens({{0, 0, 1920, 1080}});
    window_->Event_Open();
    window_->show();
    QApplication::processEvents();
    marks_ = std::make_unique<Marks>(static_cast<xcb_window_t>(window_->winId()), markProperty_);
    // Connected after the copier: sees each change once the copier has.
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, window_.get(),
                     [this] { drawingAtChange_.push_back(Copier().Copying()); });
  }

  void TearDown() override {
    if (!window_) return;
    window_->State().theDataSet->dirty = false;
    window_.reset();
    QApplication::processEvents();
  }

  DiagramImageCopier& Copier() { return *window_->findChild<DiagramImageCopier*>(); }

  // The project's only network, shown on the diagram page.
  std::shared_ptr<NetworkClass> ShowNetwork(int nodes) {
    WindowState& state = window_->State();
    state.theDataSet->networks = {test::LargeNetwork(nodes, 3, "Shown")};
    RunCommand([&] { SetNetworkPopupMenu(state); });
    window_->TabPanel1()->setCurrentIndex(kDiagramPage);
    QApplication::processEvents();
    return state.theDataSet->networks.front();
  }

  // True once the window has handled every event that the server sent it so far.
  bool Settle() {
    const uint32_t mark = ++marksSent_;
    observer_->Mark(static_cast<xcb_window_t>(window_->winId()), markProperty_, mark);
    return EventsUntil([&] { return marks_->seen >= mark; });
  }

  // True once the server has done what `client` asked, or has let it go with what it owned.
  bool Done(test::XClient& client) {
    if (client.Connected()) {
      client.Sync();
      return true;
    }
    return EventsUntil([&] { return observer_->ClipboardOwner() != client.Window(); });
  }

  struct Change {
    const char* change;
    std::function<void(test::XClient& other)> before;  // before Copy Image is chosen
    std::function<void(test::XClient& other)> make;  // while the picture is drawn
    Holds holds;
  };

  // Copy Image, and the change while the picture is drawn. False when the drawing was over
  // before the window was told of the change, which then proves nothing.
  bool CopyImageDuring(const Change& c) {
    QClipboard& clipboard = *QGuiApplication::clipboard();
    test::XClient other(display_);
    EXPECT_TRUE(other.Connected());
    clipboard.clear();
    if (c.before) c.before(other);
    EXPECT_TRUE(Done(other) && Settle());
    Choose("EditCopyImage");
    EXPECT_TRUE(Copier().Copying());
    drawingAtChange_.clear();
    c.make(other);
    EXPECT_TRUE(Done(other) && Settle());
    EXPECT_TRUE(EventsUntil([&] { return !Copier().Copying(); }));
    EXPECT_FALSE(drawingAtChange_.empty());  // the window was told
    if (drawingAtChange_.empty() || !drawingAtChange_.front()) {
      other.Quit();
      Done(other);
      return false;
    }

    switch (c.holds) {
      case Holds::ThePicture:
        // Read only from this program: asking another one is what the window must not do.
        EXPECT_TRUE(clipboard.ownsClipboard());
        if (clipboard.ownsClipboard()) {
          EXPECT_EQ(clipboard.image(), picture_);
        }
        break;
      case Holds::TheOtherProgramsCopy:
        EXPECT_EQ(observer_->ClipboardOwner(), other.Window());
        break;
      case Holds::Nothing:
        EXPECT_EQ(observer_->ClipboardOwner(), static_cast<xcb_window_t>(XCB_NONE));
        break;
      case Holds::ThisProgramsText:
        EXPECT_TRUE(clipboard.ownsClipboard());
        EXPECT_EQ(clipboard.text(), "copied here");
        EXPECT_TRUE(clipboard.image().isNull());
        break;
    }
    EXPECT_FALSE(other.WasAsked());  // not even for its formats
    other.Quit();
    EXPECT_TRUE(Done(other));
    return true;
  }

  // A drawing over before the window was told of the change is tried again.
  void ForEachChangeWhileDrawing(std::initializer_list<Change> changes) {
    for (const Change& c : changes) {
      SCOPED_TRACE(c.change);
      for (int tries = 1; !CopyImageDuring(c) && !HasFailure(); ++tries)
        ASSERT_LT(tries, 5) << "the drawing was over first each time";
    }
  }

  void Choose(const std::string& item) { window_->MenuBar().Dispatch(item); }

  // Which the window took first, once let go: the other program's notice or the chosen item.
  struct Order {
    bool chosen = false;
    bool noticeFirst = false;
    QObject scope;  // the watches go with it
  };
  void Watch(Order& order, QMenu& menu) {
    QObject::connect(&menu, &QMenu::triggered, &order.scope, [&order] { order.chosen = true; });
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, &order.scope,
                     [&order] { order.noticeFirst = order.noticeFirst || !order.chosen; });
  }

  // The user's input, while the window's thread is held, as by a long task: the test runs on
  // that thread and handles no event until it returns. Another program copies before the
  // input or after it. `input` is made at a time after `after`.
  void InputWhileHeld(OtherCopy other, test::XClient& copier, const std::function<void(xcb_timestamp_t after)>& input) {
    if (other == OtherCopy::BeforeTheInput) {
      copier.TakeClipboard();
      copier.Sync();
    }
    input(LaterThan(observer_->Now()));
    if (other == OtherCopy::AfterTheInput) {
      LaterThan(observer_->Now());
      copier.TakeClipboard();
      copier.Sync();
    }
    // Qt reads the server's events on a thread of its own and hands them on all at once.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }

  void PressEnter(xcb_timestamp_t at) {
    observer_->PressKey(static_cast<xcb_window_t>(window_->winId()), 0xff0d /* Return */, at);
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
  void ChooseCopyImage(Order& order, OtherCopy other, test::XClient& copier, bool click) {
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
    InputWhileHeld(other, copier, [&](xcb_timestamp_t after) {
      if (!click) return PressEnter(after);
      EXPECT_TRUE(observer_->MoveMouse(static_cast<int16_t>(at.x()), static_cast<int16_t>(at.y()), true));
    });
  }

  // Copy Callsign in the menu of the node at (100, 100) of the diagram.
  void ChooseCopyCallsign(Order& order, OtherCopy other, test::XClient& copier) {
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      for (QAction* a : menu->actions())
        if (a->text() == "Copy Callsign") menu->setActiveAction(a);
      Watch(order, *menu);
      InputWhileHeld(other, copier, [this](xcb_timestamp_t after) { PressEnter(after); });
    });
    CanvasView& canvas = *window_->Canvas("Canvas1");
    QContextMenuEvent event(QContextMenuEvent::Mouse, {100, 100}, canvas.mapToGlobal(QPoint(100, 100)));
    QApplication::sendEvent(&canvas, &event);
  }

  // The server's first time after `time`.
  xcb_timestamp_t LaterThan(xcb_timestamp_t time) {
    xcb_timestamp_t now = observer_->Now();
    while (!ServerTimeAfter(now, time)) now = observer_->Now();
    return now;
  }

  AppState app_;
  std::unique_ptr<Window1> window_;
  std::string display_;
  std::unique_ptr<test::XClient> observer_;  // reads the server's state, and sends the marks
  xcb_atom_t markProperty_ = XCB_ATOM_NONE;
  std::unique_ptr<Marks> marks_;
  uint32_t marksSent_ = 0;
  std::vector<bool> drawingAtChange_;  // whether the picture was being drawn at each change told
  QImage picture_;  // what an undisturbed Copy Image puts on the clipboard
};

// A copy made while the picture is drawn stays on the clipboard, whoever made it. The
// program that hangs is never asked anything, not even for its formats; one gone before
// the window took the notice still counts as a copy, and so does one that takes over this
// program's copy.
TEST_F(CopyImageUnderXTest, ACopyMadeWhileThePictureIsDrawnStaysOnTheClipboard) {
  ShowNetwork(kNodes);
  QClipboard& clipboard = *QGuiApplication::clipboard();
  ForEachChangeWhileDrawing({
      {"another program copies and then never answers", nullptr,
       [](test::XClient& other) { other.TakeClipboard(); }, Holds::TheOtherProgramsCopy},
      {"another program copies and quits at once", nullptr,
       [](test::XClient& other) {
         other.TakeClipboard();
         other.Quit();
       },
       Holds::Nothing},
      {"this program copies", nullptr, [&](test::XClient&) { clipboard.setText("copied here"); },
       Holds::ThisProgramsText},
      {"another program takes this program's copy over, as a clipboard manager does",
       [&](test::XClient&) { clipboard.setText("copied before"); },
       [](test::XClient& other) { other.TakeClipboard(); }, Holds::TheOtherProgramsCopy},
  });
}

// A clipboard emptied while the picture is drawn holds no copy: set to none by its owner or
// by another program, its owner's window gone, the owner itself gone, or emptied here. The
// picture lands.
TEST_F(CopyImageUnderXTest, ThePictureLandsOnAClipboardEmptiedMeanwhile) {
  ShowNetwork(kNodes);
  QClipboard& clipboard = *QGuiApplication::clipboard();
  clipboard.clear();
  Choose("EditCopyImage");
  ASSERT_TRUE(EventsUntil([&] { return !Copier().Copying(); }));
  picture_ = clipboard.image();
  ASSERT_GT(picture_.width(), 1000);

  const auto take = [](test::XClient& other) { other.TakeClipboard(); };
  ForEachChangeWhileDrawing({
      {"its owner sets it to none", take, [](test::XClient& other) { other.SetClipboardOwner(XCB_NONE); },
       Holds::ThePicture},
      {"its owner's window goes", take, [](test::XClient& other) { other.DestroyWindow(); }, Holds::ThePicture},
      {"its owner quits", take, [](test::XClient& other) { other.Quit(); }, Holds::ThePicture},
      {"this program empties it", [&](test::XClient&) { clipboard.setText("copied before"); },
       [&](test::XClient&) { clipboard.clear(); }, Holds::ThePicture},
      {"another program sets this program's copy to none",
       [&](test::XClient&) { clipboard.setText("copied before"); },
       [](test::XClient& other) { other.SetClipboardOwner(XCB_NONE); }, Holds::ThePicture},
  });
}

// The user chooses an item that copies while the window's thread is held, and another
// program copies meanwhile: the later of the two holds the clipboard, as it does when the
// window is not busy. So for Copy Image, by a click or by its key, whether the picture is
// drawn in the command or beside the window, and for Copy Callsign of the diagram's menu.
// Let go, the window takes the other program's notice before the user's input, so only the
// server's times tell which came first.
TEST_F(CopyImageUnderXTest, TheLaterOfTheUsersCopyAndACopyMadeWhileTheWindowIsBusyStays) {
  enum class Way { ClickCopyImage, EnterOnCopyImage, EnterOnCopyCallsign };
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
  };
  const struct {
    const char* copy;
    OtherCopy other;
    bool othersStays;
  } copies[] = {
      {"no other program copies", OtherCopy::None, false},
      {"another program copies before the input", OtherCopy::BeforeTheInput, false},
      {"another program copies after the input", OtherCopy::AfterTheInput, true},
  };
  for (const auto& item : items) {
    std::shared_ptr<NetworkClass> n = ShowNetwork(item.nodes);
    RunCommand([&] {
      const PointD at = DiagramMapping::Of(*n).ToDiagram(100, 100);
      n->nodes[0]->x = at.x;
      n->nodes[0]->y = at.y;
    });
    for (const auto& c : copies) {
      SCOPED_TRACE(std::string(item.item) + ", " + c.copy);
      const auto choose = [&](Order& order, test::XClient& copier) {
        if (item.way == Way::EnterOnCopyCallsign) return ChooseCopyCallsign(order, c.other, copier);
        ChooseCopyImage(order, c.other, copier, item.way == Way::ClickCopyImage);
      };
      const Holds holds = c.othersStays ? Holds::TheOtherProgramsCopy : item.holds;
      for (int tries = 1; !CopyWhileHeld(c.other, holds, choose) && !HasFailure(); ++tries)
        ASSERT_LT(tries, 5) << "the window took the user's input first each time";
    }
  }
}

// While a program that hangs holds the clipboard, a text control's context menu and the
// Edit menu offer Paste without asking it what it holds: the toolkit's own would wait on it
// for seconds each time.
TEST_F(CopyImageUnderXTest, NoMenuAsksTheProgramThatHoldsTheClipboard) {
  test::XClient other(display_);
  ASSERT_TRUE(other.Connected());
  other.TakeClipboard();
  ASSERT_TRUE(Done(other) && Settle());

  auto* callsign = CallSignEditWindow::Open("K1", window_.get());
  Choose("EditChangeAllMessagesWithCallsign");
  WindowChangeAllMessagesOfCallsign* changeAll = WindowChangeAllMessagesOfCallsign::Current();
  ASSERT_NE(changeAll, nullptr);
  WindowCallsFreqsToShow* callsAndFrequencies = WindowCallsFreqsToShow::Open(window_.get());
  QPlainTextEdit* area = callsAndFrequencies->TextArea1();
  const struct {
    const char* control;
    QWidget* receiver;  // where the toolkit sends the control's context menu event
  } controls[] = {
      {"a field that edits a stored callsign", callsign->TextField1()},
      {"a plain text field", changeAll->TextFieldCallSignNew()},
      {"a field of the main window", qobject_cast<QWidget*>(window_->Control("TextField1"))},
      {"a text area", area->viewport()},
  };
  for (const auto& c : controls) {
    SCOPED_TRACE(c.control);
    QMenu* menu = test::OpenContextMenu(*c.receiver);
    ASSERT_NE(menu, nullptr);
    QAction* paste = test::TextMenuItem(*menu, "edit-paste");
    ASSERT_NE(paste, nullptr);
    EXPECT_TRUE(paste->isEnabled());
    menu->close();
  }
  // The Edit menu's items are enabled for the focused control on every change of focus.
  callsAndFrequencies->activateWindow();
  area->setFocus();
  ASSERT_TRUE(EventsUntil([&] { return QApplication::focusWidget() == area; }));
  window_->MenuBar().UpdateEnabling();
  EXPECT_TRUE(window_->MenuBar().Action("EditPaste")->isEnabled());
  EXPECT_FALSE(other.WasAsked());

  callsign->close();
  changeAll->close();
  callsAndFrequencies->close();
  QApplication::processEvents();
}

// Over an emptied clipboard and selection, or from a program that holds them and never
// answers, a paste into the filter window's text areas brings nothing and the program goes
// on: the toolkit's own text area crashes on the contents without a format that it reads
// then. Text that this program copied still comes in each way.
TEST_F(CopyImageUnderXTest, APasteOfNothingLeavesTheTextAreasAsTheyWere) {
  WindowCallsFreqsToShow* dialog = WindowCallsFreqsToShow::Open(window_.get());
  QClipboard& clipboard = *QGuiApplication::clipboard();
  const struct {
    const char* way;
    QClipboard::Mode from;
    std::function<void(QPlainTextEdit&)> paste;
  } ways[] = {
      {"Ctrl+V", QClipboard::Clipboard,
       [](QPlainTextEdit& area) { QTest::keyClick(&area, Qt::Key_V, Qt::ControlModifier); }},
      {"Edit > Paste", QClipboard::Clipboard, [&](QPlainTextEdit&) { Choose("EditPaste"); }},
      {"a middle click", QClipboard::Selection,
       [](QPlainTextEdit& area) { QTest::mouseClick(area.viewport(), Qt::MiddleButton, {}, QPoint(5, 5)); }},
  };
  const auto focus = [&](QPlainTextEdit& area) {
    dialog->activateWindow();
    area.setFocus();
    return EventsUntil([&] { return QApplication::focusWidget() == &area; });
  };
  for (QPlainTextEdit* area : {dialog->TextArea1(), dialog->TextArea2()}) {
    ASSERT_TRUE(focus(*area));
    for (const auto& w : ways) {
      SCOPED_TRACE(area->objectName().toStdString() + ", " + w.way);
      area->setPlainText("K1");
      clipboard.clear(QClipboard::Clipboard);
      clipboard.clear(QClipboard::Selection);
      ASSERT_TRUE(Settle());
      w.paste(*area);
      EXPECT_EQ(area->toPlainText(), "K1");
      clipboard.setText("K2", w.from);
      w.paste(*area);
      EXPECT_TRUE(area->toPlainText().contains("K2"));
    }
  }

  // The toolkit asks the program that never answers once for each paste, and gives up after
  // seconds; one paste from the clipboard and one from the selection.
  test::XClient other(display_);
  ASSERT_TRUE(other.Connected());
  other.TakeClipboard();
  other.TakeSelection();
  ASSERT_TRUE(Done(other) && Settle());
  QPlainTextEdit* area = dialog->TextArea1();
  ASSERT_TRUE(focus(*area));
  for (const auto& w : {ways[0], ways[2]}) {
    SCOPED_TRACE(std::string("from a program that never answers, ") + w.way);
    area->setPlainText("K1");
    w.paste(*area);
    EXPECT_EQ(area->toPlainText(), "K1");
  }
  EXPECT_TRUE(other.WasAsked());
  dialog->close();
  QApplication::processEvents();
}

// The Edit callsign window's field under X, where the clipboard is the X server's and the
// keys are X's: Copy and Cut take what a "…" stands for, and OK stores what the user did.
TEST_F(CopyImageUnderXTest, TheCallsignFieldStoresWhatTheUserDidInIt) {
  auto& messages = window_->State().theDataSet->messages;
  for (const test::StoredFieldEdit& e : test::StoredFieldEdits()) {
    SCOPED_TRACE(e.edit);
    auto m = std::make_shared<MessageClass>();
    m->toCallsign = "XYZ";
    m->fromCallsign = e.stored;
    messages.push_back(m);
    QPointer<CallSignEditWindow> w = CallSignEditWindow::Open(e.stored, window_.get());
    w->activateWindow();
    ASSERT_TRUE(EventsUntil([&] { return QApplication::focusWidget() == w->TextField1(); }));
    e.keys(*w->TextField1());
    QTest::keyClick(w->TextField1(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(test::SameBytes(m->fromCallsign, e.edited));
  }
}

}  // namespace
