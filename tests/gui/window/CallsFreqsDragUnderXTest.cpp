// Text dragged with the mouse within a text area of "Callsigns And Frequencies To Display"
// and from one area to the other, on Qt's X platform, whose drag runs as the user's does
// (offscreen no drag runs): the server's test extension presses, moves and lets go of the
// mouse. A drop that the area's bounds refuse or cut took the dragged text from where it
// was, all of it; now that text stays there, and a drop that fits moves it as before.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDrag>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>

#include "core/shell/ScriptedDialogs.h"
#include "gui/platform/TextRuns.h"
#include "gui/platform/XServerForTests.h"
#include "gui/window/QtOnTestX.h"
#include "gui/window/Window1.h"
#include "gui/window/WindowCallsFreqsToShow.h"

using namespace skein;
using test::Runs;

namespace {

class CallsFreqsDragUnderXTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    const std::string display = test::StartQtOnTestX(why);
    if (display.empty()) GTEST_SKIP() << why;
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    mouse_ = std::make_unique<test::XClient>(display);
    ASSERT_TRUE(mouse_->Connected());
    app_.dialogs = dialogs_;
    window_ = std::make_unique<Window1>(app_);
    window_->Event_Open();
    window_->show();
    dialog_ = WindowCallsFreqsToShow::Open(window_.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog_));
  }

  void TearDown() override {
    if (!window_) return;
    EXPECT_EQ(dialogs_->Verify(), "");
    dialog_->close();
    window_->State().theDataSet->dirty = false;
    window_.reset();
    QApplication::processEvents();
  }

  // The mouse presses on the selected text of `from`, moves it, and lets go over the text
  // position `at` of `to`: once the toolkit's drag has begun, as the user waits for it.
  // Returns when the drag is over and what it told the user was shown.
  void DragSelection(QPlainTextEdit& from, QPlainTextEdit& to, int at, bool told) {
    QTextCursor pressed = from.textCursor();
    pressed.setPosition(from.textCursor().selectionStart() + 2);
    const QPoint press = from.viewport()->mapToGlobal(from.cursorRect(pressed).center() + QPoint(3, 0));
    QTextCursor there(to.document());
    there.setPosition(at);
    const QPoint drop = to.viewport()->mapToGlobal(to.cursorRect(there).center());
    bool released = false;
    QTimer whenDragging;
    QObject::connect(&whenDragging, &QTimer::timeout, [&] {
      if (released || !from.viewport()->findChild<QDrag*>()) return;
      Mouse(drop);
      Mouse(drop + QPoint(1, 0));
      Mouse(drop);
      released = mouse_->Button(1, false);
    });
    whenDragging.start(1);
    const size_t shown = dialogs_->messagesShown.size();
    Mouse(press);
    mouse_->Button(1, true);
    Mouse(press + QPoint(15, 0));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          return released && !from.viewport()->findChild<QDrag*>() &&
                 dialogs_->messagesShown.size() == shown + (told ? 1 : 0);
        },
        60'000));
    if (!released) mouse_->Button(1, false);
  }

  void Mouse(QPoint at) { mouse_->MoveMouse(static_cast<int16_t>(at.x()), static_cast<int16_t>(at.y()), false); }

  AppState app_;
  std::shared_ptr<ScriptedDialogs> dialogs_ = std::make_shared<ScriptedDialogs>();
  std::unique_ptr<test::XClient> mouse_;
  std::unique_ptr<Window1> window_;
  WindowCallsFreqsToShow* dialog_ = nullptr;
};

TEST_F(CallsFreqsDragUnderXTest, ADragMovesWholeOrLeavesItsTextWhereItWasWithinAnAreaAndBetweenTheTwo) {
  const QString b10(10, 'B');
  const QString c995(995, 'C');
  const QString c990(990, 'C');
  const QString runTooLong = "it would make a run of more than 1000 characters without a blank, longer than any entry.";
  const QString refused = "Nothing was pasted: " + runTooLong + " The dragged text stayed where it was.";
  const QString cut = "Only the first 3 of the 13 pasted characters were pasted: " + runTooLong +
                      " They were copied, not moved: all of the dragged text stayed where it was.";
  const struct {
    const char* name;
    bool between;  // from the callsigns' area to the frequencies', else within the callsigns'
    QString from;
    int selectFrom, selectTo;
    QString to;  // the frequencies' area, when the drag goes there
    int at;
    QString fromAfter, toAfter;
    QString message;
  } cases[] = {
      {"within: B before the C run", false, b10 + " " + c995, 0, 10, "", 11, b10 + " " + c995, "", refused},
      {"within: K1 and B before the C run", false, "K1 " + b10 + " " + c995, 0, 13, "", 14,
       "K1 " + b10 + " K1 " + c995, "", cut},
      {"within: K1 after B", false, "K1 " + b10 + " " + c995, 0, 3, "", 14, b10 + " K1 " + c995, "", ""},
      // Moved, the run is as long as it was: the dragged text is no longer in it.
      {"within: B one character on into the run", false, b10 + c990, 0, 10, "", 11, "C" + b10 + c990.left(989), "",
       ""},
      {"within: B one character back into the run", false, c990 + b10, 990, 1000, "", 989, c990.left(989) + b10 + "C",
       "", ""},
      {"between: B before the C run", true, "K1 " + b10, 3, 13, c995, 0, "K1 " + b10, c995, refused},
      {"between: K1 and B before the C run", true, "K1 " + b10, 0, 13, c995, 0, "K1 " + b10, "K1 " + c995, cut},
      {"between: B after K2", true, "K1 " + b10, 3, 13, "K2 ", 3, "K1 ", "K2 " + b10, ""},
  };
  QPlainTextEdit& from = *dialog_->TextArea1();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QPlainTextEdit& to = c.between ? *dialog_->TextArea2() : from;
    from.setPlainText(c.from);
    if (c.between) to.setPlainText(c.to);
    QTextCursor selection(from.document());
    selection.setPosition(c.selectFrom);
    selection.setPosition(c.selectTo, QTextCursor::KeepAnchor);
    from.setTextCursor(selection);
    if (!c.message.isEmpty()) dialogs_->ExpectMessage(c.message.toStdString());
    DragSelection(from, to, c.at, !c.message.isEmpty());
    EXPECT_EQ(dialogs_->Verify(), "");
    EXPECT_EQ(Runs(from.toPlainText()), Runs(c.fromAfter));
    if (c.between) {
      EXPECT_EQ(Runs(to.toPlainText()), Runs(c.toAfter));
    }
  }
}

}  // namespace
