// Text dragged from one text area of "Callsigns And Frequencies To Display" to the other,
// through the real window offscreen. A drop that the area's bounds cut or refuse took the
// dragged text from its area all the same, for good; now the text moves whole or stays
// where it was, and the user is told which. Within one area the toolkit's own drag matters,
// which offscreen has none: CallsFreqsDragUnderXTest drags there with the mouse.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocumentFragment>
#include <string>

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

}  // namespace
