// Clicks and keys that the user made before a rebuild of a table reached the screen, through
// the real window, offscreen. The window was busy with a command (Add Data, Update Networks,
// the next network, a rename) and takes the input once the command is over, after the
// command has refilled the table; the input then acts on the record that was under the
// pointer when the user made it, or on nothing where that record has left the table.
// Offscreen the input is made before the rows are painted: it waits in the event queue.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/model/ProjectFile.h"
#include "gui/dialogs/WindowPruneNetworks.h"
#include "gui/platform/ListBoxView.h"
#include "gui/shell/MenuBar.h"
#include "gui/window/ContextMenu.h"
#include "gui/window/TableWindowFixture.h"
#include "gui/window/TypedKeys.h"

using namespace skein;
using test::Key;
using test::Texts;
using test::TypeAtOnce;

namespace {

// The rename of the first network, ended by Return, refills the callsign tables. Prune takes
// the 9000 kHz network (ZZ1, ZZ2) away; Open replaces every record with another project's.
enum class Rebuild { kAddData, kUpdateNetworks, kNextNetwork, kRenameNetwork, kPrune, kOpenProject };

// What the user does while the window is busy.
enum class Pointer { kRightClick, kDoubleClick, kClick, kDown };

class TableRebuildTest : public test::TableWindowFixture {
 protected:
  TableRebuildTest() : TableWindowFixture("table-rebuild-test") {}

  // The input waits in the queue, as it waits while a command holds the window.
  static void Post(QWidget& to, QEvent::Type type, Qt::MouseButton button, QPoint at,
                   Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QCoreApplication::postEvent(&to, new QMouseEvent(type, at, to.mapToGlobal(at),
                                                     type == QEvent::MouseMove ? Qt::NoButton : button, held, modifiers));
  }
  static void PostClick(QWidget& to, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Post(to, QEvent::MouseButtonPress, Qt::LeftButton, at, modifiers);
    Post(to, QEvent::MouseButtonRelease, Qt::LeftButton, at, modifiers);
  }
  static void PostPointer(ListBoxView& view, Pointer pointer, QPoint at) {
    QWidget& viewport = *view.viewport();
    switch (pointer) {
      case Pointer::kRightClick:
        // The release goes to the menu that the press brings up.
        Post(viewport, QEvent::MouseButtonPress, Qt::RightButton, at);
        QCoreApplication::postEvent(&viewport,
                                    new QContextMenuEvent(QContextMenuEvent::Mouse, at, viewport.mapToGlobal(at)));
        break;
      case Pointer::kDoubleClick:
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
          Post(viewport, type, Qt::LeftButton, at);
        }
        break;
      case Pointer::kClick:
        PostClick(viewport, at);
        break;
      case Pointer::kDown:
        QCoreApplication::postEvent(&view, new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
        break;
    }
  }

  // A log of one message that Add Data takes in: the command refills every table.
  std::string OneMessageLog() {
    const std::string path = (folder_ / "one.txt").string();
    std::ofstream(path) << "PLAIN TEXT FORMAT\nKL7\tMN8\t11000.0 USB\t2024-05-06 09:00:00\n";
    return path;
  }

  void SortDescending(const std::string& table, int column) {
    ListBox& list = View(table).List();
    RunCommand([&] {
      list.SortByHeading(column);
      list.SortByHeading(column);
    });
    Pause();
  }

  Texts Froms() {
    Texts froms;
    for (const auto& m : Project().messages) froms.push_back(m->fromCallsign);
    return froms;
  }

