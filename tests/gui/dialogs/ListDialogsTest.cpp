// The list dialogs on their own, offscreen: their controls, their default and cancel
// keys, and the time-stamp windows' File > Close.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "core/shell/AppState.h"
#include "core/shell/ScriptedDialogs.h"
#include "core/state/WindowState.h"
#include "gui/dialogs/WindowChangeAllMessagesOfCallsign.h"
#include "gui/dialogs/WindowChangeManyCallsigns.h"
#include "gui/dialogs/WindowTimestamps.h"
#include "gui/platform/QtTestApp.h"
#include "gui/shell/MenuBar.h"

using namespace skein;

namespace {

// Each test starts from a fresh data set of three messages addressed to A, B and C, with one list
// row per message whose third column holds the callsign and whose tag is that message, so rows 0,
// 1 and 2 stand for A, B and C.
class ListDialogsTest : public ::testing::Test {
 protected:
  // The state takes the app in its initializer, so app must stay declared before state below;
  // QtTestApp runs first in the body so a Qt application exists before any widget is made.
  ListDialogsTest() : state(app) {
    QtTestApp();
    app.dialogs = dialogs;
    state.theDataSet = MakeNewDataSet();
    for (const char* to : {"A", "B", "C"}) {
      auto m = std::make_shared<MessageClass>();
      m->toCallsign = to;
      state.theDataSet->messages.push_back(m);
      state.ListboxInput.AddRow({"", "", to, ""}, m);
    }
  }
  // Checked in the destructor so the scripted dialogs are verified after every test body, also one
  // that stopped early on an ASSERT.
  ~ListDialogsTest() override { EXPECT_EQ(dialogs->Verify(), ""); }

  // sendEvent delivers the key at once; processEvents then runs what its handler queued, but
  // deferred deletes still need the explicit sendPostedEvents the tests call.
  static void Press(QWidget* target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::processEvents();
  }

  // Rows keep the order given and each is paired with the record tagged on it; the parentless
  // dialog is handed back as a QPointer so a test can see it delete itself.
  QPointer<WindowChangeManyCallsigns> RenameDialog(std::initializer_list<int64_t> rows) {
    RenameRequest request;
    for (int64_t r : rows) {
      request.rows.push_back(r);
      request.records.push_back(state.ListboxInput.RowTagAt(r));
    }
    auto* dialog = new WindowChangeManyCallsigns(state, nullptr);
    dialog->InitMessageTosRows(request);
    return dialog;
  }

  // Each callsign is followed by a space, so the untouched set reads "A B C ".
  std::string Tos() const {
    std::string t;
    for (const auto& m : state.theDataSet->messages) t += m->toCallsign + " ";
    return t;
  }

