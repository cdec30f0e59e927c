// The "Data" page's tables driven from the keyboard through the real window, offscreen:
// the keys after a stored cell go on from its record, Tab and Shift+Tab typed at key speed
// store each cell before the next editor opens, a Return typed ahead of a store is not
// lost, and a right-click command acts on the record the user clicked while an edit of
// another record waits to be stored.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>
#include <memory>
#include <string>
#include <vector>

#include "core/shell/Timestamp.h"
#include "gui/platform/ListBoxView.h"
#include "gui/window/AppWindowFixture.h"
#include "gui/window/ContextMenu.h"
#include "gui/window/TypedKeys.h"

using namespace skein;
using test::Key;
using test::TypeAtOnce;

namespace {

using Texts = std::vector<std::string>;

// Three messages, four soundings that one edit can fold together, three merge pairs as
// "Add Entry" makes them; the window active with the "Data" page shown.
class TableKeysTest : public test::AppWindowFixture {
 protected:
  TableKeysTest() : AppWindowFixture("table-keys-test") {}

  void SetUp() override {
    AppWindowFixture::SetUp();
    NewProject();
    RunCommand([&] { State().tabPanelValue = 0; });
    Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
  }

  void NewProject() {
    Project().messages.clear();
    Project().soundings.clear();
    Project().callsignPairsToMerge.clear();
    const double t = TimestampFromParts(2024, 5, 6, 7, 0, 0);
    const char* messages[][2] = {{"ABC", "DEF"}, {"BOB1", "WFTC"}, {"AB12", "CD34"}};
    for (int i = 0; i < 3; ++i) {
      auto m = std::make_shared<MessageClass>();
      m->toCallsign = messages[i][0];
      m->fromCallsign = messages[i][1];
      m->frequency = 7000 + i;
      m->mode = "USB";
      m->timestamp = t + 60 * i;
      Project().messages.push_back(m);
    }
    int i = 0;
    for (const char* from : {"SNA", "SNB", "SNC", "SND"}) {
      auto s = std::make_shared<SoundingClass>();
      s->fromCallsign = from;
      s->frequency = 7102.5;
      s->mode = "USB";
      s->timestamps = {t + 60 * i++};
      s->count = 1;
      Project().soundings.push_back(s);
    }
    for (int p = 0; p < 3; ++p) {
      auto pair = std::make_shared<CallsignPairClass>();
      pair->callsign1 = "Callsign 1";
      pair->callsign2 = "Callsign 2";
      Project().callsignPairsToMerge.push_back(pair);
    }
    Choose("EditUpdateNetworks");
    Project().dirty = false;
  }

  ListBoxView& View(const std::string& name) { return *Window().ListView(name); }

  // Each table's records as the project holds them, in the project's order.
  Texts Records(const std::string& table) {
    Texts texts;
    if (table == "ListboxInput") {
      for (const auto& m : Project().messages) texts.push_back(std::string(m->toCallsign) + " " + m->fromCallsign);
    } else if (table == "ListboxSoundings") {
      for (const auto& s : Project().soundings) texts.push_back(s->fromCallsign + " " + std::to_string(s->count));
    } else {
      for (const auto& p : Project().callsignPairsToMerge) texts.push_back(p->callsign1 + "|" + p->callsign2);
    }
    return texts;
  }

  // The table focused, its current cell (row, column), as a click there leaves it.
  ListBoxView& FocusCell(const std::string& table, int row, int column) {
    ListBoxView& view = View(table);
    view.setFocus();
    view.setCurrentIndex(view.model()->index(row, column));
    return view;
  }

  // Messages from WFTC, AB12, CD34, ZZ1 and M00 to M59, more than the table shows at once.
  void LongProject() {
    Project().messages.clear();
    Project().soundings.clear();
    Project().callsignPairsToMerge.clear();
    std::vector<std::string> from = {"WFTC", "AB12", "CD34", "ZZ1"};
    for (int i = 0; i < 60; ++i) from.push_back((i < 10 ? "M0" : "M") + std::to_string(i));
    const double t = TimestampFromParts(2024, 5, 6, 7, 0, 0);
    for (size_t i = 0; i < from.size(); ++i) {
      auto m = std::make_shared<MessageClass>();
      m->toCallsign = "ABC";
      m->fromCallsign = from[i];
      m->frequency = 7000;
      m->mode = "USB";
      m->timestamp = t + 60.0 * static_cast<double>(i);
      Project().messages.push_back(m);
    }
    Choose("EditUpdateNetworks");
    Project().dirty = false;
  }

  // The senders of the messages selected in the table, in its order.
  std::string SelectedSenders() {
    std::string senders;
    const ListBox& list = State().ListboxInput;
    for (int64_t row = 0; row < list.RowCount(); ++row) {
      if (list.Selected(row)) senders += std::string(list.Cell(row, 3)) + " ";
    }
    return senders;
  }

  // Whether a cell's editor shows in the table.
  static bool Editing(ListBoxView& view) {
    for (const QLineEdit* editor : view.viewport()->findChildren<QLineEdit*>()) {
      if (editor->isVisible()) return true;
    }
    return false;
  }

