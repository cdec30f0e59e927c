// Inputs of every kind taken after a table's rows, scroll or selection changed but before the
// table painted them again, as a window busy with a command takes them: each acts on the
// records shown when it was made, wherever they now stand, or does nothing.

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <memory>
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

// Keys that read the rows and the current cell but not the scroll act as the toolkit's own
// after a scroll that the user's own input made and the table has not painted yet: typing on
// after a search that scrolled, Ctrl+Space after Ctrl+Down scrolled, a search after the wheel.
TEST_F(StaleInputTest, KeysThatReadNoScrollActAsTheToolkitsAfterTheUsersOwnScroll) {
  records_.clear();
  std::vector<size_t> order;
  for (const char* name : {"WFTC", "AB12", "CD34", "ZZ1"}) records_.push_back(std::make_shared<std::string>(name));
  for (int i = 0; i < 60; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "M%02d", i);
    records_.push_back(std::make_shared<std::string>(name));
  }
  for (size_t i = 0; i < records_.size(); ++i) order.push_back(i);
  list_.editableColumns = {true};
  const int interval = QApplication::keyboardInputInterval();
  QApplication::setKeyboardInputInterval(150);
  struct Case {
    const char* name;
    bool wheel;                    // three notches first
    std::string clicked;           // clicked first, painted; none: WFTC current
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;  // then at once
    std::string current;
    std::string selected;
  };
  const Qt::KeyboardModifiers none = Qt::NoModifier, ctrl = Qt::ControlModifier;
  const std::vector<Case> cases = {
      {"m53 typed at once, m5 scrolled", false, "", {{Qt::Key_M, none}, {Qt::Key_5, none}, {Qt::Key_3, none}}, "M53",
       "M53"},
      {"m03 typed at once, nothing scrolled", false, "", {{Qt::Key_M, none}, {Qt::Key_0, none}, {Qt::Key_3, none}},
       "M03", "M03"},
      {"Ctrl+Down three times, the third scrolled, then Ctrl+Space", false, "M13",
       {{Qt::Key_Down, ctrl}, {Qt::Key_Down, ctrl}, {Qt::Key_Down, ctrl}, {Qt::Key_Space, ctrl}}, "M16", "M13M16"},
      {"three wheel notches, then c", true, "", {{Qt::Key_C, none}}, "CD34", "CD34"},
      {"three wheel notches, then Space", true, "", {{Qt::Key_Space, none}}, "WFTC", "WFTC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fill(order);
    view_.scrollToTop();
    view_.setFocus();
    Click(Centre(0));
    QApplication::processEvents();
    if (!c.clicked.empty()) {
      for (int row = 0; row < list_.RowCount(); ++row) {
        if (list_.Cell(row, 0) == c.clicked) Click(Centre(row));
      }
      QApplication::processEvents();
    }
    ASSERT_GE(view_.rowAt(view_.viewport()->height() - 1), 0) << "the rows fill the view";
    QTest::qWait(QApplication::keyboardInputInterval() + 20);  // the case before's search is over
    if (c.wheel) Wheel(Centre(1), 3);
    for (const auto& [key, modifiers] : c.keys) Key(key, modifiers);
    EXPECT_EQ(CurrentRecord(), c.current);
    EXPECT_EQ(Selected(), c.selected);
    if (c.selected == c.current) {
      EXPECT_EQ(Edited(), c.current) << "F2 edits the record the keys reached";
    }
  }
  list_.editableColumns = {};
  QApplication::setKeyboardInputInterval(interval);
}

// An input method's text is typing's search by other means: behind a reorder not yet painted
// it finds nothing among rows the user never saw; after the user's own wheel it finds on.
TEST_F(StaleInputTest, AnInputMethodsTextSearchesAsTypingDoes) {
  const auto commit = [&](const char* text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(&view_, &event);
  };
  FillNumbered(60);
  view_.setFocus();
  Click(Centre(1));
  QApplication::processEvents();
  std::vector<size_t> reversed;
  for (size_t i = 60; i-- > 0;) reversed.push_back(i);
  Fill(reversed);
  commit("4");
  EXPECT_EQ(CurrentRecord(), "01") << "searched among rows never shown";
  QApplication::processEvents();

  FillNumbered(60);
  Click(Centre(1));
  QApplication::processEvents();
  QTest::qWait(QApplication::keyboardInputInterval() + 20);  // a search of its own
  Wheel(Centre(1), 3);
  commit("4");
  EXPECT_EQ(CurrentRecord(), "40");
}