  AppState app;
  std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
  WindowState state;
};

TEST_F(ListDialogsTest, BulkRenameDialogHasItsControlsAndReturnPressesOk) {
  QPointer<WindowChangeManyCallsigns> dialog = RenameDialog({2, 0});
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_FALSE(dialog->isModal());
  EXPECT_EQ(dialog->windowTitle(), "Change Callsigns");
  EXPECT_EQ(dialog->size(), QSize(344, 113));
  EXPECT_EQ(dialog->renameType(), 3);
  EXPECT_EQ(dialog->rowsArray(), (std::vector<int64_t>{2, 0}));
  EXPECT_EQ(dialog->findChild<QLabel*>("Label1")->text(), "New Callsign:");
  EXPECT_EQ(dialog->TextField1()->geometry(), QRect(124, 19, 200, 22));
  EXPECT_EQ(dialog->TextField1()->text(), "");
  EXPECT_EQ(dialog->PushButtonOK()->geometry(), QRect(215, 73, 80, 20));
  EXPECT_EQ(dialog->PushButtonCancel()->geometry(), QRect(39, 73, 80, 20));
  EXPECT_TRUE(dialog->PushButtonOK()->isDefault());

  // Return in the text field goes to the default OK button, which closes the dialog and schedules
  // its deletion; flushing DeferredDelete is what makes the QPointer null.
  dialog->TextField1()->setText("new");
  Press(dialog->TextField1(), Qt::Key_Return);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(dialog.isNull());
  // Rows 2 and 0 are C and A, so both become "new" and B stays.
  EXPECT_EQ(Tos(), "new B new ");
  EXPECT_EQ(state.ListboxInput.Cell(2, 2), "new");
  EXPECT_TRUE(state.theDataSet->dirty);
}

// All three dialogs work on row 1 (B): one left by Escape, one by Cancel and one by OK with the
// field still empty; none may change a callsign or mark the data set dirty.
TEST_F(ListDialogsTest, EscapeCancelAndAnEmptyTextChangeNothing) {
  QPointer<WindowChangeManyCallsigns> escaped = RenameDialog({1});
  escaped->TextField1()->setText("X");
  Press(escaped->TextField1(), Qt::Key_Escape);
  QPointer<WindowChangeManyCallsigns> cancelled = RenameDialog({1});
  cancelled->TextField1()->setText("X");
  cancelled->PushButtonCancel()->click();
  QPointer<WindowChangeManyCallsigns> empty = RenameDialog({1});
  empty->PushButtonOK()->click();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(escaped.isNull());
  EXPECT_TRUE(cancelled.isNull());
  EXPECT_TRUE(empty.isNull());
  EXPECT_EQ(Tos(), "A B C ");
  EXPECT_FALSE(state.theDataSet->dirty);
}

TEST_F(ListDialogsTest, ChangeAllWindowKeepsReturnAndEscapeOffItsButton) {
  WindowChangeAllMessagesOfCallsign* window = WindowChangeAllMessagesOfCallsign::ShowFor(state, nullptr);
  EXPECT_EQ(window->centralWidget()->size(), QSize(452, 136));
  EXPECT_EQ(window->TextFieldCallsignOld()->geometry(), QRect(260, 19, 147, 22));
  EXPECT_EQ(window->TextFieldCallSignNew()->geometry(), QRect(260, 51, 147, 22));
  EXPECT_EQ(window->PushButton1()->text(), "Change");
  EXPECT_FALSE(window->PushButton1()->isDefault());
  window->TextFieldCallsignOld()->setText("A");
  window->TextFieldCallSignNew()->setText("Z");
  // PushButton1 is not the default, so Return in a field must leave the callsigns as they were.
  Press(window->TextFieldCallsignOld(), Qt::Key_Return);
  EXPECT_EQ(Tos(), "A B C ");
  // The message is expected before the click because the click is what shows it.
  dialogs->ExpectMessage("Changed 1 instance(s) of A to Z");
  window->PushButton1()->click();
  EXPECT_EQ(Tos(), "Z B C ");
  window->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Once closed and deleted, the window no longer answers as the current one.
  EXPECT_EQ(WindowChangeAllMessagesOfCallsign::Current(), nullptr);
}

TEST_F(ListDialogsTest, TimestampWindowsListAndCloseOnFileClose) {
  LoneToClass loneTo;
  loneTo.toCallsign = "TO[*]";
  loneTo.frequency = 0;
  loneTo.mode = "AM";
  QPointer<WindowLoneTos> first = new WindowLoneTos;
  EXPECT_EQ(first->windowTitle(), "Untitled");
  first->init(loneTo);
  // Qt shows a doubled changed-document mark once, as the callsign has it.
  EXPECT_EQ(first->windowTitle(), "TO[*][*]  - 0 entries");
  EXPECT_EQ(first->List().RowCount(), 0);
  QPointer<WindowLoneTos> second = new WindowLoneTos;
  second->init(loneTo);

  // The action is looked up by name, and Dispatch runs it as the menu would; only the window it
  // belongs to closes.
  QAction* close = first->MenuBar().Action("FileClose");
  ASSERT_NE(close, nullptr);
  EXPECT_TRUE(close->isEnabled());
  EXPECT_EQ(close->shortcut(), QKeySequence("Ctrl+W"));
  first->MenuBar().Dispatch("FileClose");
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull());
  ASSERT_FALSE(second.isNull());
  EXPECT_TRUE(second->isVisible());
  second->close();
}

}  // namespace
