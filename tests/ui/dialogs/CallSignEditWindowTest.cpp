// The callsign edit window: its controls and title, the keys that press its buttons, and
// OK refused on an empty text. What OK and Delete do to the messages is tested on the core.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "ui/diagram/DiagramWindowFixture.h"
#include "ui/dialogs/CallSignEditWindow.h"

using namespace skein;

namespace {

// The four messages are pairs of to and from: messages[0] goes from ABC to XYZ and messages[1]
// from DEF to ABC. The dirty flag is cleared after building them, so each test sees only what the
// window does.
class CallSignEditWindowTest : public test::DiagramWindowFixture {
 protected:
  void SetUp() override {
    DiagramWindowFixture::SetUp();
    MakeProject({{"XYZ", "ABC"}, {"ABC", "DEF"}, {"ABC", "ABC"}, {"XYZ", "DEF"}});
    Project().dirty = false;
  }
};

TEST_F(CallSignEditWindowTest, ControlsTitleAndLayout) {
  // QPointer becomes null once the window is deleted, so the later isNull checks show that closing
  // the window also deletes it.
  QPointer<CallSignEditWindow> w = CallSignEditWindow::Open("ABC", &Window());
  EXPECT_EQ(w->windowTitle(), "Edit callsign: ABC");
  EXPECT_EQ(w->OldCall(), "ABC");
  EXPECT_EQ(w->TextField1()->text(), "ABC");
  EXPECT_EQ(w->size(), QSize(438, 114));
  EXPECT_TRUE(w->isVisible());
  EXPECT_FALSE(w->isModal());
  const auto* label = w->findChild<QLabel*>("Label1");
  EXPECT_EQ(label->text(), "Change callsign to:");
  // The label is plain text, so markup in it is shown as written.
  EXPECT_EQ(label->textFormat(), Qt::PlainText);
  const std::pair<QPushButton*, QRect> buttons[] = {{w->PushButtonCancel(), {43, 74, 80, 20}},
                                                    {w->PushButtonDelete(), {180, 74, 80, 20}},
                                                    {w->PushButtonOK(), {310, 74, 80, 20}}};
  for (const auto& [button, bounds] : buttons) EXPECT_EQ(button->geometry(), bounds) << button->text().toStdString();
  EXPECT_EQ(w->TextField1()->geometry(), QRect(157, 19, 169, 22));
  EXPECT_TRUE(w->PushButtonOK()->isDefault());

  // Escape presses Cancel: nothing changes.
  QTest::keyClick(w->TextField1(), Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_TRUE(w.isNull());
  EXPECT_FALSE(Project().dirty);
}

TEST_F(CallSignEditWindowTest, TitleShowsTheCallsignAsWritten) {
  QPointer<CallSignEditWindow> w = CallSignEditWindow::Open("<b>A[*]&B", &Window());
  // Qt treats "[*]" in a window title as the place of the modified mark, so it is doubled in the
  // title for the callsign to be shown as written; "<b>" and "&" stay as they are.
  EXPECT_EQ(w->windowTitle(), "Edit callsign: <b>A[*][*]&B");
  w->close();
}

// A window opened for an empty callsign closes itself once events run, and nothing is changed.
TEST_F(CallSignEditWindowTest, AnEmptyCallsignClosesAtOnce) {
  QPointer<CallSignEditWindow> w = CallSignEditWindow::Open("", &Window());
  QApplication::processEvents();
  EXPECT_TRUE(w.isNull());
  EXPECT_FALSE(Project().dirty);
}

TEST_F(CallSignEditWindowTest, OkWithAnEmptyTextStaysOpenThenReturnRenames) {
  QPointer<CallSignEditWindow> w = CallSignEditWindow::Open("ABC", &Window());
  w->TextField1()->clear();
  // OK with an empty field is refused: the window stays open and no message is renamed.
  QTest::mouseClick(w->PushButtonOK(), Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_FALSE(w.isNull());
  EXPECT_FALSE(Project().dirty);
  EXPECT_EQ(Project().messages[0]->fromCallsign, "ABC");

  QTest::keyClicks(w->TextField1(), "QRS");
  // Return presses the default OK button; the rename reaches both the from field of message 0 and
  // the to field of message 1.
  QTest::keyClick(w->TextField1(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_TRUE(w.isNull());
  EXPECT_TRUE(Project().dirty);
  EXPECT_EQ(Project().messages[0]->fromCallsign, "QRS");
  EXPECT_EQ(Project().messages[1]->toCallsign, "QRS");
}

TEST_F(CallSignEditWindowTest, DeleteRemovesTheMessagesAndTwoWindowsKeepTheirOwnCallsign) {
  QPointer<CallSignEditWindow> abc = CallSignEditWindow::Open("ABC", &Window());
  QPointer<CallSignEditWindow> def = CallSignEditWindow::Open("DEF", &Window());
  // Deleting ABC removes the three messages that name it as sender or receiver, leaving only XYZ
  // to DEF. The DEF window still holds its own callsign and then deletes that last message.
  QTest::mouseClick(abc->PushButtonDelete(), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(abc.isNull());
  ASSERT_EQ(Project().messages.size(), 1u);
  EXPECT_EQ(def->OldCall(), "DEF");
  QTest::mouseClick(def->PushButtonDelete(), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(Project().messages.empty());
}

}  // namespace