  // The Menu key, as X brings it: the key, then the menu of whatever has the focus, at its
  // current cell.
  static void MenuKey(ListBoxView& view) {
    QTest::keyClick(&view, Qt::Key_Menu);
    const QPoint at = view.visualRect(view.currentIndex()).center();
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, view.mapToGlobal(at));
    QApplication::sendEvent(&view, &menu);
  }
  // Keys typed into the table, or the editor a key opened in it, whichever window is active.
  static void TypeInto(ListBoxView& view, const std::vector<Key>& keys) {
    for (const Key& k : keys) {
      QWidget* to = &view;
      for (auto* editor : view.viewport()->findChildren<QLineEdit*>()) {
        if (editor->isVisible()) to = editor;
      }
      if (k.text) {
        QTest::keyClick(to, k.text);
      } else {
        QTest::keyClick(to, k.key, k.modifiers);
      }
    }
  }
  Texts Callsigns() {
    Texts callsigns;
    for (const auto& m : Project().messages) {
      for (const std::string& c : {std::string(m->toCallsign), std::string(m->fromCallsign)}) {
        if (std::find(callsigns.begin(), callsigns.end(), c) == callsigns.end()) callsigns.push_back(c);
      }
    }
    std::sort(callsigns.begin(), callsigns.end());
    return callsigns;
  }
  // What must be ready before the input that the rebuild overtakes is made.
  void PrepareRebuild(Rebuild rebuild) {
    switch (rebuild) {
      case Rebuild::kAddData:
        dialogs_->ExpectOpenFiles({OneMessageLog()});
        break;
      case Rebuild::kRenameNetwork:
        StartEdit(View("ListboxNetworks"), 0, 0, {Qt::Key_End, 'X'});
        break;
      case Rebuild::kPrune:
        Choose("EditPruneSmallNetworks");
        ASSERT_NE(WindowPruneNetworks::Current(), nullptr);
        WindowPruneNetworks::Current()->TextField1()->setText("3");
        break;
      case Rebuild::kOpenProject: {
        const std::string path = (folder_ / "other.prj").string();
        std::ofstream(path, std::ios::binary) << WriteProjectBytes(Project());
        dialogs_->ExpectOpenFiles({path});
        break;
      }
      case Rebuild::kUpdateNetworks:
      case Rebuild::kNextNetwork:
        break;
    }
  }
  // The rebuild, run to its end without the window taking any input meanwhile.
  void RunRebuild(Rebuild rebuild) {
    switch (rebuild) {
      case Rebuild::kAddData:
        Window().MenuBar().Dispatch("FileAddData");
        break;
      case Rebuild::kUpdateNetworks:
        Window().MenuBar().Dispatch("EditUpdateNetworks");
        break;
      case Rebuild::kNextNetwork:
        Window().MenuBar().Dispatch("EditNextNetwork");
        break;
      case Rebuild::kRenameNetwork:
        TypeAtOnce({Qt::Key_Return});
        break;
      case Rebuild::kPrune:
        WindowPruneNetworks::Current()->PushButton2()->click();
        break;
      case Rebuild::kOpenProject:
        Window().MenuBar().Dispatch("FileOpenProject");
        break;
    }
  }

  // `table` of a new project, on its page of the active window: sorted descending by
  // `sortColumn` (-1: as filled); the members of BOB1's network.
  ListBoxView& ShowTable(int page, const std::string& table, int sortColumn) {
    NewProject();
    ShowPage(page);
    Window().activateWindow();
    if (table == "ListboxNetworkInfo") {
      RunCommand([&] { State().PopupMenuNetworks.SelectRowWithValue(NetworkOf("BOB1")); });
    }
    if (sortColumn >= 0) SortDescending(table, sortColumn);
    return View(table);
  }

  std::string NetworkOf(const std::string& callsign) {
    ListBox& list = State().ListboxCallsignsNetworks;
    for (int64_t r = 0; r < list.RowCount(); ++r) {
      if (list.Cell(r, 0) == callsign) return std::string(list.Cell(r, 1));
    }
    return {};
  }
};

struct RebuildCase {
  const char* name;
  int page;
  const char* table;
  int sortColumn;  // sorted descending by it first; -1: as filled
  const char* shown;  // the text under the pointer; none: the first row's
  int column;         // its column
  Rebuild rebuild;
  Pointer pointer;
  const char* menuItem;  // chosen from the menu of a right-click, if one comes
  std::vector<Key> keys;  // typed once the input has been taken
  std::function<void()> check;
};

