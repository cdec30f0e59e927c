// The tables of the "Data" and "Lists" pages under the pointer, through the real window,
// offscreen: a click, right-click or double-click made while a finished edit waits to be
// stored acts on the record that was under the pointer, however the store moves, folds or
// refills the rows; and the current cell stays on its own record (a callsign, not its
// network; a folded record's survivor) through a sort or a fold.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QAbstractItemView>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/platform/ListBoxView.h"
#include "gui/window/ContextMenu.h"
#include "gui/window/TableWindowFixture.h"
#include "gui/window/TypedKeys.h"

using namespace skein;
using test::Key;
using test::TypeAtOnce;

namespace {

using test::Texts;

class TablePointerTest : public test::TableWindowFixture {
 protected:
  TablePointerTest() : TableWindowFixture("table-pointer-test") {}
};

// How long passes between the click that ends the edit and the pointer action.
enum class Gap { kNone, kEventsRun, k150Ms, kAfterTheStore };

struct PointerCase {
  const char* name;
  const char* table;
  const char* deleteItem;
  Gap gap;
  bool doubleClick;
};

// The edit folds the first record into the second; the click that ends it lands on the
// last row; then the third record, as shown, is right-clicked and deleted, or double-clicked.
TEST_F(TablePointerTest, APointerActionWhileAnEditWaitsActsOnTheRecordShownUnderIt) {
  const std::vector<PointerCase> cases = {
      {"soundings: right-click queued behind the click", "ListboxSoundings", "Delete Sounding", Gap::kNone, false},
      {"soundings: right-click once the click's events ran", "ListboxSoundings", "Delete Sounding", Gap::kEventsRun,
       false},
      {"soundings: right-click 150 ms later", "ListboxSoundings", "Delete Sounding", Gap::k150Ms, false},
      {"soundings: right-click just after the store", "ListboxSoundings", "Delete Sounding", Gap::kAfterTheStore,
       false},
      {"soundings: double-click", "ListboxSoundings", nullptr, Gap::kEventsRun, true},
      {"soundings: double-click just after the store", "ListboxSoundings", nullptr, Gap::kAfterTheStore, true},
      {"lone TOs: right-click once the click's events ran", "ListboxLoneTo", "Delete", Gap::kEventsRun, false},
      {"lone TOs: double-click", "ListboxLoneTo", nullptr, Gap::kEventsRun, true},
  };
  ShowPage(0);
  for (const PointerCase& c : cases) {
    SCOPED_TRACE(c.name);
    NewProject();
    const std::string table = c.table;
    const std::string prefix = table == "ListboxSoundings" ? "SN" : "LT";
    ListBoxView& view = View(table);
    StartEdit(view, 0, 1, {{Qt::Key_A, Qt::ControlModifier}, prefix[0], prefix[1], 'B'});
    const QPoint third = CellCentre(view, 2, 1);
    ASSERT_EQ(view.model()->index(2, 1).data().toString().toStdString(), prefix + "C");

    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, CellCentre(view, 3, 0));
    // The cell shows what was typed while the edit waits.
    ASSERT_TRUE(view.EditsWaiting());
    EXPECT_EQ(view.model()->index(0, 1).data().toString().toStdString(), prefix + "B");
    QElapsedTimer sinceStore;
    switch (c.gap) {
      case Gap::kNone:
        break;
      case Gap::kEventsRun:
        Pause();
        break;
      case Gap::k150Ms:
        QTest::qWait(150);
        break;
      case Gap::kAfterTheStore:
        ASSERT_TRUE(QTest::qWaitFor([&] { return Records(table).size() == 3; }, 5000));
        sinceStore.start();
        break;
    }
    if (c.doubleClick) {
      DoubleClick(view.viewport(), third);
    } else {
      QTest::mousePress(view.viewport(), Qt::RightButton, {}, third);
      EXPECT_TRUE(test::ChooseFromContextMenu(*view.viewport(), third, {c.deleteItem}));
      QTest::mouseRelease(view.viewport(), Qt::RightButton, {}, third);
    }
    Pause();
    // A machine too busy to click within a person's reaction time tells nothing here.
    if (c.gap == Gap::kAfterTheStore && sinceStore.elapsed() > 250) {
      CloseOtherWindows();
      continue;
    }

    const std::string b = prefix + "B", cc = prefix + "C", d = prefix + "D";
    if (c.doubleClick) {
      EXPECT_EQ(Records(table), (Texts{b + " 2", cc + " 1", d + " 1"}));
      const auto windows = OpenTimestampWindows();
      ASSERT_EQ(windows.size(), 1u);
      EXPECT_TRUE(windows[0]->windowTitle().startsWith(QString::fromStdString(cc + " "))) << windows[0]->windowTitle().toStdString();
    } else {
      EXPECT_EQ(Records(table), (Texts{b + " 2", d + " 1"}));
    }
    CloseOtherWindows();
  }
}

