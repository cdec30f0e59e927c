// Inputs of every kind taken after a table's rows, scroll or selection changed but before the
// table painted them again, as a window busy with a command takes them: each acts on the
// records shown when it was made, wherever they now stand, or does nothing.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "ShownRowsFixture.h"

using namespace skein;

namespace {

class StaleInputTest : public skein::test::ShownRowsTest {
 protected:
  // Each record on two columns, its name and its name with a "+": Tab has somewhere to go.
  void FillTwoColumns(const std::vector<size_t>& order) {
    list_.SetColumnCount(2);
    list_.DeleteAllRows();
    for (size_t i : order) list_.AddRow({*records_[i], *records_[i] + "+"}, records_[i]);
    view_.Sync();
  }
  // The current record's name, "" for none.
  std::string CurrentRecord() const {
    const QModelIndex current = view_.currentIndex();
    return current.isValid() ? std::string(list_.Cell(current.row(), 0)) : std::string();
  }
  // The current cell's text, "" for none.
  std::string Current() const {
    const QModelIndex current = view_.currentIndex();
    return current.isValid() ? std::string(list_.Cell(current.row(), current.column())) : std::string();
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(&view_, key, modifiers);
  }
  // F2 opens the current cell's editor: its text, and the editor closed; none, nothing opened.
  std::string Edited() {
    Key(Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!editor) return "none";
    const std::string text = editor->text().toStdString();
    QTest::keyClick(editor, Qt::Key_Escape);
    view_.setFocus();
    return text;
  }
};

// Painted A B C D with C's name current; then C A D B, not yet painted. Each move of the
// current cell goes among the rows shown, from C; where it would reach rows that were not on
// screen it does nothing, and the key after it acts on nothing current.
TEST_F(StaleInputTest, AKeyMadeBeforeARebuildWasPaintedMovesAmongTheRowsShown) {
  list_.editableColumns = {true, true};
  list_.keepsSelectionThroughRefill = true;
  struct Case {
    const char* name;
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
    std::string current;  // then
    std::string edited;   // what F2 then opens
    std::string selected;
  };
  const Qt::KeyboardModifiers none = Qt::NoModifier;
  const std::vector<Case> cases = {
      {"Tab: C's other cell", {{Qt::Key_Tab, none}}, "C+", "C+", "C"},
      {"Tab twice: on from C's row to D's, as shown", {{Qt::Key_Tab, none}, {Qt::Key_Tab, none}}, "D", "D", "D"},
      {"Shift+Tab: back to B's last cell", {{Qt::Key_Backtab, Qt::ShiftModifier}}, "B+", "B+", "B"},
      {"Down: D, shown below C", {{Qt::Key_Down, none}}, "D", "D", "D"},
      {"Up: B, shown above C", {{Qt::Key_Up, none}}, "B", "B", "B"},
      {"End, then Home", {{Qt::Key_End, none}, {Qt::Key_Home, none}}, "C", "C", "C"},
      {"Shift+Down: C and D, the records shown between", {{Qt::Key_Down, Qt::ShiftModifier}}, "D", "D", "CD"},
      {"Ctrl+Down: the current cell alone moves", {{Qt::Key_Down, Qt::ControlModifier}}, "D", "D", "C"},
      {"Page Down: rows not shown, nothing", {{Qt::Key_PageDown, none}}, "C", "none", "C"},
      {"Ctrl+End: nothing, nor does Tab after it", {{Qt::Key_End, Qt::ControlModifier}, {Qt::Key_Tab, none}}, "C",
       "none", "C"},
      {"Ctrl+A: all the rows as they stand, nothing", {{Qt::Key_A, Qt::ControlModifier}}, "C", "C", "C"},
      {"typing's search among rows not shown: nothing", {{Qt::Key_B, none}}, "C", "C", "C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list_.SetSelectedRanges({});
    FillTwoColumns({0, 1, 2, 3});
    QApplication::processEvents();
    view_.setFocus();
    Click(shown_[2]);
    QApplication::processEvents();
    FillTwoColumns({2, 0, 3, 1});
    for (const auto& [key, modifiers] : c.keys) Key(key, modifiers);
    EXPECT_EQ(Current(), c.current);
    EXPECT_EQ(Selected(), c.selected);
    EXPECT_EQ(Edited(), c.edited);
    QApplication::processEvents();  // painted: keys act on the table as it stands again
  }
  list_.keepsSelectionThroughRefill = false;
}

// The same keys on rows that only their texts changed: every row keeps its number, and the
// toolkit's own move holds, a page on included.
TEST_F(StaleInputTest, AKeyMadeBeforeATextChangeWasPaintedMovesAsTheToolkitDoes) {
  FillNumbered(60);
  view_.setFocus();
  Click(Centre(2));
  QApplication::processEvents();
  list_.SetCell(40, 0, "40x");
  view_.Sync();
  Key(Qt::Key_PageDown, Qt::ShiftModifier);
  const int page = view_.currentIndex().row();
  EXPECT_GT(page, 5);
  EXPECT_EQ(list_.SelectedRanges(), (ListBox::RowRanges{{2, page}}));
}

// The start of a Shift+click range is the record the user last pressed: gone, the range
// does nothing; off the rows shown, it is known only while every row keeps its number.
TEST_F(StaleInputTest, AShiftClickRangeRunsFromTheStartTheUserSaw) {
  // Painted A B C D; D clicked; then D goes, not yet painted; Shift+click on C.
  Click(shown_[3]);
  QApplication::processEvents();
  Fill({0, 1, 2});
  Click(shown_[2], Qt::ShiftModifier);
  EXPECT_EQ(Selected(), "") << "C and B were never between D and C";

  // 60 rows, "02" clicked, the table scrolled to its end and painted; then a cell's text
  // changes, and a Shift+click on "55" is taken before it is painted.
  FillNumbered(60);
  Click(Centre(2));
  view_.scrollToBottom();
  QApplication::processEvents();
  const QPoint at = Centre(55);
  list_.SetCell(10, 0, "10x");
  view_.Sync();
  Click(at, Qt::ShiftModifier);
  EXPECT_EQ(list_.SelectedRanges(), (ListBox::RowRanges{{2, 55}}));

  // The same, but the rows reordered: the records between are not known.
  FillNumbered(60);
  Click(Centre(2));
  view_.scrollToBottom();
  QApplication::processEvents();
  std::vector<size_t> reversed;
  for (size_t i = 60; i-- > 0;) reversed.push_back(i);
  Fill(reversed);
  Click(at, Qt::ShiftModifier);
  EXPECT_EQ(Selected(), "");
}

// A Ctrl+click or Ctrl+drag is decided on the selection shown: where a rebuild changed it
// since, nothing happens; where the rebuild kept the same records selected, it toggles.
TEST_F(StaleInputTest, AToggleIsDecidedOnTheSelectionShown) {
  struct Case {
    const char* name;
    bool keepsSelection;
    bool drag;
    std::string selected;
  };
  const std::vector<Case> cases = {
      {"a rebuild that dropped the selection: B is not put in", false, false, ""},
      {"the same with a Ctrl+drag over B and C", false, true, ""},
      {"a rebuild that kept it: B taken out", true, false, "ACD"},
      {"the same with a Ctrl+drag over B and C", true, true, "AD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list_.keepsSelectionThroughRefill = c.keepsSelection;
    Fill({0, 1, 2, 3});
    QApplication::processEvents();
    Click(shown_[0]);
    Click(shown_[3], Qt::ShiftModifier);
    QApplication::processEvents();
    ASSERT_EQ(Selected(), "ABCD");
    Fill({3, 2, 1, 0});
    view_.Sync();
    Send(QEvent::MouseButtonPress, shown_[1], Qt::LeftButton, Qt::ControlModifier);
    if (c.drag) Send(QEvent::MouseMove, shown_[2], Qt::LeftButton, Qt::ControlModifier);
    Send(QEvent::MouseButtonRelease, c.drag ? shown_[2] : shown_[1], Qt::LeftButton, Qt::ControlModifier);
    std::string selected = Selected();
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected, c.selected);
  }
  list_.keepsSelectionThroughRefill = false;
}

// The wheel's scroll counts once it is painted: a click taken before lands on the record that
// was shown under the pointer.
TEST_F(StaleInputTest, AClickAfterAWheelTurnNotYetPaintedLandsOnTheRecordShown) {
  FillNumbered(60);
  Wheel(Centre(1), 3);
  ASSERT_GE(view_.rowAt(0), 9) << "the wheel did not scroll";
  Click(shown_[1]);
  EXPECT_EQ(Selected(), "01");
  QApplication::processEvents();
  Click(shown_[1]);
  EXPECT_EQ(Selected(), Between(view_.rowAt(shown_[1].y()), view_.rowAt(shown_[1].y())));
}

// Inputs of every kind made against old layouts, in random order: none ever selects a record,
// or makes one current, that the layout it was made on did not show.
TEST_F(StaleInputTest, NoInputActsOnARecordThatItsLayoutDidNotShow) {
  constexpr int kRecords = 40;
  FillNumbered(kRecords);
  list_.SetColumnCount(2);
  std::mt19937 random(20261214);
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  std::vector<size_t> order(kRecords);
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  const auto selectedNames = [&] {
    std::set<std::string> names;
    for (int64_t row = 0; row < list_.RowCount(); ++row) {
      if (list_.Selected(row)) names.insert(std::string(list_.Cell(row, 0)));
    }
    return names;
  };
  view_.setFocus();
  for (int round = 0; round < 300; ++round) {
    // Shown: a random order, scroll and selection, painted.
    std::shuffle(order.begin(), order.end(), random);
    Fill(order);
    view_.verticalScrollBar()->setValue(pick(view_.verticalScrollBar()->maximum() + 1));
    if (pick(2)) Click(Centre(view_.rowAt(pick(view_.viewport()->height()))));
    QApplication::processEvents();
    // The rows on screen, and the current cell, which may be scrolled off them.
    std::set<std::string> shown = {CurrentRecord()};
    for (int row = view_.rowAt(0); row >= 0 && row < list_.RowCount() &&
                                   view_.rowViewportPosition(row) < view_.viewport()->height();
         ++row)
      shown.insert(std::string(list_.Cell(row, 0)));
    // Rebuilt, reordered, perhaps scrolled, not painted.
    std::shuffle(order.begin(), order.end(), random);
    Fill(std::vector<size_t>(order.begin(), order.begin() + kRecords - pick(4)));
    if (pick(3) == 0) Wheel(Centre(0), pick(5) - 2);
    const std::set<std::string> before = selectedNames();
    const std::string currentBefore = CurrentRecord();
    const QPoint at(Centre(0).x(), pick(view_.viewport()->height()));
    const QPoint to(Centre(0).x(), pick(view_.viewport()->height()));
    const Qt::KeyboardModifiers modifiers = std::vector<Qt::KeyboardModifiers>{
        Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier}[static_cast<size_t>(pick(3))];
    std::string input;
    switch (pick(4)) {
      case 0:
        input = "click";
        Click(at, modifiers);
        break;
      case 1:
        input = "drag";
        Send(QEvent::MouseButtonPress, at, Qt::LeftButton, modifiers);
        Send(QEvent::MouseMove, to, Qt::LeftButton, modifiers);
        Send(QEvent::MouseButtonRelease, to, Qt::LeftButton, modifiers);
        break;
      default: {
        const Qt::Key keys[] = {Qt::Key_Up,     Qt::Key_Down,     Qt::Key_Left, Qt::Key_Right, Qt::Key_Home,
                                Qt::Key_End,    Qt::Key_PageUp,   Qt::Key_PageDown, Qt::Key_Tab, Qt::Key_Backtab,
                                Qt::Key_Space,  Qt::Key_A,        Qt::Key_1};
        const Qt::Key key = keys[pick(static_cast<int>(std::size(keys)))];
        input = "key " + std::to_string(key);
        Key(key, modifiers);
        break;
      }
    }
    SCOPED_TRACE("round " + std::to_string(round) + ", " + input + " with modifiers " +
                 std::to_string(modifiers.toInt()));
    for (const std::string& name : selectedNames()) {
      if (!before.count(name)) {
        EXPECT_TRUE(shown.count(name)) << name << " selected, never shown";
      }
    }
    const std::string current = CurrentRecord();
    if (!current.empty() && current != currentBefore) {
      EXPECT_TRUE(shown.count(current)) << current << " made current, never shown";
    }
  }
}

}  // namespace