TEST_F(TableRebuildTest, AClickMadeBeforeARebuildReachesTheScreenActsOnTheRecordShownUnderIt) {
  using P = Pointer;
  const std::vector<Key> renameX = {Qt::Key_F2, Qt::Key_End, 'X', Qt::Key_Return};
  std::string shown;  // the text under the pointer, once the table is shown
  const std::vector<RebuildCase> cases = {
      {"messages: right-click Delete message", 0, "ListboxInput", 3, "WFTC", 3, Rebuild::kAddData, P::kRightClick,
       "Delete message", {},
       [this] { EXPECT_EQ(Froms(), (Texts{"AB12", "CD34", "ZZ2", "KL7"})); }},
      {"messages: click, then F2", 0, "ListboxInput", 3, "WFTC", 3, Rebuild::kAddData, P::kClick, nullptr, renameX,
       [this] { EXPECT_EQ(Froms(), (Texts{"WFTCX", "AB12", "CD34", "ZZ2", "KL7"})); }},
      {"soundings: double-click", 0, "ListboxSoundings", 1, "SNC", 1, Rebuild::kAddData, P::kDoubleClick, nullptr,
       {},
       [this] {
         const auto windows = OpenTimestampWindows();
         ASSERT_EQ(windows.size(), 1u);
         EXPECT_TRUE(windows[0]->windowTitle().startsWith("SNC ")) << windows[0]->windowTitle().toStdString();
       }},
      {"soundings: click, then F2", 0, "ListboxSoundings", 1, "SNC", 1, Rebuild::kAddData, P::kClick, nullptr,
       renameX,
       [this] {
         EXPECT_EQ(Records("ListboxSoundings"), (Texts{"SNA 1", "SNB 1", "SNCX 1", "SND 1"}));
       }},
      {"soundings: Down steps to the record shown below", 0, "ListboxSoundings", 1, "SNC", 1, Rebuild::kAddData,
       P::kDown, nullptr, renameX,
       [this] {
         EXPECT_EQ(Records("ListboxSoundings"), (Texts{"SNA 1", "SNBX 1", "SNC 1", "SND 1"}));
       }},
      {"lone TOs: right-click Delete", 0, "ListboxLoneTo", 1, "LTC", 1, Rebuild::kAddData, P::kRightClick, "Delete",
       {}, [this] { EXPECT_EQ(Records("ListboxLoneTo"), (Texts{"LTA 1", "LTB 1", "LTD 1"})); }},
      {"callsigns: right-click Delete callsign", 1, "ListboxCallsigns", 0, "ZZ1", 0, Rebuild::kUpdateNetworks,
       P::kRightClick, "Delete callsign", {},
       [this] { EXPECT_EQ(Callsigns(), (Texts{"AB12", "BOB1", "CD34", "WFTC"})); }},
      {"callsigns and networks: right-click Delete callsign", 1, "ListboxCallsignsNetworks", 0, "ZZ1", 0,
       Rebuild::kUpdateNetworks, P::kRightClick, "Delete callsign", {},
       [this] { EXPECT_EQ(Callsigns(), (Texts{"AB12", "BOB1", "CD34", "WFTC"})); }},
      {"networks: double-click", 1, "ListboxNetworks", 0, nullptr, 0, Rebuild::kUpdateNetworks, P::kDoubleClick,
       nullptr, {}, [&] { EXPECT_EQ(State().PopupMenuNetworks.Text(), shown); }},
      {"callsigns and networks by network: right-click after a rename", 1, "ListboxCallsignsNetworks", 1, "ZZ1", 0,
       Rebuild::kRenameNetwork, P::kRightClick, "Delete callsign", {},
       [this] { EXPECT_EQ(Callsigns(), (Texts{"AB12", "BOB1", "CD34", "WFTC"})); }},
      {"the census of frequencies: double-click", 4, "ListboxAllFrequencies", 0, nullptr, 0, Rebuild::kAddData,
       P::kDoubleClick, nullptr, {},
       [&] {
         const ListBox& chosen = State().ListboxAssociatedFreqs;
         ASSERT_EQ(chosen.RowCount(), 1);
         EXPECT_EQ(chosen.Cell(0, 0), shown);
       }},
      {"members: right-click on a member that left the table", 1, "ListboxNetworkInfo", -1, nullptr, 0,
       Rebuild::kNextNetwork, P::kRightClick, "Delete callsign", {},
       [this] {
         EXPECT_EQ(Callsigns(), (Texts{"AB12", "BOB1", "CD34", "WFTC", "ZZ1", "ZZ2"}));
       }},
  };
  for (const RebuildCase& c : cases) {
    SCOPED_TRACE(c.name);
    ListBoxView& view = ShowTable(c.page, c.table, c.sortColumn);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    Pause();
    shown = c.shown ? c.shown : view.model()->index(0, c.column).data().toString().toStdString();
    const int row = RowOf(view, shown, c.column);
    ASSERT_GE(row, 0);
    view.setFocus();
    if (c.pointer == Pointer::kDown) view.setCurrentIndex(view.model()->index(row, c.column));
    Pause();

    PrepareRebuild(c.rebuild);
    PostPointer(view, c.pointer, CellCentre(view, row, c.column));
    test::NextMenuChooser chooser({c.menuItem ? c.menuItem : ""});
    RunRebuild(c.rebuild);
    ASSERT_NE(RowOf(view, shown, c.column), row) << "the rebuild left the rows as they were";
    Pause();
    // No menu comes where the record left the table.
    EXPECT_EQ(chooser.Shown(), c.pointer == Pointer::kRightClick && c.rebuild != Rebuild::kNextNetwork);
    TypeAtOnce(c.keys);
    Pause();
    c.check();
    CloseOtherWindows();
  }
}