// A cached lookup of a shown row finds what the list's own lookup finds: rows with no record
// of their own are told apart by their number, not by where they stood on screen.
TEST_F(StaleInputTest, AClickAfterEachUnpaintedWheelNotchLandsOnTheRowShownOnRowsWithNoRecord) {
  for (const bool tagged : {true, false}) {
    SCOPED_TRACE(tagged ? "tagged" : "untagged");
    FillNumbered(60);
    if (!tagged) {
      list_.DeleteAllRows();
      for (const auto& record : records_) list_.AddRow({*record}, nullptr);
      view_.Sync();
    }
    view_.scrollToTop();
    QApplication::processEvents();
    const QPoint at = Centre(1);
    std::string clicked;
    for (int click = 0; click < 3; ++click) {
      const std::string shown(list_.Cell(view_.rowAt(at.y()), 0));
      Wheel(at, 1);
      Click(at);
      clicked += Selected() + " ";
      EXPECT_EQ(Selected(), shown);
      QApplication::processEvents();
    }
    EXPECT_EQ(clicked, "01 02 03 ");
  }
}

// A release on a record that a wheel turn not yet painted put off the view ends the drag there:
// the toolkit is left no gesture that its timer would go on scrolling and selecting with.
TEST_F(StaleInputTest, ADragReleasedOnARecordNowOffTheViewEndsThere) {
  FillNumbered(60);
  view_.scrollToTop();
  QApplication::processEvents();
  const QPoint edge(Centre(0).x(), view_.viewport()->height() - 4);
  const std::string last(list_.Cell(view_.rowAt(edge.y()), 0));
  Send(QEvent::MouseButtonPress, Centre(2));
  Send(QEvent::MouseMove, edge);
  Send(QEvent::MouseMove, edge);  // held at the edge: the toolkit scrolls on
  Wheel(Centre(2), 4);
  ASSERT_GT(view_.rowAt(0), std::stoi(last)) << "the record let go on is off the view";
  Send(QEvent::MouseButtonRelease, edge);
  const std::string selected = Selected();
  EXPECT_EQ(selected, Between(2, std::stoi(last)));
  EXPECT_EQ(CurrentRecord(), last);
  QTest::qWait(300);
  EXPECT_EQ(Selected(), selected) << "nothing selected after the release";
  EXPECT_EQ(CurrentRecord(), last);
}

// The toolkit's own table over the rows that a view showed: what an input made against them
// does where nothing it reads changed since they were painted.
class Twin {
 public:
  explicit Twin(const QTableView& like) {
    view_.setModel(&model_);
    view_.setSelectionBehavior(like.selectionBehavior());
    view_.setSelectionMode(like.selectionMode());
    view_.setEditTriggers(like.editTriggers());
    view_.setTabKeyNavigation(like.tabKeyNavigation());
    view_.setShowGrid(false);
    view_.setWordWrap(false);
    view_.setHorizontalScrollBarPolicy(like.horizontalScrollBarPolicy());
    view_.setVerticalScrollBarPolicy(like.verticalScrollBarPolicy());
    view_.verticalHeader()->hide();
    view_.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_.verticalHeader()->setDefaultSectionSize(like.verticalHeader()->defaultSectionSize());
    view_.horizontalHeader()->setStretchLastSection(false);
    view_.resize(like.size());
    view_.show();
  }

  // The rows, column widths and scroll of `view`, over `list`; nothing current or selected, and
  // the keyboard's search begun anew.
  void Mirror(const ListBox& list, const QTableView& view) {
    model_.clear();
    model_.setColumnCount(list.ColumnCount());
    for (int64_t row = 0; row < list.RowCount(); ++row) {
      QList<QStandardItem*> items;
      for (int column = 0; column < list.ColumnCount(); ++column) {
        items.append(new QStandardItem(QString::fromStdString(std::string(list.Cell(row, column)))));
        items.back()->setEditable(false);
      }
      model_.appendRow(items);
    }
    for (int column = 0; column < list.ColumnCount(); ++column) view_.setColumnWidth(column, view.columnWidth(column));
    view_.keyboardSearch({});
    view_.selectionModel()->clear();
    view_.verticalScrollBar()->setValue(view.verticalScrollBar()->value());
  }