  // Every event the keys brought has run: the user paused.
  static void Pause() {
    for (int k = 0; k < 3; ++k) QApplication::processEvents();
  }
};

const char* const kTables[] = {"ListboxInput", "ListboxSoundings", "ListboxCallsignPairsToMerge"};

struct TypedCase {
  const char* name;
  const char* table;
  int row;
  int column;
  std::vector<Key> keys;        // typed at once
  std::vector<Key> afterPause;  // typed once those keys' events have run
  Texts records;                // the table's records then; the other tables' stay as they were
};

// Keys that end a cell's edit store it before anything reads the table: the keys after it
// act from the edited record, an editor opened next starts from what was stored, and no
// key is lost or sent to another cell, however fast they come.
TEST_F(TableKeysTest, EveryKeyActsOnTheTableAsTheKeysBeforeItLeftIt) {
  const Qt::Key F2 = Qt::Key_F2, End = Qt::Key_End, Return = Qt::Key_Return, Tab = Qt::Key_Tab, Down = Qt::Key_Down,
                Up = Qt::Key_Up;
  const Key backTab{Qt::Key_Backtab, Qt::ShiftModifier};
  const Key selectAll{Qt::Key_A, Qt::ControlModifier};
  const Texts pairs{"Callsign 1|Callsign 2", "Callsign 1|Callsign 2", "Callsign 1|Callsign 2"};
  const std::vector<TypedCase> cases = {
      // A stored cell keeps the keyboard's place.
      {"Return, a pause, F2 again", "ListboxInput", 2, 3, {F2, End, 'X', Return}, {F2, End, 'Y', Return},
       {"ABC DEF", "BOB1 WFTC", "AB12 CD34XY"}},
      {"Return, a pause, Up and Down, F2", "ListboxInput", 2, 3, {F2, End, 'X', Return},
       {Up, Down, F2, End, 'Y', Return}, {"ABC DEF", "BOB1 WFTC", "AB12 CD34XY"}},
      {"merge pairs: Return, a pause, Down, F2", "ListboxCallsignPairsToMerge", 1, 1, {F2, End, 'X', Return},
       {Down, F2, End, 'Y', Return}, {"Callsign 1|Callsign 2", "Callsign 1|Callsign 2X", "Callsign 1|Callsign 2Y"}},
      {"soundings: a fold, a pause, F2 on the sounding it joined", "ListboxSoundings", 3, 1,
       {F2, selectAll, 'S', 'N', 'A', Return}, {F2, End, 'Z', Return}, {"SNAZ 2", "SNB 1", "SNC 1"}},
      {"soundings: a fold, then at once F2 on the sounding it joined", "ListboxSoundings", 3, 1,
       {F2, selectAll, 'S', 'N', 'A', Return, F2, End, 'Z', Return}, {}, {"SNAZ 2", "SNB 1", "SNC 1"}},
      // Tab and Shift+Tab at key speed, typing between.
      {"Tab and Shift+Tab with typing between", "ListboxInput", 1, 2,
       {F2, End, 'X', Tab, End, 'Y', backTab, End, 'Z', Tab, End, 'W', Return}, {},
       {"ABC DEF", "BOB1XZ WFTCYW", "AB12 CD34"}},
      {"Tab then Shift+Tab", "ListboxInput", 0, 2, {F2, End, 'X', Tab, backTab, End, 'Y', Return}, {},
       {"ABCXY DEF", "BOB1 WFTC", "AB12 CD34"}},
      {"Shift+Tab then Tab", "ListboxInput", 0, 3, {F2, End, 'X', backTab, Tab, End, 'Z', Return}, {},
       {"ABC DEFXZ", "BOB1 WFTC", "AB12 CD34"}},
      {"merge pairs: Tab and Shift+Tab at once", "ListboxCallsignPairsToMerge", 0, 0,
       {F2, End, 'X', Tab, backTab, Return}, {}, {"Callsign 1X|Callsign 2", pairs[1], pairs[2]}},
      // A Return typed ahead of the store, and keys after it for the table.
      {"a Return typed ahead", "ListboxInput", 0, 2, {F2, End, 'X', Tab, End, 'Z', Return}, {'G', Down},
       {"ABCX DEFZ", "BOB1 WFTC", "AB12 CD34"}},
      {"merge pairs: a Return typed ahead", "ListboxCallsignPairsToMerge", 2, 0,
       {F2, End, 'X', Tab, End, 'Z', Return}, {'G', Up}, {pairs[0], pairs[1], "Callsign 1X|Callsign 2Z"}},
  };
  for (const TypedCase& c : cases) {
    SCOPED_TRACE(c.name);
    NewProject();
    std::vector<Texts> before;
    for (const char* table : kTables) before.push_back(Records(table));
    ListBoxView& view = FocusCell(c.table, c.row, c.column);
    TypeAtOnce(c.keys);
    Pause();
    TypeAtOnce(c.afterPause);
    Pause();

    for (size_t t = 0; t < std::size(kTables); ++t) {
      EXPECT_EQ(Records(kTables[t]), kTables[t] == std::string(c.table) ? c.records : before[t]) << kTables[t];
    }
    EXPECT_FALSE(Editing(view));
    EXPECT_EQ(QApplication::focusWidget(), &view);
  }
}

// The keys that follow a stored cell move from its record to the next one.
TEST_F(TableKeysTest, AStoredCellStaysCurrentAndSelectedOnItsRecord) {
  ListBoxView& view = FocusCell("ListboxInput", 1, 3);
  TypeAtOnce({Qt::Key_F2, Qt::Key_End, 'X', Qt::Key_Return});
  Pause();
  EXPECT_EQ(view.currentIndex(), view.model()->index(1, 3));
  EXPECT_EQ(State().ListboxInput.SelectedRanges(), (ListBox::RowRanges{{1, 1}}));
  TypeAtOnce({Qt::Key_Down});
  EXPECT_EQ(view.currentIndex(), view.model()->index(2, 3));
  EXPECT_EQ(State().ListboxInput.SelectedRanges(), (ListBox::RowRanges{{2, 2}}));
}

// A search typed on after the search before it scrolled the table, Ctrl+Space after Ctrl+Down
// scrolled it, and a search after the wheel's scroll reach the record the user typed, though
// the table has not painted the scroll yet: none of them reads the scroll.
TEST_F(TableKeysTest, KeysThatReadNoScrollReachTheRecordTypedBeforeTheScrollIsPainted) {
  const int interval = QApplication::keyboardInputInterval();
  QApplication::setKeyboardInputInterval(150);
  struct Case {
    const char* name;
    const char* current;  // clicked first
    int notches;          // of the wheel, then
    std::vector<Key> keys;
    const char* selected;  // then
    const char* stored;    // F2 End X Return then store this sender
  };
  const Key ctrlDown{Qt::Key_Down, Qt::ControlModifier};
  const std::vector<Case> cases = {
      {"m53 at once: m5 scrolls to M50", "WFTC", 0, {'m', '5', '3'}, "M53 ", "M53X"},
      {"m03 at once: nothing scrolls", "WFTC", 0, {'m', '0', '3'}, "M03 ", "M03X"},
      {"Ctrl+Down three times, the third scrolling, then Ctrl+Space", "M13", 0,
       {ctrlDown, ctrlDown, ctrlDown, Key(Qt::Key_Space, Qt::ControlModifier)}, "M13 M16 ", nullptr},
      {"three wheel notches, then c", "WFTC", 3, {'c'}, "CD34 ", "CD34X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LongProject();
    ListBoxView& view = View("ListboxInput");
    int row = 0;
    while (row < view.model()->rowCount() && State().ListboxInput.Cell(row, 3) != c.current) ++row;
    ASSERT_LT(row, view.model()->rowCount());
    view.scrollToTop();
    FocusCell("ListboxInput", row, 3);
    Pause();
    ASSERT_LT(view.rowAt(view.viewport()->height() - 1), 40) << "the rows fill the table, M50 below them";
    QTest::qWait(QApplication::keyboardInputInterval() + 20);  // the case before's search is over
    if (c.notches) {
      const QPoint at = view.viewport()->rect().center();
      QWheelEvent wheel(at, view.viewport()->mapToGlobal(at), {}, QPoint(0, -120 * c.notches), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(view.viewport(), &wheel);
    }
    TypeAtOnce(c.keys);
    if (c.stored) TypeAtOnce({Qt::Key_F2, Qt::Key_End, 'X', Qt::Key_Return});
    Pause();
    EXPECT_EQ(SelectedSenders(), c.stored ? std::string(c.stored) + " " : std::string(c.selected));
    if (!c.stored) continue;
    int edited = 0;
    for (const auto& m : Project().messages) edited += m->fromCallsign == c.stored;
    EXPECT_EQ(edited, 1) << "the record typed got the X";
  }
  QApplication::setKeyboardInputInterval(interval);
}

// While the fold of an edited sounding waits to be stored, a right-click on another row
// and a choice from its menu act on the sounding clicked, wherever the fold moves it.
TEST_F(TableKeysTest, AContextMenuCommandActsOnTheRecordClickedWhileAnEditWaits) {
  ListBoxView& soundings = View("ListboxSoundings");
  FocusCell("ListboxSoundings", 0, 1);
  TypeAtOnce({Qt::Key_F2, {Qt::Key_A, Qt::ControlModifier}, 'S', 'N', 'B'});
  ASSERT_TRUE(Editing(soundings));
  const QRect snc = soundings.visualRect(soundings.model()->index(2, 1));
  ASSERT_EQ(soundings.model()->index(2, 1).data().toString(), "SNC");
  QTest::mousePress(soundings.viewport(), Qt::RightButton, {}, snc.center());
  EXPECT_TRUE(test::ChooseFromContextMenu(*soundings.viewport(), snc.center(), {"Delete Sounding"}));
  QTest::mouseRelease(soundings.viewport(), Qt::RightButton, {}, snc.center());
  Pause();
  EXPECT_EQ(Records("ListboxSoundings"), (Texts{"SNB 2", "SND 1"}));
  EXPECT_EQ(soundings.model()->rowCount(), 2);
}

}  // namespace