// A click on a heading made before a rebuild reached the screen sorts by the column under
// that heading, the way its arrow then asked for; nothing where the heading has gone.
TEST_F(TableRebuildTest, AClickOnAHeadingMadeBeforeARebuildSortsAsTheHeadingShowed) {
  struct HeadingCase {
    const char* name;
    int page;
    const char* table;
    int column;
    Rebuild rebuild;
    int sortedBy;  // the column sorted by afterwards, -1 none
    bool ascending;
  };
  const std::vector<HeadingCase> cases = {
      {"soundings shown ascending: descending after Add Data", 0, "ListboxSoundings", 1, Rebuild::kAddData, 1, false},
      {"a frequency of the matrix that the next network lacks", 3, "ListboxNetworkMatrix", 1, Rebuild::kNextNetwork,
       -1, true},
  };
  for (const HeadingCase& c : cases) {
    SCOPED_TRACE(c.name);
    NewProject();
    ShowPage(c.page);
    ListBoxView& view = View(c.table);
    if (c.rebuild == Rebuild::kAddData) {
      RunCommand([&] { view.List().SortByHeading(c.column); });
    } else {
      RunCommand([&] { State().PopupMenuNetworks.SelectRowWithValue(NetworkOf("BOB1")); });
    }
    Pause();
    QHeaderView& header = *view.horizontalHeader();
    const QString heading = header.model()->headerData(c.column, Qt::Horizontal).toString();
    const QPoint at(header.sectionViewportPosition(c.column) + 5, header.height() / 2);
    PrepareRebuild(c.rebuild);
    Post(*header.viewport(), QEvent::MouseButtonPress, Qt::LeftButton, at);
    Post(*header.viewport(), QEvent::MouseButtonRelease, Qt::LeftButton, at);
    RunRebuild(c.rebuild);
    if (c.rebuild == Rebuild::kAddData) {
      ASSERT_EQ(view.List().SortIndicatorColumn(), -1) << "the rebuild kept the sort";
    } else {
      ASSERT_NE(header.model()->headerData(c.column, Qt::Horizontal).toString(), heading);
    }
    Pause();
    EXPECT_EQ(view.List().SortIndicatorColumn(), c.sortedBy);
    if (c.sortedBy >= 0) {
      EXPECT_EQ(view.List().SortAscending(), c.ascending);
    }
  }
}