  QTableView& View() { return view_; }
  std::string Current() const {
    const QModelIndex current = view_.currentIndex();
    return current.isValid() ? model_.index(current.row(), 0).data().toString().toStdString() : std::string();
  }
  std::set<std::string> Selected() const {
    std::set<std::string> names;
    for (const QModelIndex& row : view_.selectionModel()->selectedRows())
      names.insert(row.data().toString().toStdString());
    return names;
  }

 private:
  QStandardItemModel model_;
  QTableView view_;
};

// Inputs of every kind made against old layouts, in random order, some on rows with no record
// of their own, some after the user's own wheel turns and keys that scrolled, some after a wait
// for the paint. Where the rows were rebuilt since, none ever selects a record, or makes one
// current, that the layout it was made on did not show; where only the user's own inputs
// changed the table since, each does what the toolkit's own table does over the rows shown.
TEST_F(StaleInputTest, NoInputActsOnARecordThatItsLayoutDidNotShow) {
  constexpr int kRecords = 40;
  FillNumbered(kRecords);
  list_.SetColumnCount(2);
  list_.SetColumnWidths("1*,1*");
  view_.Sync();
  view_.ApplyColumnWidths();
  Twin twin(view_);
  std::mt19937 random(20261215);
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  std::vector<size_t> order(kRecords);
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  const auto fill = [&](const std::vector<size_t>& rows, bool tagged) {
    list_.DeleteAllRows();
    for (size_t i : rows) list_.AddRow({*records_[i], *records_[i] + "+"}, tagged ? records_[i] : nullptr);
    view_.Sync();
  };
  const auto selectedNames = [&] {
    std::set<std::string> names;
    for (int64_t row = 0; row < list_.RowCount(); ++row) {
      if (list_.Selected(row)) names.insert(std::string(list_.Cell(row, 0)));
    }
    return names;
  };
  const auto sendTwin = [&](QEvent::Type type, QPoint at, Qt::KeyboardModifiers modifiers) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, at, twin.View().viewport()->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, modifiers);
    QApplication::sendEvent(twin.View().viewport(), &event);
  };
  const auto clickBoth = [&](QPoint at, Qt::KeyboardModifiers modifiers) {
    Click(at, modifiers);
    sendTwin(QEvent::MouseButtonPress, at, modifiers);
    sendTwin(QEvent::MouseButtonRelease, at, modifiers);
  };
  const auto keyBoth = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
    Key(key, modifiers);
    QTest::keyClick(&twin.View(), key, modifiers);
  };
  // A key of those the user types at a table; Tab only as the platform sends it.
  const auto randomKey = [&](Qt::KeyboardModifiers& modifiers) {
    const Qt::Key keys[] = {Qt::Key_Up,   Qt::Key_Down,   Qt::Key_Left,     Qt::Key_Right, Qt::Key_Home,
                            Qt::Key_End,  Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Tab,   Qt::Key_Backtab,
                            Qt::Key_Space, Qt::Key_A,     Qt::Key_1,        Qt::Key_2,     Qt::Key_3};
    const Qt::Key key = keys[pick(static_cast<int>(std::size(keys)))];
    if (key == Qt::Key_Tab) modifiers &= ~Qt::ShiftModifier;
    if (key == Qt::Key_Backtab) modifiers |= Qt::ShiftModifier;
    return key;
  };
  // Painted at once: the platform may hold a paint for its next frame.
  const auto paint = [&] {
    QApplication::processEvents();
    view_.viewport()->repaint();
  };
  view_.setFocus();
  bool tagged = true;
  for (int round = 0; round < 300; ++round) {
    const bool rebuilt = pick(2) == 0;
    // Shown: a random order, scroll and selection, painted. Some rounds keep the rows as they
    // stand, so that the list's lookups of one revision serve layouts of several scrolls.
    view_.keyboardSearch({});
    if (rebuilt || pick(2) == 0) {
      tagged = pick(3) != 0;
      std::shuffle(order.begin(), order.end(), random);
      fill(order, tagged);
    }
    view_.verticalScrollBar()->setValue(pick(view_.verticalScrollBar()->maximum() + 1));
    paint();
    twin.Mirror(list_, view_);
    // Where the twin is compared, both start from the same click: the same current cell,
    // selection and start of a range.
    if (!rebuilt || pick(2)) clickBoth(Centre(view_.rowAt(pick(view_.viewport()->height()))), Qt::NoModifier);
    paint();
    if (pick(4) == 0) QTest::qWait(pick(60));  // time for the toolkit's timers
    const int paintedScroll = view_.verticalScrollBar()->value();
    // The rows on screen, and the current cell, which may be scrolled off them.
    std::set<std::string> shown = {CurrentRecord()};
    for (int row = view_.rowAt(0); row >= 0 && row < list_.RowCount() &&
                                   view_.rowViewportPosition(row) < view_.viewport()->height();
         ++row)
      shown.insert(std::string(list_.Cell(row, 0)));
    // Then, none of it painted: a rebuild, the user's wheel, the user's keys.
    std::string made;
    if (rebuilt) {
      std::shuffle(order.begin(), order.end(), random);
      fill(std::vector<size_t>(order.begin(), order.begin() + kRecords - pick(4)), tagged);
      made += "rebuilt, ";
    }
    if (pick(3) == 0) {
      const int notches = pick(5) - 2;
      Wheel(Centre(0), notches);
      made += "wheel " + std::to_string(notches) + ", ";
    }
    if (!rebuilt && pick(2)) {
      for (int k = pick(3); k >= 0; --k) {
        Qt::KeyboardModifiers modifiers = pick(3) == 0 ? Qt::ControlModifier : Qt::NoModifier;
        const Qt::Key key = std::vector<Qt::Key>{Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_1, Qt::Key_2,
                                                 Qt::Key_3}[static_cast<size_t>(pick(6))];
        if (key >= Qt::Key_1 && key <= Qt::Key_3) modifiers = Qt::NoModifier;
        keyBoth(key, modifiers);
        made += "key " + std::to_string(key) + "+" + std::to_string(modifiers.toInt()) + ", ";
      }
    }
    const std::set<std::string> before = selectedNames();
    const std::string currentBefore = CurrentRecord();
    const QPoint at(Centre(0).x(), pick(view_.viewport()->height()));
    const QPoint to(Centre(0).x(), pick(view_.viewport()->height()));
    Qt::KeyboardModifiers modifiers = std::vector<Qt::KeyboardModifiers>{
        Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier}[static_cast<size_t>(pick(3))];
    // A point is read against the scroll painted: the twin's stands there.
    const auto pointOnTwin = [&] { twin.View().verticalScrollBar()->setValue(paintedScroll); };
    switch (pick(4)) {
      case 0:
        made += "click";
        Click(at, modifiers);
        pointOnTwin();
        sendTwin(QEvent::MouseButtonPress, at, modifiers);
        sendTwin(QEvent::MouseButtonRelease, at, modifiers);
        break;
      case 1:
        made += "drag";
        Send(QEvent::MouseButtonPress, at, Qt::LeftButton, modifiers);
        Send(QEvent::MouseMove, to, Qt::LeftButton, modifiers);
        Send(QEvent::MouseButtonRelease, to, Qt::LeftButton, modifiers);
        pointOnTwin();
        sendTwin(QEvent::MouseButtonPress, at, modifiers);
        sendTwin(QEvent::MouseMove, to, modifiers);
        sendTwin(QEvent::MouseButtonRelease, to, modifiers);
        break;
      default: {
        const Qt::Key key = randomKey(modifiers);
        made += "key " + std::to_string(key);
        keyBoth(key, modifiers);
        break;
      }
    }
    SCOPED_TRACE("round " + std::to_string(round) + (tagged ? " (tagged): " : " (untagged): ") + made +
                 " with modifiers " + std::to_string(modifiers.toInt()));
    if (!rebuilt) {
      EXPECT_EQ(CurrentRecord(), twin.Current());
      EXPECT_EQ(selectedNames(), twin.Selected());
      continue;
    }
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
