// Edit > "Copy Image" of a large network in the real window on Qt's X platform, while
// another X client (or this program) takes or empties the clipboard as the picture is
// drawn. The window goes by the X server's notice of the change and never asks the new
// owner anything: a program that took the clipboard and hangs keeps its copy and the window
// is never held by it, and so does one that copied and quit at once.
// The text controls' menus and the Edit menu do not ask that program either, and a paste
// into a text area over an emptied clipboard, or from that program, brings nothing. A field
// over a stored callsign stores what the user did in it through X's keys and clipboard.
// The tests wait on marks sent through the server, never on time: once the window has a
// mark, it has handled every notice that the server sent it before.

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <functional>
#include <memory>
#include <string>

#include "gui/dialogs/WindowChangeAllMessagesOfCallsign.h"
#include "gui/platform/SameBytes.h"
#include "gui/platform/StoredFieldEdits.h"
#include "gui/platform/TextMenus.h"
#include "gui/platform/XServerForTests.h"
#include "gui/window/CallSignEditWindow.h"
#include "gui/window/CopyImageUnderX.h"
#include "gui/window/WindowCallsFreqsToShow.h"

using namespace skein;
using skein::test::CopyImageUnderXTest;
using skein::test::EventsUntil;
using skein::test::Holds;
using skein::test::kNodes;

namespace {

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