// A range selected on rows that a rebuild has reordered before the window took it holds the
// records that stood between its ends on screen, and a command on the selection acts on those.
TEST_F(TableRebuildTest, ARangeMadeBeforeARebuildReachesTheScreenHoldsOnlyTheRecordsBetweenItsEnds) {
  enum class Range { kShiftClick, kDrag };
  struct RangeCase {
    const char* name;
    Range range;
    Rebuild rebuild;
    Texts left;  // the messages' senders once the range's are deleted
  };
  const std::vector<RangeCase> cases = {
      {"a click and a Shift+click, then Add Data", Range::kShiftClick, Rebuild::kAddData, {"AB12", "ZZ2", "KL7"}},
      {"a drag, then Update Networks", Range::kDrag, Rebuild::kUpdateNetworks, {"AB12", "ZZ2"}},
      {"a Shift+click just after the Prune window's Prune", Range::kShiftClick, Rebuild::kPrune, {"AB12"}},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    NewProject();
    ShowPage(0);
    // By sender, descending: ZZ2, WFTC, CD34, AB12. Each rebuild refills them unsorted, AB12
    // between WFTC and CD34.
    SortDescending("ListboxInput", 3);
    ListBoxView& view = View("ListboxInput");
    const QPoint from = CellCentre(view, RowOf(view, "WFTC", 3), 3);
    const QPoint to = CellCentre(view, RowOf(view, "CD34", 3), 3);
    PrepareRebuild(c.rebuild);
    QWidget& viewport = *view.viewport();
    if (c.range == Range::kShiftClick) {
      PostClick(viewport, from);
      PostClick(viewport, to, Qt::ShiftModifier);
    } else {
      Post(viewport, QEvent::MouseButtonPress, Qt::LeftButton, from);
      Post(viewport, QEvent::MouseMove, Qt::LeftButton, to);
      Post(viewport, QEvent::MouseButtonRelease, Qt::LeftButton, to);
    }
    RunRebuild(c.rebuild);
    ASSERT_EQ(RowOf(view, "AB12", 3), RowOf(view, "WFTC", 3) + 1) << "the rebuild left the rows as they were";
    Pause();
    EXPECT_EQ(test::SelectedTexts(View("ListboxInput").List(), 3), (Texts{"WFTC", "CD34"}));
    ASSERT_TRUE(test::ChooseFromContextMenu(viewport, CellCentre(view, RowOf(view, "CD34", 3), 3), {"Delete message"}));
    Pause();
    EXPECT_EQ(Froms(), c.left);
  }
}

