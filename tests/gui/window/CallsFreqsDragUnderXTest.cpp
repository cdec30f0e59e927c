// Text dragged with the mouse within a text area of "Callsigns And Frequencies To Display"
// and from one area to the other, on Qt's X platform, whose drag runs as the user's does
// (offscreen no drag runs): the server's test extension presses, moves and lets go of the
// mouse. A drop that the area's bounds refuse or cut took the dragged text from where it
// was, all of it; now that text stays there, and a drop that fits moves it as before.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDrag>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/shell/ScriptedDialogs.h"
#include "gui/platform/TextRuns.h"
#include "gui/platform/XDragSource.h"
#include "gui/platform/XDropTarget.h"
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
    QTextCursor there(to.document());
    there.setPosition(at);
    const size_t shown = dialogs_->messagesShown.size();
    DragSelection(
        from, to.viewport()->mapToGlobal(to.cursorRect(there).center()), [] { return true; },
        [&] { return dialogs_->messagesShown.size() == shown + (told ? 1 : 0); });
  }

  // As above, letting go at the point `drop` of the screen once `answered` holds there, as
  // the user waits for the pointer to show the drop's answer; returns once `over` holds too,
  // and the toolkit has let the drag go, unless `awaited`: a drop on another program's
  // window that waits for its word keeps the drag till then.
  void DragSelection(QPlainTextEdit& from, QPoint drop, const std::function<bool()>& answered,
                     const std::function<bool()>& over, bool awaited = false) {
    // A little way into the selection: past its second character, or its first of two.
    const QTextCursor selection = from.textCursor();
    QTextCursor pressed = selection;
    pressed.setPosition(selection.selectionStart() + (selection.selectionEnd() - selection.selectionStart() > 2 ? 2 : 1));
    const QPoint press = from.viewport()->mapToGlobal(from.cursorRect(pressed).center() + QPoint(3, 0));
    QList<QPointer<QDrag>> earlier;  // not yet let go
    for (QDrag* d : from.viewport()->findChildren<QDrag*>()) earlier.append(d);
    QPointer<QDrag> dragging;
    bool released = false;
    int moves = 0;
    QTimer whenDragging;
    QObject::connect(&whenDragging, &QTimer::timeout, [&] {
      for (QDrag* d : from.viewport()->findChildren<QDrag*>())
        if (!dragging && !released && !earlier.contains(d)) dragging = d;
      if (released || !dragging) return;
      Mouse(drop + QPoint(moves++ % 2, 0));
      if (moves < 3 || !answered()) return;
      Mouse(drop);
      released = mouse_->Button(1, false);
    });
    whenDragging.start(1);
    Mouse(press);
    mouse_->Button(1, true);
    Mouse(press + QPoint(15, 0));
    // Checked here, out of the drag's own event loop: once let go, the drag has ended.
    EXPECT_TRUE(QTest::qWaitFor([&] { return released && (awaited || !dragging) && over(); }, 60'000));
    if (!released) mouse_->Button(1, false);
  }

  static qsizetype Drags(const QPlainTextEdit& area) { return area.viewport()->findChildren<QDrag*>().size(); }

  // Where another program's window goes: a corner of the screen, away from the dialog.
  QRect OtherPlace() const {
    const QRect screen = dialog_->screen()->geometry();
    const QRect place(screen.right() - 320, screen.bottom() - 220, 300, 200);
    EXPECT_FALSE(place.intersects(dialog_->frameGeometry()));
    return place;
  }
  std::unique_ptr<test::XDropTarget> Other(test::XDropTarget::Word word) const {
    const QRect place = OtherPlace();
    auto other = std::make_unique<test::XDropTarget>(test::TestXServer().Display(), static_cast<int16_t>(place.x()),
                                                     static_cast<int16_t>(place.y()),
                                                     static_cast<uint16_t>(place.width()),
                                                     static_cast<uint16_t>(place.height()), word);
    EXPECT_TRUE(other->Serving());
    return other;
  }

  // Drags the text from `start` to `end` of the callsigns' area onto `other`, and returns
  // once `other` has read it; `whileOver` runs once as the drag hovers there, answered.
  void DragOnto(test::XDropTarget& other, int start, int end, const std::function<void()>& whileOver = {}) {
    QPlainTextEdit& from = *dialog_->TextArea1();
    QTextCursor selection(from.document());
    selection.setPosition(start);
    selection.setPosition(end, QTextCursor::KeepAnchor);
    from.setTextCursor(selection);
    const int positions = other.Positions();
    const int drops = other.Drops();
    bool hovered = false;
    DragSelection(
        from, OtherPlace().center(),
        [&] {
          if (other.Positions() < positions + 2) return false;
          if (whileOver && !hovered) whileOver();
          hovered = true;
          return true;
        },
        [&] { return other.Drops() > drops; }, true);
  }

  // `other` gives its final word on its latest drop; returns once the toolkit has let a drop
  // go on it, as it does on each such word, and this program has done what the word asks.
  void Say(test::XDropTarget& other, test::XDropTarget::Word word) {
    QPlainTextEdit& from = *dialog_->TextArea1();
    const qsizetype drags = Drags(from);
    other.Say(word);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Drags(from) < drags; }, 10'000));
    QApplication::processEvents();
  }

  // `other` says that it moved the text it read, `dragged`, out of the area that the user's
  // edits left as `edited`: the area then holds `after`, and where that took text away, one
  // undo brings it back.
  void SayMoved(test::XDropTarget& other, const std::string& dragged, const std::string& edited,
                const std::string& after) {
    QPlainTextEdit& from = *dialog_->TextArea1();
    Say(other, test::XDropTarget::Word::Moved);
    EXPECT_EQ(other.Received(), dragged);
    EXPECT_EQ(from.toPlainText().toStdString(), after);
    if (after == edited) return;
    QTest::keyClick(&from, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(from.toPlainText().toStdString(), edited);
  }

  void Mouse(QPoint at) { mouse_->MoveMouse(static_cast<int16_t>(at.x()), static_cast<int16_t>(at.y()), false); }

  // Another program drags `text` over the text position `at` of `area`, is answered there,
  // and quits in the middle of its drag: no leave or drop comes.
  void DragThatDies(QPlainTextEdit& area, int at, const std::string& text) {
    test::XDragSource dies(test::TestXServer().Display(), text, false);
    ASSERT_TRUE(dies.Serving());
    QTextCursor there(area.document());
    there.setPosition(at);
    const QPoint point = area.viewport()->mapToGlobal(area.cursorRect(there).center());
    Mouse(point);
    dies.Enter(static_cast<xcb_window_t>(area.window()->winId()));
    dies.MoveTo(static_cast<int16_t>(point.x()), static_cast<int16_t>(point.y()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return dies.Answers() == 1; }, 10'000));
  }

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

// Text dragged out of an area onto another program's window, which answers a move while the
// drag hovers and gives its final word once it has read the text. The area removed the
// dragged text on the hovering answer alone, and lost it where the other program then
// refused the drop or took a copy; now it is removed only when the other program says that
// it took it as a move, and then as one edit, which Undo takes back.
TEST_F(CallsFreqsDragUnderXTest, ADragToAnotherProgramMovesItsTextOnlyWhenThatProgramSaysItMovedIt) {
  using Word = test::XDropTarget::Word;
  const struct {
    const char* name;
    Word word;
    QString after;
  } cases[] = {
      {"refused at the drop", Word::Refused, "K1 K2K2K2 K3"},
      {"copied at the drop", Word::Copied, "K1 K2K2K2 K3"},
      {"moved", Word::Moved, "K1  K3"},
  };
  QPlainTextEdit& from = *dialog_->TextArea1();
  const QRect place = OtherPlace();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    from.setPlainText("K1 K2K2K2 K3");
    QTextCursor selection(from.document());
    selection.setPosition(3);
    selection.setPosition(9, QTextCursor::KeepAnchor);
    from.setTextCursor(selection);
    test::XDropTarget other(test::TestXServer().Display(), static_cast<int16_t>(place.x()),
                            static_cast<int16_t>(place.y()), static_cast<uint16_t>(place.width()),
                            static_cast<uint16_t>(place.height()), c.word);
    ASSERT_TRUE(other.Serving());
    DragSelection(
        from, place.center(), [&] { return other.Positions() >= 2; }, [&] { return other.Finished(); });
    QApplication::processEvents();
    EXPECT_EQ(other.Received(), "K2K2K2");
    EXPECT_EQ(from.toPlainText(), c.after);
    QTest::keyClick(&from, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(from.toPlainText(), "K1 K2K2K2 K3");
  }
}

// The other program says that it moved the text some time after the drop, and meanwhile the
// user edits the area. The dragged text was removed as the selection over it had grown: with
// what was typed right after it or inside it. Now only the dragged text leaves, wherever it
// then stands, and it stays where the user edited it, as it is no longer the text dragged.
TEST_F(CallsFreqsDragUnderXTest, WhileItsDropAwaitsTheWordOnlyTheDraggedTextLeavesAndNotOnceTheUserEditedIt) {
  using Word = test::XDropTarget::Word;
  const struct {
    const char* name;
    int at, deleted;
    QString typed;
    std::string after;
  } cases[] = {
      {"typed right after it", 9, 0, "Z", "AB Z IJ"},
      {"typed right before it", 3, 0, "Z", "AB Z IJ"},
      {"typed inside it", 5, 0, "Z", "AB CDZEFGH IJ"},
      {"deleted inside it", 5, 1, "", "AB CDFGH IJ"},
  };
  QPlainTextEdit& from = *dialog_->TextArea1();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    from.setPlainText("AB CDEFGH IJ");
    const std::unique_ptr<test::XDropTarget> other = Other(Word::Later);
    DragOnto(*other, 3, 9);
    EXPECT_EQ(from.toPlainText(), "AB CDEFGH IJ");
    QTextCursor cursor(from.document());
    cursor.setPosition(c.at);
    from.setTextCursor(cursor);
    for (int i = 0; i < c.deleted; ++i) QTest::keyClick(&from, Qt::Key_Delete);
    QTest::keyClicks(&from, c.typed);
    SayMoved(*other, "CDEFGH", from.toPlainText().toStdString(), c.after);
  }
}

// While the drop waits, the user drags other text of the area elsewhere in it with the mouse.
// The toolkit tells that as one change, from where the moved text was to where it went, and
// the dragged text within that change stayed, as if the user had edited it: the other program
// took it, and the area kept it too. Now the move is a removal and an insertion of other text,
// as Ctrl+X and Ctrl+V make it, and the dragged text leaves; moved into it, it stays.
TEST_F(CallsFreqsDragUnderXTest, WhileItsDropAwaitsTheWordOtherTextMovedAcrossItWithTheMouseLeavesItToGo) {
  using Word = test::XDropTarget::Word;
  const struct {
    const char* name;
    int start, end;  // the text moved
    int at;          // where to
    std::string edited;
    std::string after;
  } cases[] = {
      {"AB to the end", 0, 2, 12, " CDEFGH IJAB", "  IJAB"},
      {"IJ to the start", 10, 12, 0, "IJAB CDEFGH ", "IJAB  "},
      {"AB into it", 0, 2, 5, " CDABEFGH IJ", " CDABEFGH IJ"},
  };
  QPlainTextEdit& from = *dialog_->TextArea1();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    from.setPlainText("AB CDEFGH IJ");
    const std::unique_ptr<test::XDropTarget> other = Other(Word::Later);
    DragOnto(*other, 3, 9);
    QTextCursor moved(from.document());
    moved.setPosition(c.start);
    moved.setPosition(c.end, QTextCursor::KeepAnchor);
    from.setTextCursor(moved);
    DragSelection(from, from, c.at, false);
    ASSERT_EQ(from.toPlainText().toStdString(), c.edited);
    SayMoved(*other, "CDEFGH", c.edited, c.after);
  }
}

// While the drop waits, an input method composes or commits text on the dragged text's line.
// The toolkit tells each step as a change of the whole line, and the dragged text stayed, as
// if the user had edited it; a key typed there gives a change of what it typed alone. Now
// the text that an input method puts in or takes back counts as any other edit does.
TEST_F(CallsFreqsDragUnderXTest, WhileItsDropAwaitsTheWordAnInputMethodsTextOnItsLineLeavesItToGo) {
  using Word = test::XDropTarget::Word;
  const struct {
    const char* name;
    int at;
    bool key;  // X typed, not the input method's
    QString composed, committed;
    std::string after;
  } cases[] = {
      {"X typed at the line's end", 12, true, "", "X", "K1  K3X\nK4"},
      {"X committed at the line's end", 12, false, "", "X", "K1  K3X\nK4"},
      {"X composed at the line's end, then given up", 12, false, "X", "", "K1  K3\nK4"},
      {"X composed, then committed, at the line's start", 0, false, "X", "X", "XK1  K3\nK4"},
      {"X committed on the next line", 15, false, "", "X", "K1  K3\nK4X"},
      {"X committed inside it", 5, false, "", "X", "K1 K2XK2K2 K3\nK4"},
  };
  QPlainTextEdit& from = *dialog_->TextArea1();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    from.setPlainText("K1 K2K2K2 K3\nK4");
    const std::unique_ptr<test::XDropTarget> other = Other(Word::Later);
    DragOnto(*other, 3, 9);
    QTextCursor cursor(from.document());
    cursor.setPosition(c.at);
    from.setTextCursor(cursor);
    if (c.key) QTest::keyClicks(&from, c.committed);
    if (!c.composed.isEmpty()) {
      QInputMethodEvent composing(c.composed, {});
      QApplication::sendEvent(&from, &composing);
    }
    if (!c.key) {
      QInputMethodEvent commit;
      commit.setCommitString(c.committed);
      QApplication::sendEvent(&from, &commit);
    }
    SayMoved(*other, "K2K2K2", from.toPlainText().toStdString(), c.after);
  }
}

