// Text dragged from another program, by X's drag protocol, onto a text area of "Callsigns
// And Frequencies To Display" and onto the Prune field, on Qt's X platform. The other
// program (XDragSource) runs in a process of its own and learns each answer while its drag
// hovers; a Qt program among them removes its text when the last such answer was a
// move. The areas and fields answered a move wherever the drag went and cut or refused
// the text only at the drop: the other program lost all of it. Now a drop that is cut is
// answered as a copy while it hovers, a refused one is refused there, and only one taken
// whole is answered as the move that the other program asked for.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <memory>
#include <string>

#include "core/shell/ScriptedDialogs.h"
#include "gui/dialogs/DialogControls.h"
#include "gui/dialogs/WindowPruneNetworks.h"
#include "gui/platform/Command.h"
#include "gui/platform/EditedText.h"
#include "gui/platform/TextRuns.h"
#include "gui/platform/XDragSource.h"
#include "gui/platform/XServerForTests.h"
#include "gui/shell/MenuBar.h"
#include "gui/window/QtOnTestX.h"
#include "gui/window/Window1.h"
#include "gui/window/WindowCallsFreqsToShow.h"

using namespace skein;
using test::Runs;
using Action = test::XDragSource::Action;

namespace {

class DragsFromAnotherProgramUnderXTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    display_ = test::StartQtOnTestX(why);
    if (display_.empty()) GTEST_SKIP() << why;
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    pointer_ = std::make_unique<test::XClient>(display_);
    ASSERT_TRUE(pointer_->Connected());
    app_.dialogs = dialogs_;
    window_ = std::make_unique<Window1>(app_);
    window_->Event_Open();
    window_->show();
    SetFailureReporter([this](const std::string& message) { dialogs_->ShowMessage(message); });
  }

  void TearDown() override {
    SetFailureReporter(nullptr);
    if (!window_) return;
    EXPECT_EQ(dialogs_->Verify(), "");
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w != window_.get() && w->isWindow() && w->isVisible()) w->close();
    }
    window_->State().theDataSet->dirty = false;
    window_.reset();
    QApplication::processEvents();
  }

  struct Outcome {
    test::XDragSource::Answer hovered;  // the last answer while the drag hovered
    test::XDragSource::Answer finished;  // the drop's final word; none without a drop
    bool removes = false;                // the other program removes its text
  };

  // Another program drags `text` to the point `at` of `target` and lets go there: it drops
  // where it was answered as taken, and ends the drag otherwise. Returns once the drop is
  // done and the word expected of it (`told`) was shown.
  Outcome Drag(QWidget& target, QPoint at, const std::string& text, bool moveOnly, bool told) {
    test::XDragSource other(display_, text, moveOnly);
    EXPECT_TRUE(other.Serving());
    const QPoint there = target.mapToGlobal(at);
    // The pointer goes with the drag, and is over the target when the drag ends.
    pointer_->MoveMouse(static_cast<int16_t>(there.x()), static_cast<int16_t>(there.y()), false);
    pointer_->Sync();
    other.Enter(static_cast<xcb_window_t>(target.window()->winId()));
    other.MoveTo(static_cast<int16_t>(there.x()), static_cast<int16_t>(there.y()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return other.Answers() == 1; }, 10'000));
    const size_t shown = dialogs_->messagesShown.size();
    if (other.LastAnswer().accepted) {
      other.Drop();
      EXPECT_TRUE(QTest::qWaitFor([&] { return other.Finished(); }, 10'000));
    } else {
      other.Leave();
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialogs_->messagesShown.size() == shown + (told ? 1 : 0); }, 10'000));
    return {other.LastAnswer(), other.FinalWord(), other.WouldRemove()};
  }

  AppState app_;
  std::shared_ptr<ScriptedDialogs> dialogs_ = std::make_shared<ScriptedDialogs>();
  std::string display_;
  std::unique_ptr<test::XClient> pointer_;
  std::unique_ptr<Window1> window_;
};

// The reported drags onto a text area: refused or cut, the other program keeps its text and
// the area holds what the message says; from a program that lets its text only be moved, a
// cut drop is refused; one that fits whole is moved, as asked.
TEST_F(DragsFromAnotherProgramUnderXTest, AnAreaTakesAMoveOnlyWholeAndTheOtherProgramKeepsItsTextOtherwise) {
  const QString runTooLong = "it would make a run of more than 1000 characters without a blank, longer than any entry.";
  const std::string cutRun = "W1 W2 " + std::string(600, 'i');
  const struct {
    const char* name;
    QString area;
    int at;
    std::string dragged;
    bool moveOnly;
    Action hovered;
    Action finished;  // None: no drop
    bool removes;
    QString after;
    QString message;
  } cases[] = {
      {"a run too long", QString(501, 'l'), 501, std::string(501, 'i'), false, Action::None, Action::None, false,
       QString(501, 'l'), "Nothing was pasted: " + runTooLong + " The dragged text stayed where it was."},
      {"cut after a blank", QString(900, 'l'), 0, cutRun, false, Action::Copy, Action::Copy, false,
       "W1 W2 " + QString(900, 'l'),
       "Only the first 6 of the 606 pasted characters were pasted: " + runTooLong +
           " They were copied, not moved: all of the dragged text stayed where it was."},
      {"cut, from a program that only moves", QString(900, 'l'), 0, cutRun, true, Action::None, Action::None, false,
       QString(900, 'l'),
       "Nothing was pasted: the dragged text can only be moved, and only the first 6 of its 606 characters would "
       "fit: " + runTooLong + " It stayed where it was."},
      {"whole", "K1 ", 3, cutRun, false, Action::Move, Action::Move, true, "K1 " + QString::fromStdString(cutRun), ""},
  };
  WindowCallsFreqsToShow* dialog = WindowCallsFreqsToShow::Open(window_.get());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
  QPlainTextEdit& area = *dialog->TextArea1();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    area.setPlainText(c.area);
    QTextCursor there(area.document());
    there.setPosition(c.at);
    if (!c.message.isEmpty()) dialogs_->ExpectMessage(c.message.toStdString());
    const Outcome outcome =
        Drag(*area.viewport(), area.cursorRect(there).center(), c.dragged, c.moveOnly, !c.message.isEmpty());
    EXPECT_EQ(outcome.hovered.accepted, c.hovered != Action::None);
    EXPECT_EQ(outcome.hovered.action, c.hovered);
    EXPECT_EQ(outcome.finished.action, c.finished);
    EXPECT_EQ(outcome.removes, c.removes);
    EXPECT_EQ(Runs(area.toPlainText()), Runs(c.after));
    EXPECT_EQ(dialogs_->Verify(), "");
  }
}

// A text past the fields' bound, from a program that offers it to be moved or copied, or
// only moved: refused while the drag hovers, so the other program keeps it; the word comes
// when the drag ends over the field.
TEST_F(DragsFromAnotherProgramUnderXTest, AFieldRefusesATextPastItsBoundAndTheOtherProgramKeepsIt) {
  const std::string tooLong(kFieldTextBytes + 1, 'T');
  window_->MenuBar().Dispatch("EditPruneSmallNetworks");
  QLineEdit& field = *WindowPruneNetworks::Current()->TextField1();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(field.window()));
  field.window()->activateWindow();
  field.setFocus();
  QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(&field, "KEEP12");
  const std::string message = std::string(kCommandFailedPrefix) +
                              "the text is too long for a one-line field: with it the field would hold " +
                              std::to_string(6 + tooLong.size()) + " bytes, and it takes at most " +
                              std::to_string(kFieldTextBytes) + ". Nothing was put in.";
  for (const bool moveOnly : {false, true}) {
    SCOPED_TRACE(moveOnly ? "only moved" : "moved or copied");
    dialogs_->ExpectMessage(message);
    const QPoint at = field.inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    const Outcome outcome = Drag(field, at, tooLong, moveOnly, true);
    EXPECT_FALSE(outcome.hovered.accepted);
    EXPECT_FALSE(outcome.removes);
    EXPECT_EQ(FieldText(field), "KEEP12");
    EXPECT_EQ(dialogs_->Verify(), "");
  }
}

}  // namespace