// On the "Lists" page, a network's rename waits while the user double-clicks another
// network (the rename refills the networks table) or right-clicks a callsign (it refills
// the callsign tables with new tags).
TEST_F(TablePointerTest, AClickWhileANetworkRenameWaitsActsOnTheRowShown) {
  ShowPage(1);
  ListBoxView& networks = View("ListboxNetworks");
  ListBoxView& members = View("ListboxCallsignsNetworks");
  ASSERT_GE(RowOf(networks, "Network 1"), 0);

  StartEdit(networks, RowOf(networks, "Network 1"), 0, {Qt::Key_End, 'X'});
  DoubleClick(networks.viewport(), CellCentre(networks, RowOf(networks, "Network 2"), 0));
  Pause();
  EXPECT_GE(RowOf(networks, "Network 1X"), 0);
  EXPECT_EQ(State().PopupMenuNetworks.Text(), "Network 2");

  StartEdit(networks, RowOf(networks, "Network 1X"), 0, {Qt::Key_End, 'Y'});
  const int cd34 = RowOf(members, "CD34");
  ASSERT_GE(cd34, 0);
  const QPoint at = CellCentre(members, cd34, 0);
  QTest::mousePress(members.viewport(), Qt::RightButton, {}, at);
  EXPECT_TRUE(test::ChooseFromContextMenu(*members.viewport(), at, {"Delete callsign"}));
  QTest::mouseRelease(members.viewport(), Qt::RightButton, {}, at);
  Pause();
  EXPECT_EQ(RowOf(members, "CD34"), -1);
  for (const char* kept : {"BOB1", "WFTC", "AB12", "ZZ1", "ZZ2"}) EXPECT_GE(RowOf(members, kept), 0) << kept;
}

// The keyboard's place in the Callsign/Network table is the callsign the user chose, not
// another member of its network, through a sort by a heading.
TEST_F(TablePointerTest, TheCurrentCellStaysOnItsCallsignThroughASort) {
  ShowPage(1);
  ListBoxView& members = View("ListboxCallsignsNetworks");
  struct Case {
    const char* clicked;
    std::vector<Key> keys;  // after the sort
    int step;               // rows from the clicked callsign's sorted row
    Texts left;             // the callsigns left once the chosen one is deleted
  };
  // Sorted: AB12, BOB1, CD34, WFTC, ZZ1, ZZ2. A callsign left without messages goes too.
  const std::vector<Case> cases = {{"WFTC", {}, 0, {"AB12", "CD34", "ZZ1", "ZZ2"}},
                                   {"AB12", {}, 0, {"BOB1", "WFTC", "ZZ1", "ZZ2"}},
                                   {"WFTC", {Qt::Key_Down}, 1, {"AB12", "BOB1", "CD34", "WFTC"}},
                                   {"WFTC", {Qt::Key_Up}, -1, {"AB12", "BOB1", "WFTC", "ZZ1", "ZZ2"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.clicked) + " " + std::to_string(c.step));
    NewProject();
    Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    QTest::mouseClick(members.viewport(), Qt::LeftButton, {}, CellCentre(members, RowOf(members, c.clicked), 0));
    QHeaderView& header = *members.horizontalHeader();
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {},
                      QPoint(header.sectionViewportPosition(0) + 5, header.height() / 2));
    Pause();
    const int sorted = RowOf(members, c.clicked);
    ASSERT_EQ(members.currentIndex().row(), sorted);
    EXPECT_EQ(State().ListboxCallsignsNetworks.SelectedRanges(), (ListBox::RowRanges{{sorted, sorted}}));
    TypeAtOnce(c.keys);
    Pause();
    const int row = sorted + c.step;
    ASSERT_EQ(members.currentIndex().row(), row);
    const std::string chosen = members.model()->index(row, 0).data().toString().toStdString();

    // The Menu key opens the menu at the current cell.
    const QPoint at = members.visualRect(members.currentIndex()).center();
    EXPECT_TRUE(test::ChooseFromContextMenu(*members.viewport(), at, {"Delete callsign"}));
    Pause();
    Texts left;
    for (int r = 0; r < members.model()->rowCount(); ++r) {
      left.push_back(members.model()->index(r, 0).data().toString().toStdString());
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, c.left);
  }
}