// A program that never gives its final word on a drop, then another drag onto the same
// window. The first drop took the window's next word, which answered the second: the first
// drag's text left for the second's, and every later drag there was one word behind, even on
// a new program given the same window. Now the first drop is given up as the second drag
// reaches the window, its text stays, and each word answers the drop it was given on.
TEST_F(CallsFreqsDragUnderXTest, ADropLeftWithoutAWordIsGivenUpByTheNextDragOntoItsWindow) {
  using Word = test::XDropTarget::Word;
  const struct {
    const char* name;
    bool newProgram;  // the first program ends, another gets its window for the next drags
    bool lateWord;    // the first drop's word, "moved", comes as the second drag hovers
    Word second;      // on IJ
    bool third;       // KLM dragged there too, and moved
    std::string after;
  } cases[] = {
      {"moved", false, false, Word::Moved, false, "AB CDEFGH  KLM"},
      {"the first drop's word late, then moved", false, true, Word::Moved, false, "AB CDEFGH  KLM"},
      {"a new program: moved", true, false, Word::Moved, false, "AB CDEFGH  KLM"},
      {"a new program: refused, then moved", true, false, Word::Refused, true, "AB CDEFGH IJ "},
  };
  QPlainTextEdit& from = *dialog_->TextArea1();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    from.setPlainText("AB CDEFGH IJ KLM");
    std::unique_ptr<test::XDropTarget> other = Other(Word::Later);
    DragOnto(*other, 3, 9);
    if (c.newProgram) {
      const xcb_window_t window = other->Window();
      other.reset();
      // Its window gone, the server gives the next program the same one.
      ASSERT_TRUE(QTest::qWaitFor([&] {
        other = Other(Word::Later);
        return other->Window() == window;
      }, 10'000));
    }
    test::XDropTarget& second = *other;
    DragOnto(second, 10, 12, [&] {
      if (c.lateWord) second.Say(Word::Moved);
    });
    EXPECT_EQ(second.Received(), "IJ");
    Say(second, c.second);
    if (c.third) {
      DragOnto(second, 13, 16);
      Say(second, Word::Moved);
    }
    EXPECT_EQ(from.toPlainText().toStdString(), c.after);
    // The toolkit keeps each drop on a window till a word from it, the oldest drop first: a
    // word for every drop left without one, so that none is taken for a later drag's there.
    while (Drags(from) > 0 && !HasFailure()) Say(second, Word::Refused);
    EXPECT_EQ(from.toPlainText().toStdString(), c.after);
  }
}

// Another program's drag over the area dies there, answered, with no leave or drop; then the
// user drags a word of the area with the mouse to its end. The user's drag came to the
// window as the dead drag's next move, and the area took it for that drag: the dead drag's
// text was put in place of the user's, or, past the area's bound, the user's move was
// refused with a word about it. Now every drag is a drag of its own, the user's too, and the
// user's text moves.
TEST_F(CallsFreqsDragUnderXTest, TheUsersDragAfterAnotherProgramsDragDiedOverTheAreaMovesTheUsersText) {
  const struct {
    const char* name;
    std::string dead;
  } cases[] = {
      {"a text that fits", "QRS"},
      {"a run past the area's bound", std::string(1001, 'Q')},
  };
  QPlainTextEdit& area = *dialog_->TextArea1();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    area.setPlainText("AB CDEFGH IJ");
    DragThatDies(area, 12, c.dead);
    QTextCursor selection(area.document());
    selection.setPosition(3);
    selection.setPosition(9, QTextCursor::KeepAnchor);
    area.setTextCursor(selection);
    DragSelection(area, area, 12, false);
    EXPECT_EQ(dialogs_->Verify(), "");
    EXPECT_EQ(area.toPlainText().toStdString(), "AB  IJCDEFGH");
  }
}

