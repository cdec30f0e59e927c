// A table view's clicks taken after its rows were rebuilt but before it painted them again,
// as a window busy with a command takes them: each is read against the rows painted last.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ShownRowsFixture.h"

using namespace skein;

namespace {

using skein::test::ShownRowsTest;

TEST_F(ShownRowsTest, AClickTakenBeforeTheNewRowsArePaintedLandsOnTheRecordShown) {
  struct Case {
    const char* name;
    int shownRow;
    std::string selected;
  };
  // Painted A B C D; now D C A, B gone.
  const std::vector<Case> cases = {
      {"a record that moved up", 3, "D"},
      {"a record that moved down", 0, "A"},
      {"a record one row up", 2, "C"},
      {"a record that has gone: nothing", 1, ""},
  };
  Fill({3, 2, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list_.SetSelectedRanges({});
    view_.Sync();
    Send(QEvent::MouseButtonPress, shown_[static_cast<size_t>(c.shownRow)]);
    Send(QEvent::MouseButtonRelease, shown_[static_cast<size_t>(c.shownRow)]);
    EXPECT_EQ(Selected(), c.selected);
  }
}

// The toolkit's drag-select runs between the rows that the press and the move were aimed at.
TEST_F(ShownRowsTest, APressItsMovesAndItsReleaseKeepTheRowsOfThePress) {
  Fill({3, 0, 1, 2});
  Send(QEvent::MouseButtonPress, shown_[1]);
  Send(QEvent::MouseMove, shown_[1] + QPoint(0, 3));
  Send(QEvent::MouseButtonRelease, shown_[1] + QPoint(0, 3));
  EXPECT_EQ(Selected(), "B");
  Send(QEvent::MouseButtonPress, shown_[0]);
  Send(QEvent::MouseMove, shown_[2]);
  Send(QEvent::MouseButtonRelease, shown_[2]);
  EXPECT_EQ(Selected(), "ABC");
}

TEST_F(ShownRowsTest, OnceTheNewRowsArePaintedAClickLandsOnThemAsTheyStand) {
  Fill({3, 2, 1, 0});
  QApplication::processEvents();
  Send(QEvent::MouseButtonPress, shown_[0]);
  Send(QEvent::MouseButtonRelease, shown_[0]);
  EXPECT_EQ(Selected(), "D");
}

// A press on a selected row leaves the selection to its release, and a drag from it still
// runs from the record pressed.
TEST_F(ShownRowsTest, ADragFromARowAlreadySelectedRunsFromIt) {
  Click(shown_[1]);
  ASSERT_EQ(Selected(), "B");
  Send(QEvent::MouseButtonPress, shown_[1]);
  Send(QEvent::MouseMove, shown_[3]);
  Send(QEvent::MouseButtonRelease, shown_[3]);
  EXPECT_EQ(Selected(), "BCD");
}

// Each move of a drag is read against the rows on screen when it was made, the wheel's scroll
// among them once painted: the selection runs from the record pressed to the one under the
// pointer as the table then stood.
TEST_F(ShownRowsTest, ADragAcrossAScrollEndsOnTheRecordShownUnderThePointer) {
  for (const bool painted : {true, false}) {
    SCOPED_TRACE(painted ? "the scroll painted before the move" : "the move made before the scroll was painted");
    FillNumbered(60);
    view_.scrollToTop();
    QApplication::processEvents();
    Send(QEvent::MouseButtonPress, Centre(0));
    Wheel(Centre(0), 3);
    if (painted) QApplication::processEvents();
    const int top = view_.rowAt(0);
    ASSERT_GE(top, 9) << "the wheel did not scroll";
    const QPoint at = view_.visualRect(view_.model()->index(top + 2, 0)).center();
    Send(QEvent::MouseMove, at);
    Send(QEvent::MouseButtonRelease, at);
    // Unpainted, the third row showed "02" still.
    EXPECT_EQ(Selected(), Between(0, painted ? top + 2 : 2));
  }
}

// Below the table's bottom edge the toolkit scrolls on, and the range runs to the record that
// became current there.
TEST_F(ShownRowsTest, ADragPastTheBottomEdgeScrollsOnAndSelectsAllItPassed) {
  FillNumbered(60);
  const QPoint below(Centre(0).x(), view_.viewport()->height() + 15);
  QCursor::setPos(view_.viewport()->mapToGlobal(below));
  QApplication::processEvents();
  Send(QEvent::MouseButtonPress, Centre(0));
  const int visible = view_.rowAt(view_.viewport()->height() - 1);
  for (int i = 0; i < 8; ++i) {
    Send(QEvent::MouseMove, below);
    QApplication::processEvents();
  }
  Send(QEvent::MouseButtonRelease, below);
  const int last = view_.currentIndex().row();
  EXPECT_GT(last, visible + 4) << "the table did not scroll on";
  EXPECT_EQ(list_.SelectedRanges(), (ListBox::RowRanges{{0, last}}));
}

// A press held across a rebuild stays the start of its drag, wherever the rebuild put its
// record; each move lands among the rows on screen when it was made.
TEST_F(ShownRowsTest, APressHeldAcrossARebuildStaysTheStartOfItsDrag) {
  struct Case {
    const char* name;
    bool painted;  // the new rows went on screen before the move
    std::string selected;
  };
  // Painted A B C D; B pressed; then B A C D. The move is one row down from B, onto C's row.
  const std::vector<Case> cases = {
      {"the move made on the new rows: B to the record there, C", true, "BAC"},
      {"the move made before the new rows were painted: B to C as shown", false, "BC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fill({0, 1, 2, 3});
    QApplication::processEvents();
    Send(QEvent::MouseButtonPress, shown_[1]);
    Fill({1, 0, 2, 3});
    if (c.painted) QApplication::processEvents();
    Send(QEvent::MouseMove, shown_[2]);
    Send(QEvent::MouseButtonRelease, shown_[2]);
    EXPECT_EQ(Selected(), c.selected);
  }
}

// A range made on rows that a rebuild has reordered since holds the records that stood
// between its ends on screen, not those between them now.
TEST_F(ShownRowsTest, ARangeMadeBeforeARebuildWasPaintedHoldsOnlyTheRecordsBetweenItsEnds) {
  enum class Way { kShiftClick, kDrag, kShiftClickUpwards };
  const std::vector<std::pair<const char*, Way>> ways = {
      {"a click and a Shift+click", Way::kShiftClick},
      {"a drag", Way::kDrag},
      {"a click, then a Shift+click on the row above", Way::kShiftClickUpwards},
  };
  for (const auto& [name, way] : ways) {
    SCOPED_TRACE(name);
    Fill({0, 1, 2, 3});
    QApplication::processEvents();
    // Painted A B C D; now B D C A, not yet painted.
    Fill({1, 3, 2, 0});
    switch (way) {
      case Way::kShiftClick:
        Click(shown_[1]);
        Click(shown_[2], Qt::ShiftModifier);
        break;
      case Way::kDrag:
        Send(QEvent::MouseButtonPress, shown_[1]);
        Send(QEvent::MouseMove, shown_[2]);
        Send(QEvent::MouseButtonRelease, shown_[2]);
        break;
      case Way::kShiftClickUpwards:
        Click(shown_[2]);
        Click(shown_[1], Qt::ShiftModifier);
        break;
    }
    EXPECT_EQ(Selected(), "BC");
  }
}

// A key that acts on the current cell acts on the record that was current on screen when the
// user pressed it, or on nothing where that record has gone; once the new rows are on screen,
// on the cell current there.
TEST_F(ShownRowsTest, AKeyActsOnTheCellCurrentOnScreenWhenItWasPressed) {
  list_.editableColumns = {true};
  struct Case {
    const char* name;
    std::vector<size_t> refill;
    bool painted;
    const char* edited;  // the text of the cell that F2 opens, none: no editor
    const char* copied;  // what Ctrl+C leaves on the clipboard
  };
  // C is current, painted A B C D.
  const std::vector<Case> cases = {
      {"C moved up", {2, 3, 0}, false, "C", "C"},
      {"C gone, the new rows not yet painted: nothing", {3, 0, 1}, false, nullptr, "before"},
      {"C gone, the new rows painted: the cell current there", {3, 0, 1}, true, "B", "B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool copy : {false, true}) {
      Fill({0, 1, 2, 3});
      view_.setFocus();
      view_.setCurrentIndex(view_.model()->index(2, 0));
      QApplication::processEvents();
      Fill(c.refill);
      if (c.painted) QApplication::processEvents();
      QGuiApplication::clipboard()->setText("before");
      QTest::keyClick(&view_, copy ? Qt::Key_C : Qt::Key_F2, copy ? Qt::ControlModifier : Qt::NoModifier);
      if (copy) {
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), c.copied);
        continue;
      }
      auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
      EXPECT_EQ(editor != nullptr, c.edited != nullptr);
      if (!editor) continue;
      if (c.edited) {
        EXPECT_EQ(editor->text().toStdString(), c.edited);
      }
      QTest::keyClick(editor, Qt::Key_Escape);
    }
  }
}

}  // namespace