// A selected record folded into another by the edit of its cell leaves the current cell
// on the survivor, and F2 then edits the survivor.
TEST_F(TablePointerTest, AFoldedRecordLeavesTheCurrentCellOnItsSurvivor) {
  ShowPage(0);
  ListBoxView& view = View("ListboxSoundings");
  view.setFocus();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, CellCentre(view, 0, 0));
  QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ControlModifier, CellCentre(view, 3, 0));
  TypeAtOnce({{Qt::Key_Right, Qt::ControlModifier}, Qt::Key_F2, {Qt::Key_A, Qt::ControlModifier}, 'S', 'N', 'B',
              Qt::Key_Return});
  Pause();
  EXPECT_EQ(Records("ListboxSoundings"), (Texts{"SNA 1", "SNB 2", "SNC 1"}));
  EXPECT_EQ(view.currentIndex().row(), RowOf(view, "SNB", 1));
  TypeAtOnce({Qt::Key_F2, Qt::Key_End, 'Z', Qt::Key_Return});
  Pause();
  EXPECT_EQ(Records("ListboxSoundings"), (Texts{"SNA 1", "SNBZ 2", "SNC 1"}));
}

// A press made just after a store moved the rows, then a small move and the release, are one
// gesture on the record the press was aimed at: it selects that record alone, and F2 edits it.
TEST_F(TablePointerTest, APressItsMoveAndItsReleaseJustAfterAStoreStayOnTheRecordShown) {
  ShowPage(0);
  ListBoxView& view = View("ListboxSoundings");
  for (int tries = 0; tries < 3; ++tries) {
    NewProject();
    StartEdit(view, 0, 1, {{Qt::Key_A, Qt::ControlModifier}, 'S', 'N', 'B'});
    const QPoint snc = CellCentre(view, 2, 1);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, CellCentre(view, 3, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Records("ListboxSoundings").size() == 3; }, 5000));
    QElapsedTimer sinceStore;
    sinceStore.start();
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, snc);
    QTest::mouseMove(view.viewport(), snc + QPoint(0, 3));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, snc + QPoint(0, 3));
    // A machine too busy to click within a person's reaction time tells nothing here.
    if (sinceStore.elapsed() > 250) continue;
    Pause();
    const int row = RowOf(view, "SNC", 1);
    EXPECT_EQ(State().ListboxSoundings.SelectedRanges(), (ListBox::RowRanges{{row, row}}));
    TypeAtOnce({Qt::Key_F2, Qt::Key_End, 'Z', Qt::Key_Return});
    Pause();
    EXPECT_EQ(Records("ListboxSoundings"), (Texts{"SNB 2", "SNCZ 1", "SND 1"}));
    return;
  }
  GTEST_SKIP() << "too busy to click within a reaction time of the store";
}

// Two tables each store a waiting edit, a few milliseconds apart; a right-click just after
// acts on the record that the user saw, before either store.
TEST_F(TablePointerTest, AClickJustAfterTwoTablesStoredActsOnTheRowShownBeforeBoth) {
  ShowPage(0);
  ListBoxView& loneTos = View("ListboxLoneTo");
  ListBoxView& soundings = View("ListboxSoundings");
  for (int tries = 0; tries < 3; ++tries) {
    NewProject();
    StartEdit(loneTos, 0, 1, {{Qt::Key_A, Qt::ControlModifier}, 'L', 'T', 'B'});
    QTest::mouseClick(soundings.viewport(), Qt::LeftButton, {}, CellCentre(soundings, 3, 0));
    StartEdit(soundings, 0, 1, {{Qt::Key_A, Qt::ControlModifier}, 'S', 'N', 'B'});
    QTest::mouseClick(loneTos.viewport(), Qt::LeftButton, {}, CellCentre(loneTos, 3, 0));
    ASSERT_TRUE(loneTos.EditsWaiting() && soundings.EditsWaiting());
    const QPoint ltc = CellCentre(loneTos, 2, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !loneTos.EditsWaiting() && !soundings.EditsWaiting(); }, 5000));
    QElapsedTimer sinceStores;
    sinceStores.start();
    QTest::mousePress(loneTos.viewport(), Qt::RightButton, {}, ltc);
    const bool menu = test::ChooseFromContextMenu(*loneTos.viewport(), ltc, {"Delete"});
    QTest::mouseRelease(loneTos.viewport(), Qt::RightButton, {}, ltc);
    if (sinceStores.elapsed() > 250) continue;
    EXPECT_TRUE(menu);
    Pause();
    EXPECT_EQ(Records("ListboxLoneTo"), (Texts{"LTB 2", "LTD 1"}));
    EXPECT_EQ(Records("ListboxSoundings"), (Texts{"SNB 2", "SNC 1", "SND 1"}));
    return;
  }
  GTEST_SKIP() << "too busy to click within a reaction time of the stores";
}

