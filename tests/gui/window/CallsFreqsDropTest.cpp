// Text dragged from one text area of "Callsigns And Frequencies To Display" to the other,
// through the real window offscreen. A drop that the area's bounds cut or refuse took the
// dragged text from its area all the same, for good; now the text moves whole or stays
// where it was, and the user is told which. Within one area the toolkit's own drag matters,
// which offscreen has none: CallsFreqsDragUnderXTest drags there with the mouse.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDropEvent>
#include <QMimeData>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextDocumentFragment>
#include <memory>
#include <string>
#include <vector>

#include "gui/dialogs/WindowPruneNetworks.h"
#include "gui/platform/MovesSeen.h"
#include "gui/platform/TextRuns.h"
#include "gui/window/AppWindowFixture.h"
#include "gui/window/WindowCallsFreqsToShow.h"

using namespace skein;
using test::Runs;

namespace {

class CallsFreqsDropTest : public test::AppWindowFixture {
 protected:
  CallsFreqsDropTest() : AppWindowFixture("calls-freqs-drop-test") {}

  void SetUp() override {
    AppWindowFixture::SetUp();
    dialog_ = WindowCallsFreqsToShow::Open(&Window());
    QApplication::processEvents();
  }

  WindowCallsFreqsToShow* dialog_ = nullptr;
};

// Drags `from`'s selection to the text position `at` of `to`: the drag's events at that
// point of `to`'s viewport, the selection's text offered as a copy or a move, the move
// proposed (offscreen, where no drag runs, the toolkit proposes it only with Shift held).
// Then the drag's source does what the toolkit's text control does with the drop's answer,
// which QDrag::exec returns: a move taken by another widget removes the dragged text.
Qt::DropAction DragSelection(QPlainTextEdit& from, QPlainTextEdit& to, int at) {
  QMimeData data;
  data.setText(from.textCursor().selection().toPlainText());
  QTextCursor there(to.document());
  there.setPosition(at);
  const QPoint point = to.cursorRect(there).center();
  EXPECT_TRUE(to.viewport()->rect().contains(point));
  const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
  QWidget& viewport = *to.viewport();
  QDragEnterEvent enter(point, offered, &data, Qt::LeftButton, Qt::ShiftModifier);
  QApplication::sendEvent(&viewport, &enter);
  QDragMoveEvent move(point, offered, &data, Qt::LeftButton, Qt::ShiftModifier);
  QApplication::sendEvent(&viewport, &move);
  QDropEvent drop(point, offered, &data, Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(drop.dropAction(), Qt::MoveAction);
  QApplication::sendEvent(&viewport, &drop);
  const Qt::DropAction answer = drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
  if (answer == Qt::MoveAction) from.textCursor().removeSelectedText();
  return answer;
}

// The reported drags and a move that fits, from the callsigns' area to the frequencies'. A
// drop is one edit of the area it lands in, which one undo takes back.
TEST_F(CallsFreqsDropTest, ADragMovesWholeOrLeavesItsTextWhereItWasWithAWord) {
  const QString a600(600, 'A');
  const QString b600(600, 'B');
  const QString c600(600, 'C');
  const QString runTooLong = "it would make a run of more than 1000 characters without a blank, longer than any entry.";
  const struct {
    const char* name;
    int selectFrom, selectTo;  // in "A...A B...B"
    QString to;
    int at;
    Qt::DropAction answer;
    QString fromAfter, toAfter;
    QString message;
  } cases[] = {
      {"the B run into the middle of the C run", 601, 1201, c600, 300, Qt::IgnoreAction, a600 + " " + b600, c600,
       "Nothing was pasted: " + runTooLong + " The dragged text stayed where it was."},
      {"both runs before the C run", 0, 1201, c600, 0, Qt::CopyAction, a600 + " " + b600, a600 + " " + c600,
       "Only the first 601 of the 1201 pasted characters were pasted: " + runTooLong +
           " They were copied, not moved: all of the dragged text stayed where it was."},
      {"the B run after a blank", 601, 1201, "K1 ", 3, Qt::MoveAction, a600 + " ", "K1 " + b600, ""},
  };
  QPlainTextEdit& from = *dialog_->TextArea1();
  QPlainTextEdit& to = *dialog_->TextArea2();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    from.setPlainText(a600 + " " + b600);
    QTextCursor selection(from.document());
    selection.setPosition(c.selectFrom);
    selection.setPosition(c.selectTo, QTextCursor::KeepAnchor);
    from.setTextCursor(selection);
    to.setPlainText(c.to);
    if (!c.message.isEmpty()) dialogs_->ExpectMessage(c.message.toStdString());
    EXPECT_EQ(DragSelection(from, to, c.at), c.answer);
    QApplication::processEvents();
    EXPECT_EQ(dialogs_->Verify(), "");
    EXPECT_EQ(Runs(from.toPlainText()), Runs(c.fromAfter));
    EXPECT_EQ(Runs(to.toPlainText()), Runs(c.toAfter));
    QTest::keyClick(&to, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Runs(to.toPlainText()), Runs(c.to));
  }
}

// The answer that a drag of `text` gets over the text position `at` of `area`: the answer to
// its move, which follows its entry at once, and which its source takes for what became of
// its text. Then the drag ends there, without a drop, as a refused drag does.
Qt::DropAction HoverAnswer(QPlainTextEdit& area, int at, const QString& text, Qt::DropActions offered,
                           Qt::KeyboardModifiers keys) {
  QMimeData data;
  data.setText(text);
  QTextCursor there(area.document());
  there.setPosition(at);
  area.setTextCursor(there);
  area.ensureCursorVisible();
  const QPoint point = area.cursorRect(there).center();
  QWidget& viewport = *area.viewport();
  EXPECT_TRUE(viewport.rect().contains(point));
  QDragEnterEvent enter(point, offered, &data, Qt::LeftButton, keys);
  QApplication::sendEvent(&viewport, &enter);
  QDragMoveEvent move(point, offered, &data, Qt::LeftButton, keys);
  QApplication::sendEvent(&viewport, &move);
  QCursor::setPos(viewport.mapToGlobal(point));
  QDragLeaveEvent leave;
  QApplication::sendEvent(&viewport, &leave);
  return move.isAccepted() ? move.dropAction() : Qt::IgnoreAction;
}

// `count` characters in lines of 100.
QString Lines(int count) {
  QString text;
  for (QString line = QString(99, 'K') + "\n"; text.size() + line.size() <= count;) text += line;
  return text + QString(count - text.size(), 'K');
}

// While a drag hovers over an area it is answered as its drop would be taken there: a drop
// that fits as the drag asks, a cut one as a copy, a refused one not at all; a cut one too
// where the source lets its text only be moved, which a copy would not honour. A drag that
// ends over the area where it is refused is told why; the text stays as it was.
TEST_F(CallsFreqsDropTest, WhileADragHoversItIsAnsweredAsItsDropWouldBeTaken) {
  const struct {
    const char* source;
    Qt::DropActions offered;
    Qt::KeyboardModifiers keys;  // Shift asks for a move
  } sources[] = {
      {"copy or move, moving", Qt::CopyAction | Qt::MoveAction, Qt::ShiftModifier},
      {"copy or move, copying", Qt::CopyAction | Qt::MoveAction, Qt::NoModifier},
      {"only move", Qt::MoveAction, Qt::NoModifier},
  };
  const QString runTooLong = "it would make a run of more than 1000 characters without a blank, longer than any entry.";
  const QString areaFull = "a text area holds at most 2000000 characters.";
  const QString refused = "Nothing was pasted: " + runTooLong;
  const QString stayed = refused + " The dragged text stayed where it was.";
  const auto onlyMoved = [](const char* fit, const QString& why) {
    return "Nothing was pasted: the dragged text can only be moved, and only the first " + QString(fit) +
           " characters would fit: " + why + " It stayed where it was.";
  };
  const QString full = Lines(2'000'000 - 7);
  struct Answer {
    Qt::DropAction action;
    QString word = {};  // told when the drag ends there
  };
  const struct {
    const char* name;
    QString area;
    int at;
    QString dragged;
    Answer answers[3];  // for each source
  } cases[] = {
      {"a run too long where it lands", QString(501, 'l'), 501, QString(501, 'i'),
       {{Qt::IgnoreAction, stayed}, {Qt::IgnoreAction, refused}, {Qt::IgnoreAction, stayed}}},
      {"cut after its last blank before a run", QString(900, 'l'), 0, "W1 W2 " + QString(600, 'i'),
       {{Qt::CopyAction}, {Qt::CopyAction}, {Qt::IgnoreAction, onlyMoved("6 of its 606", runTooLong)}}},
      {"whole after the run", QString(900, 'l') + " ", 901, "W1 W2 " + QString(600, 'i'),
       {{Qt::MoveAction}, {Qt::CopyAction}, {Qt::MoveAction}}},
      {"cut by the area's bound", "KEEP12", 6, Lines(4'194'305),
       {{Qt::CopyAction}, {Qt::CopyAction}, {Qt::IgnoreAction, onlyMoved("1999900 of its 4194305", areaFull)}}},
      {"into an area all but full", full, static_cast<int>(full.size()), "W1 W2 W3 W4 W5 W6",
       {{Qt::CopyAction}, {Qt::CopyAction}, {Qt::IgnoreAction, onlyMoved("6 of its 17", areaFull)}}},
  };
  QPlainTextEdit& area = *dialog_->TextArea2();
  for (const auto& c : cases) {
    area.setPlainText(c.area);
    for (size_t i = 0; i < std::size(sources); ++i) {
      SCOPED_TRACE(std::string(c.name) + ", " + sources[i].source);
      if (!c.answers[i].word.isEmpty()) dialogs_->ExpectMessage(c.answers[i].word.toStdString());
      EXPECT_EQ(HoverAnswer(area, c.at, c.dragged, sources[i].offered, sources[i].keys), c.answers[i].action);
      QApplication::processEvents();
      EXPECT_EQ(dialogs_->Verify(), "");
      EXPECT_TRUE(area.toPlainText() == c.area);
    }
  }
}

// The source's text changes once the area has answered its drag, and the drag moves on and
// drops: the drop takes the text that the area read and answered for, whole, as the move it
// was answered as. The area took what fitted of the new text, or nothing, and still answered
// the drop as a move, which removed the source's text.
TEST_F(CallsFreqsDropTest, ADropTakesTheTextItsAnswerWasGivenFor) {
  const struct {
    const char* name;
    QString answered;
    QString offeredLater;
  } cases[] = {
      {"a text that would be cut after a blank", "QRS", "W1 W2 " + QString(1001, 'i')},
      {"a run too long", "QRS", QString(1001, 'i')},
      {"a run too long, of as many letters as the area holds", "K9", QString(1500, 'C')},
  };
  QPlainTextEdit& area = *dialog_->TextArea1();
  const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    area.setPlainText("K1 ");
    QTextCursor there(area.document());
    there.setPosition(3);
    const QPoint point = area.cursorRect(there).center();
    QWidget& viewport = *area.viewport();
    QMimeData data;
    data.setText(c.answered);
    QDragEnterEvent enter(point, offered, &data, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(&viewport, &enter);
    QDragMoveEvent move(point, offered, &data, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(&viewport, &move);
    EXPECT_TRUE(move.isAccepted());
    EXPECT_EQ(move.dropAction(), Qt::MoveAction);
    data.setText(c.offeredLater);
    QDragMoveEvent moveOn(point, offered, &data, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(&viewport, &moveOn);
    EXPECT_TRUE(moveOn.isAccepted());
    EXPECT_EQ(moveOn.dropAction(), Qt::MoveAction);
    QDropEvent drop(point, offered, &data, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(&viewport, &drop);
    QApplication::processEvents();
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(drop.dropAction(), Qt::MoveAction);
    EXPECT_EQ(Runs(area.toPlainText()), Runs("K1 " + c.answered));
    EXPECT_EQ(dialogs_->Verify(), "");
  }
}

// The toolkit holds the widget that took a drag's entry until a leave or a drop reaches it
// through its window. An area whose window closed under the drag got neither, and the next
// drag that no widget took (a drag of no text onto a field) was delivered through the gone
// area's pointer. Now it goes to none.
TEST_F(CallsFreqsDropTest, AnAreaClosedUnderADragLeavesTheToolkitNothingToDeliverTheNextOneTo) {
  Choose("EditPruneSmallNetworks");
  QLineEdit& prune = *WindowPruneNetworks::Current()->TextField1();
  QPointer<QWidget> viewport = dialog_->TextArea1()->viewport();
  const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
  QMimeData fits;
  fits.setText("K1");
  QDragEnterEvent enter(viewport->rect().center(), offered, &fits, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &enter);
  ASSERT_TRUE(enter.isAccepted());
  dialog_->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(viewport.isNull());
  // Made at once, widgets take the gone ones' places in memory, the area's among them.
  test::MovesSeen seen;
  std::vector<std::unique_ptr<QWidget>> after(200);
  for (auto& widget : after) {
    widget = std::make_unique<QWidget>();
    widget->installEventFilter(&seen);
  }

  QMimeData empty;
  empty.setText(QString());
  const QPoint at = prune.rect().center();
  QDragEnterEvent noText(at, offered, &empty, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&prune, &noText);
  EXPECT_FALSE(noText.isAccepted());
  QDragMoveEvent move(at, offered, &empty, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&prune, &move);
  EXPECT_FALSE(move.isAccepted());
  EXPECT_EQ(seen.moves, 0);
}

}  // namespace