// A Shift+click whose start a rebuild took away selects nothing; a Ctrl+click decided on a
// selection that a rebuild dropped does nothing: neither puts in a record the user never chose.
TEST_F(TableRebuildTest, ARangeOrAToggleMadeBeforeARebuildSelectsOnlyWhatTheUserChose) {
  struct Case {
    const char* name;
    Rebuild rebuild;
    std::vector<const char*> chosen;  // clicked, then Shift+clicked, before the rebuild
    const char* then;                 // clicked while the window is busy
    Qt::KeyboardModifiers modifiers;
  };
  const std::vector<Case> cases = {
      {"ZZ2 clicked; the Prune takes it; a Shift+click on CD34", Rebuild::kPrune, {"ZZ2"}, "CD34",
       Qt::ShiftModifier},
      {"WFTC to AB12 selected; Update Networks; a Ctrl+click to take CD34 out", Rebuild::kUpdateNetworks,
       {"WFTC", "AB12"}, "CD34", Qt::ControlModifier},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewProject();
    ShowPage(0);
    // By sender, descending: ZZ2, WFTC, CD34, AB12.
    SortDescending("ListboxInput", 3);
    ListBoxView& view = View("ListboxInput");
    QWidget& viewport = *view.viewport();
    for (size_t i = 0; i < c.chosen.size(); ++i) {
      const QPoint at = CellCentre(view, RowOf(view, c.chosen[i], 3), 3);
      const Qt::KeyboardModifiers modifiers = i == 0 ? Qt::NoModifier : Qt::ShiftModifier;
      PostClick(viewport, at, modifiers);
    }
    Pause();
    const QPoint then = CellCentre(view, RowOf(view, c.then, 3), 3);
    PrepareRebuild(c.rebuild);
    PostClick(viewport, then, c.modifiers);
    RunRebuild(c.rebuild);
    Pause();
    EXPECT_EQ(test::SelectedTexts(View("ListboxInput").List(), 3), Texts{});
  }
}