// The network menu is a command: a rename that waits is stored before the user chooses from
// it, and never puts the menu back on the renamed network afterwards.
TEST_F(TablePointerTest, ANetworkChosenWhileARenameWaitsStaysChosen) {
  ShowPage(1);
  ListBoxView& networks = View("ListboxNetworks");
  auto* menu = Window().findChild<QComboBox*>("PopupMenuNetworks");
  ASSERT_NE(menu, nullptr);
  for (const bool fromList : {false, true}) {
    SCOPED_TRACE(fromList ? "chosen from the menu's list" : "chosen by a key on the closed menu");
    NewProject();
    RunCommand([&] { State().PopupMenuNetworks.SelectRowWithValue("Network 1"); });
    StartEdit(networks, RowOf(networks, "Network 1"), 0, {Qt::Key_End, 'X'});
    if (fromList) {
      QTest::mouseClick(menu, Qt::LeftButton);
      ASSERT_TRUE(QTest::qWaitFor([&] { return menu->view()->isVisible(); }, 2000));
      const int chosen = menu->findText("Network 2");
      ASSERT_GE(chosen, 0);
      menu->view()->setCurrentIndex(menu->model()->index(chosen, 0));
      QTest::keyClick(menu->view(), Qt::Key_Return);
    } else {
      // The focus leaves the editor for the menu, which ends the edit; it waits.
      menu->setFocus();
      ASSERT_TRUE(networks.EditsWaiting());
      ASSERT_EQ(menu->itemText(menu->currentIndex() + 1), "Network 2");
      QTest::keyClick(menu, Qt::Key_Down);
    }
    QTest::qWait(600);  // past the pause that a waiting edit's store waits for
    Pause();
    EXPECT_GE(RowOf(networks, "Network 1X"), 0);
    EXPECT_EQ(State().PopupMenuNetworks.Text(), "Network 2");
    EXPECT_EQ(menu->currentText().toStdString(), "Network 2");
    // The rename is undone for the next case.
    for (const auto& n : Project().networks) {
      if (n->name == "Network 1X") n->name = "Network 1";
    }
  }
}

// A window's button is a command too: the edit that waits is stored before it runs.
TEST_F(TablePointerTest, AButtonStoresTheWaitingEditFirst) {
  ShowPage(0);
  ListBoxView& view = View("ListboxSoundings");
  StartEdit(view, 0, 1, {{Qt::Key_A, Qt::ControlModifier}, 'S', 'N', 'B'});
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, CellCentre(view, 3, 0));
  ASSERT_TRUE(view.EditsWaiting());
  auto* clear = Window().findChild<QPushButton*>("PushButton1");
  ASSERT_NE(clear, nullptr);
  clear->click();
  EXPECT_FALSE(view.EditsWaiting());
  EXPECT_EQ(Records("ListboxSoundings"), (Texts{"SNB 2", "SNC 1", "SND 1"}));
}

// The band table of the "Statistics" page has rows with no record of their own. Three clicks
// at one place, each made after a wheel notch that the table has not painted yet, each land on
// the band shown under the pointer when it was made.
TEST_F(TablePointerTest, ClicksAfterUnpaintedWheelNotchesLandOnTheBandsShownOnRowsWithNoRecord) {
  ShowPage(6);
  ListBoxView& bands = View("ListboxTimeFrequencyStatistics");
  bands.scrollToTop();
  Pause();
  const QPoint at = CellCentre(bands, 1, 0);
  const ListBox& table = State().ListboxTimeFrequencyStatistics;
  Texts shown;
  Texts selected;
  for (int click = 0; click < 3; ++click) {
    shown.emplace_back(table.Cell(bands.rowAt(at.y()), 0));
    QWheelEvent notch(at, bands.viewport()->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(bands.viewport(), &notch);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, at, bands.viewport()->mapToGlobal(at), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(bands.viewport(), &event);
    }
    for (int64_t row = 0; row < table.RowCount(); ++row) {
      if (table.Selected(row)) selected.emplace_back(table.Cell(row, 0));
    }
    Pause();
  }
  EXPECT_EQ(selected, shown);
  EXPECT_NE(shown.front(), shown.back()) << "the notches scrolled";
}

}  // namespace