// The other program gives a final word when no drop of this program's waits for it: before
// the drop, or a word it gave already, again. That word was taken for the next drop there,
// whose text left though that program then refused the drop, or never said it moved it. Now
// only its first word after a drop was sent to it is that drop's.
TEST_F(CallsFreqsDragUnderXTest, OnlyTheOtherProgramsFirstWordAfterTheDropMovesItsText) {
  using Word = test::XDropTarget::Word;
  struct Dragged {
    int start, end;
    std::vector<Word> whileOver;  // what the other program says as the drag hovers there
    std::optional<Word> atDrop;   // and once it has read the text, if anything
  };
  const struct {
    const char* name;
    std::string text;
    std::vector<Dragged> drags;
    std::string after;
  } cases[] = {
      {"moved before the drop, refused at it", "AB CDEFGH IJ", {{3, 9, {Word::Moved}, Word::Refused}}, "AB CDEFGH IJ"},
      {"the first drop moved, its word again as the next drag hovers, which is refused",
       "AB CDEFGH IJ",
       {{3, 9, {}, Word::Moved}, {4, 6, {Word::Moved}, Word::Refused}},
       "AB  IJ"},
      // The first two drops were given up by the drags after them: their text stays too.
      {"two words held, given as a third drag hovers, which gets none",
       "AAA BBB CCC",
       {{0, 3, {}, {}}, {4, 7, {}, {}}, {8, 11, {Word::Moved, Word::Moved}, {}}},
       "AAA BBB CCC"},
  };
  QPlainTextEdit& from = *dialog_->TextArea1();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    from.setPlainText(QString::fromStdString(c.text));
    const std::unique_ptr<test::XDropTarget> other = Other(Word::Later);
    for (const Dragged& d : c.drags) {
      const QString dragged = from.toPlainText().mid(d.start, d.end - d.start);
      DragOnto(*other, d.start, d.end, [&] {
        for (Word w : d.whileOver) other->Say(w);
      });
      EXPECT_EQ(other->Received(), dragged.toStdString());
      if (d.atDrop) Say(*other, *d.atDrop);
    }
    QApplication::processEvents();
    EXPECT_EQ(from.toPlainText().toStdString(), c.after);
    while (Drags(from) > 0 && !HasFailure()) Say(*other, Word::Refused);
    EXPECT_EQ(from.toPlainText().toStdString(), c.after);
  }
}

}  // namespace