// A key that acts on the current record (its menu, F2, Ctrl+C, an arrow, Tab), made before a
// rebuild reached the screen, acts on the record that was current on screen then, or does
// nothing where that record has left the table or the project, nor do the keys after it;
// once the rebuild is on screen, on the record current there.
TEST_F(TableRebuildTest, AKeyMadeBeforeARebuildReachesTheScreenActsOnTheRecordCurrentOnScreen) {
  enum class Keys { kMenu, kDownThenMenu, kRename, kCopy, kTabThenMenu, kTabThenCopy, kTabRename, kBacktabRename };
  struct KeyCase {
    const char* name;
    int page;
    const char* table;
    int sortColumn;  // sorted descending by it first; -1: as filled
    const char* current;
    int column;
    Rebuild rebuild;
    bool painted;  // the rebuild went on screen before the keys
    Keys keys;
    std::function<void()> check;
  };
  bool menuShown = false;
  const Texts allCallsigns = {"AB12", "BOB1", "CD34", "WFTC", "ZZ1", "ZZ2"};
  const auto noMenu = [&] {
    EXPECT_FALSE(menuShown);
    EXPECT_EQ(Callsigns(), allCallsigns);
  };
  const auto copiedNothing = [] {
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "another program's copy");
  };
  const std::vector<KeyCase> cases = {
      {"members: the next network, then the Menu key", 1, "ListboxNetworkInfo", -1, "BOB1", 0, Rebuild::kNextNetwork,
       false, Keys::kMenu, noMenu},
      {"members: the next network, then Down and the Menu key", 1, "ListboxNetworkInfo", -1, "BOB1", 0,
       Rebuild::kNextNetwork, false, Keys::kDownThenMenu, noMenu},
      {"members: the Menu key once the next network is on screen", 1, "ListboxNetworkInfo", -1, "BOB1", 0,
       Rebuild::kNextNetwork, true, Keys::kMenu, [&] { EXPECT_TRUE(menuShown); }},
      {"members: the next network, then Ctrl+C", 1, "ListboxNetworkInfo", -1, "BOB1", 0, Rebuild::kNextNetwork, false,
       Keys::kCopy, copiedNothing},
      {"messages: Prune, then F2", 0, "ListboxInput", 3, "ZZ2", 3, Rebuild::kPrune, false, Keys::kRename,
       [this] { EXPECT_EQ(Froms(), (Texts{"WFTC", "AB12", "CD34"})); }},
      {"messages: Prune, then Ctrl+C", 0, "ListboxInput", 3, "ZZ2", 3, Rebuild::kPrune, false, Keys::kCopy,
       copiedNothing},
      {"messages: another project opened, then F2", 0, "ListboxInput", 3, "AB12", 3, Rebuild::kOpenProject, false,
       Keys::kRename, [this] { EXPECT_EQ(Froms(), (Texts{"WFTC", "AB12", "CD34", "ZZ2"})); }},
      {"messages: another project opened, then Ctrl+C", 0, "ListboxInput", 3, "AB12", 3, Rebuild::kOpenProject,
       false, Keys::kCopy, copiedNothing},
      {"members: the next network, then Tab and the Menu key", 1, "ListboxNetworkInfo", -1, "BOB1", 0,
       Rebuild::kNextNetwork, false, Keys::kTabThenMenu, noMenu},
      {"members: the next network, then Tab and Ctrl+C", 1, "ListboxNetworkInfo", -1, "BOB1", 0,
       Rebuild::kNextNetwork, false, Keys::kTabThenCopy, copiedNothing},
      {"messages: Prune, then Shift+Tab and F2", 0, "ListboxInput", 3, "ZZ2", 3, Rebuild::kPrune, false,
       Keys::kBacktabRename, [&] { EXPECT_EQ(Callsigns(), (Texts{"AB12", "BOB1", "CD34", "WFTC"})); }},
      {"messages: Prune, then Tab and F2", 0, "ListboxInput", 3, "ZZ2", 3, Rebuild::kPrune, false, Keys::kTabRename,
       [&] { EXPECT_EQ(Callsigns(), (Texts{"AB12", "BOB1", "CD34", "WFTC"})); }},
      {"messages: another project opened, then Shift+Tab and F2", 0, "ListboxInput", 3, "AB12", 3,
       Rebuild::kOpenProject, false, Keys::kBacktabRename, [&] { EXPECT_EQ(Callsigns(), allCallsigns); }},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    ListBoxView& view = ShowTable(c.page, c.table, c.sortColumn);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    const int row = RowOf(view, c.current, c.column);
    ASSERT_GE(row, 0);
    view.setFocus();
    view.setCurrentIndex(view.model()->index(row, c.column));
    Pause();
    PrepareRebuild(c.rebuild);
    QGuiApplication::clipboard()->setText("another program's copy");
    menuShown = false;
    const bool renames = c.keys == Keys::kRename || c.keys == Keys::kTabRename || c.keys == Keys::kBacktabRename;
    test::NextMenuChooser chooser({renames ? "" : "Delete callsign"});
    RunRebuild(c.rebuild);
    ASSERT_NE(RowOf(view, c.current, c.column), row) << "the rebuild left the rows as they were";
    if (c.painted) Pause();
    switch (c.keys) {
      case Keys::kMenu:
        MenuKey(view);
        break;
      case Keys::kDownThenMenu:
        TypeInto(view, {Qt::Key_Down});
        MenuKey(view);
        break;
      case Keys::kRename:
        TypeInto(view, {Qt::Key_F2, Qt::Key_End, 'X', Qt::Key_Return});
        break;
      case Keys::kCopy:
        TypeInto(view, {Key(Qt::Key_C, Qt::ControlModifier)});
        break;
      case Keys::kTabThenMenu:
        TypeInto(view, {Qt::Key_Tab});
        MenuKey(view);
        break;
      case Keys::kTabThenCopy:
        TypeInto(view, {Qt::Key_Tab, Key(Qt::Key_C, Qt::ControlModifier)});
        break;
      case Keys::kTabRename:
      case Keys::kBacktabRename: {
        const Key tab = c.keys == Keys::kTabRename ? Key(Qt::Key_Tab) : Key(Qt::Key_Backtab, Qt::ShiftModifier);
        TypeInto(view, {tab, Qt::Key_F2, Qt::Key_End, 'X', Qt::Key_Return});
        break;
      }
    }
    Pause();
    menuShown = chooser.Shown();
    if (c.painted) {
      // The positive case deletes what it chose: put the project back for the next.
      CloseOtherWindows();
    }
    c.check();
    CloseOtherWindows();
  }
}

}  // namespace
