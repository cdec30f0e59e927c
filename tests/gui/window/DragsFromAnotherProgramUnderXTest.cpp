// Text dragged from another program, by X's drag protocol, onto a text area of "Callsigns
// And Frequencies To Display" and onto the Prune field, on Qt's X platform. The other
// program (XDragSource) runs in a process of its own and learns each answer while its drag
// hovers; a Qt program among them removes its text when the last such answer was a
// move. The areas and fields answered a move wherever the drag went and cut or refused
// the text only at the drop: the other program lost all of it. Now a drop that is cut is
// answered as a copy while it hovers, a refused one is refused there, and only one taken
// whole is answered as the move that the other program asked for.

#include <gtest/gtest.h>

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextCursor>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/shell/ScriptedDialogs.h"
#include "gui/dialogs/DialogControls.h"
#include "gui/dialogs/WindowPruneNetworks.h"
#include "gui/platform/Command.h"
#include "gui/platform/EditedText.h"
#include "gui/platform/ListBoxView.h"
#include "gui/platform/MovesSeen.h"
#include "gui/platform/TextRuns.h"
#include "gui/platform/XDragSource.h"
#include "gui/platform/XServerForTests.h"
#include "gui/shell/MenuBar.h"
#include "gui/shell/QtDialogs.h"
#include "gui/window/FileDialogShown.h"
#include "gui/window/QtOnTestX.h"
#include "gui/window/TablesProject.h"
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
  // done and the word expected of it (`told`) was shown. Once answered, the program offers
  // `later` instead, if given, and the drag moves there again before it ends.
  Outcome Drag(QWidget& target, QPoint at, const std::string& text, bool moveOnly, bool told,
               const std::optional<std::string>& later = std::nullopt) {
    test::XDragSource other(display_, text, moveOnly);
    EXPECT_TRUE(other.Serving());
    HoverOver(other, target, at);
    if (later) {
      other.Offer(*later);
      HoverOver(other, target, at);
    }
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

  // `other`'s drag enters `target`'s window, if it has not, and moves to the point `at` of
  // `target`; returns once it was answered there.
  void HoverOver(test::XDragSource& other, QWidget& target, QPoint at) {
    const QPoint there = target.mapToGlobal(at);
    // The pointer goes with the drag, and is over the target when the drag ends.
    pointer_->MoveMouse(static_cast<int16_t>(there.x()), static_cast<int16_t>(there.y()), false);
    pointer_->Sync();
    const size_t answers = other.Answers();
    if (answers == 0) other.Enter(static_cast<xcb_window_t>(target.window()->winId()));
    other.MoveTo(static_cast<int16_t>(there.x()), static_cast<int16_t>(there.y()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return other.Answers() == answers + 1; }, 10'000));
  }

  // The Prune field, focused in its window and holding `text`.
  QLineEdit& PruneField(const QString& text) {
    window_->MenuBar().Dispatch("EditPruneSmallNetworks");
    QLineEdit& field = *WindowPruneNetworks::Current()->TextField1();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(field.window()));
    Type(field, text);
    return field;
  }

  // The editor of the first network's name on the Lists page, opened with F2, holding `text`.
  QLineEdit* NetworkNameEditor(const QString& text) {
    if (window_->State().theDataSet->networks.empty()) {
      test::FillTablesProject(*window_->State().theDataSet);
      window_->MenuBar().Dispatch("EditUpdateNetworks");
      RunCommand([&] { window_->State().tabPanelValue = 1; });
      QApplication::processEvents();
    }
    ListBoxView& networks = *window_->ListView("ListboxNetworks");
    window_->activateWindow();
    networks.setFocus();
    networks.setCurrentIndex(networks.model()->index(0, 0));
    QTest::keyClick(&networks, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(networks.indexWidget(networks.currentIndex()));
    if (editor) Type(*editor, text);
    return editor;
  }

  static void Type(QLineEdit& field, const QString& text) {
    field.window()->activateWindow();
    field.setFocus();
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&field, Qt::Key_Delete);
    QTest::keyClicks(&field, text);
    QTest::keyClick(&field, Qt::Key_End);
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

// The other program offers another text once the area has answered its drag, moves on and
// drops: the area takes the text that it read and answered for, whole, as the move that it
// answered. It took what fitted of the new text, or nothing, and still told the other
// program that its text was moved.
TEST_F(DragsFromAnotherProgramUnderXTest, AnAreaTakesTheTextItAnsweredForThoughTheOtherProgramChangesIt) {
  const struct {
    const char* name;
    std::string answered;
    std::string offeredLater;
  } cases[] = {
      {"then a text that would be cut after a blank", "QRS", "W1 W2 " + std::string(1001, 'i')},
      {"then a run too long", "QRS", std::string(1001, 'i')},
      {"then a longer run too long", "K9", std::string(1500, 'C')},
  };
  WindowCallsFreqsToShow* dialog = WindowCallsFreqsToShow::Open(window_.get());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
  QPlainTextEdit& area = *dialog->TextArea1();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    area.setPlainText("K1 ");
    QTextCursor there(area.document());
    there.setPosition(3);
    const Outcome outcome =
        Drag(*area.viewport(), area.cursorRect(there).center(), c.answered, false, false, c.offeredLater);
    EXPECT_EQ(outcome.hovered.action, Action::Move);
    EXPECT_TRUE(outcome.finished.accepted);
    EXPECT_EQ(outcome.finished.action, Action::Move);
    EXPECT_EQ(Runs(area.toPlainText()), Runs("K1 " + QString::fromStdString(c.answered)));
  }
}

// A drag that the control refused ends with no leave (its program quits), and the next
// drag's first position comes to the control with no entry. The next drag's text is read for
// it: it is taken, whole, and never the text of the drag before, which the field had taken
// or refused by its size.
TEST_F(DragsFromAnotherProgramUnderXTest, ADragAfterOneThatEndedWithNoLeaveBringsItsOwnText) {
  const struct {
    const char* control;
    std::function<QWidget*()> open;  // with "AB"; the widget that the drag goes to
    std::string refused;
    std::function<void(QWidget&)> empty;
    std::function<QString(QWidget&)> text;
  } controls[] = {
      {"a text area",
       [&]() -> QWidget* {
         QPlainTextEdit& area = *WindowCallsFreqsToShow::Open(window_.get())->TextArea1();
         area.setPlainText("AB");
         area.moveCursor(QTextCursor::End);
         return area.viewport();
       },
       std::string(1001, 'Q'), [](QWidget& w) { qobject_cast<QPlainTextEdit*>(w.parentWidget())->clear(); },
       [](QWidget& w) { return qobject_cast<QPlainTextEdit*>(w.parentWidget())->toPlainText(); }},
      {"the Prune field", [&]() -> QWidget* { return &PruneField("AB"); }, std::string(kFieldTextBytes - 1, 'Q'),
       [](QWidget& w) { Type(static_cast<QLineEdit&>(w), {}); },
       [](QWidget& w) { return QString::fromStdString(FieldText(static_cast<QLineEdit&>(w))); }},
      {"a cell's editor", [&]() -> QWidget* { return NetworkNameEditor("AB"); }, std::string(kFieldTextBytes - 1, 'Q'),
       [](QWidget& w) { Type(static_cast<QLineEdit&>(w), {}); },
       [](QWidget& w) { return static_cast<QLineEdit&>(w).text(); }},
  };
  for (const auto& c : controls) {
    SCOPED_TRACE(c.control);
    QPointer<QWidget> control = c.open();
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(control->window()));
    const QPoint at = control->rect().center();
    {
      test::XDragSource quits(display_, c.refused, true);
      ASSERT_TRUE(quits.Serving());
      HoverOver(quits, *control, at);
      EXPECT_FALSE(quits.LastAnswer().accepted);
    }
    ASSERT_FALSE(control.isNull());
    c.empty(*control);
    test::XDragSource other(display_, "ZZ9", false);
    ASSERT_TRUE(other.Serving());
    HoverOver(other, *control, at);
    EXPECT_TRUE(other.LastAnswer().accepted);
    EXPECT_EQ(other.LastAnswer().action, Action::Move);
    other.Drop();
    EXPECT_TRUE(QTest::qWaitFor([&] { return other.Finished(); }, 10'000));
    EXPECT_EQ(other.FinalWord().action, Action::Move);
    ASSERT_FALSE(control.isNull());
    EXPECT_EQ(c.text(*control), "ZZ9");
    EXPECT_EQ(dialogs_->Verify(), "");
  }
}

// The reported crash, in its smallest form: a drag of a text past the fields' bound onto a
// cell's editor, refused as it hovers; the editor is closed under it (Escape here; the table's
// store of a waiting edit, rebuilding it, does so too); the drag ends. Then a drag of no text
// onto a field: the toolkit delivered it to the closed editor, still its drag target, and the
// program crashed. Now the drag is refused, and the field keeps its text.
TEST_F(DragsFromAnotherProgramUnderXTest, ADragOfNoTextAfterAnEditorWasClosedUnderADragIsRefused) {
  // Opened first: a field opened after the editor went may take its place in memory.
  QLineEdit& prune = PruneField("KEEP12");
  QPointer<QLineEdit> editor = NetworkNameEditor("KEEP12");
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(editor->window()));
  {
    std::string lines;
    while (lines.size() <= kFieldTextBytes) lines += std::string(99, 'L') + "\n";
    test::XDragSource big(display_, lines, true);
    ASSERT_TRUE(big.Serving());
    HoverOver(big, *editor, editor->rect().center());
    EXPECT_FALSE(big.LastAnswer().accepted);
    QTest::keyClick(editor, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(editor.isNull());
    big.Leave();
  }
  // Made at once, as a rebuilt table makes one, it takes the closed editor's place in memory.
  ListBoxView& networks = *window_->ListView("ListboxNetworks");
  const QModelIndex cell = networks.model()->index(0, 0);
  const std::unique_ptr<QWidget> next(networks.itemDelegate()->createEditor(networks.viewport(), {}, cell));
  test::XDragSource empty(display_, "", false);
  ASSERT_TRUE(empty.Serving());
  prune.window()->raise();
  HoverOver(empty, prune, prune.rect().center());
  EXPECT_FALSE(empty.LastAnswer().accepted);
  empty.Leave();
  EXPECT_EQ(FieldText(prune), "KEEP12");
  EXPECT_EQ(dialogs_->Verify(), "");
}

// The toolkit's own file dialog, as File > Open shows it: another program's drag of text is
// answered as a move by the dialog's name field, and is still over it when the dialog is
// closed, by Escape or by its window's close. Then another program drags a list of files, no
// text, onto the next dialog's name field or onto the Associated page's field: the toolkit
// delivered it through the closed name field, which it still held as the drag's target, and
// the program crashed, most times. Now that drag is refused and reaches no widget.
TEST_F(DragsFromAnotherProgramUnderXTest, AFileDialogClosedUnderADragLeavesTheNextDragRefused) {
  const struct {
    const char* name;
    bool escape;      // else its window's close
    bool associated;  // the next drag onto the Associated page's field, else the next dialog's
  } cases[] = {
      {"Escape, then the next dialog", true, false},
      {"its window's close, then the next dialog", false, false},
      {"Escape, then the Associated page", true, true},
      {"its window's close, then the Associated page", false, true},
  };
  app_.dialogs = std::make_shared<QtDialogs>();
  // Offered files alone, a field takes no drop.
  const auto filesOnto = [&](QLineEdit& field) {
    const QString before = field.text();
    test::XDragSource files(display_, "file:///tmp/K1.prj\r\n", false, test::XDragSource::Form::FileList);
    ASSERT_TRUE(files.Serving());
    const test::MovesToWidgets seen;
    HoverOver(files, field, field.rect().center());
    EXPECT_FALSE(files.LastAnswer().accepted);
    files.Leave();
    EXPECT_EQ(seen.moves, 0);
    EXPECT_EQ(field.text(), before);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<test::XDragSource> left;  // its drag is still there when the dialog has gone
    ASSERT_TRUE(test::WhileFileDialogShows(*window_, [&](QFileDialog& dialog) {
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
      QLineEdit& name = *test::FileNameField(dialog);
      left.emplace(display_, "QRS", false);
      ASSERT_TRUE(left->Serving());
      HoverOver(*left, name, name.rect().center());
      EXPECT_TRUE(left->LastAnswer().accepted);
      EXPECT_EQ(left->LastAnswer().action, Action::Move);
      if (c.escape) {
        QTest::keyClick(&name, Qt::Key_Escape);
      } else {
        pointer_->CloseWindow(static_cast<xcb_window_t>(dialog.winId()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 10'000));
      }
    }));
    if (c.associated) {
      RunCommand([&] { window_->State().tabPanelValue = 4; });
      QApplication::processEvents();
      auto* field = qobject_cast<QLineEdit*>(window_->Control("TextField1"));
      ASSERT_NE(field, nullptr);
      Type(*field, "KEEP12");
      filesOnto(*field);
    } else {
      ASSERT_TRUE(test::WhileFileDialogShows(*window_, [&](QFileDialog& dialog) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        filesOnto(*test::FileNameField(dialog));
      }));
    }
  }
  app_.dialogs = dialogs_;
}

}  // namespace
