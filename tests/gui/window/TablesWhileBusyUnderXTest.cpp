// The tables under the user's real pointer (the X server's test extension makes the input,
// stamped with the server's time) while the window's thread is held, as a long command holds
// it, and a rebuild refills the table before the window takes the input. Qt may paint the
// new rows before it hands the input on: the server's times tell that the input was made
// against the rows before, and it acts on the record that was under the pointer.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/dialogs/WindowTimestamps.h"
#include "gui/platform/Command.h"
#include "gui/platform/ListBoxView.h"
#include "gui/shell/MenuBar.h"
#include "gui/window/BusyWindowUnderX.h"
#include "gui/window/ContextMenu.h"
#include "gui/window/LargeNetwork.h"
#include "gui/window/OpenWindows.h"
#include "gui/window/TablesProject.h"
#include "gui/window/TypedKeys.h"

using namespace skein;

namespace {

using Texts = std::vector<std::string>;

// What the user does with the mouse while the window is held.
enum class Gesture { kRightClick, kDoubleClick, kPressMoveRelease };

struct BusyCase {
  const char* name;
  const char* table;
  int column;  // sorted descending by it; the text under the pointer is in it
  const char* shown;
  Gesture gesture;
  const char* menuItem;
  std::function<void()> check;
};

class TablesWhileBusyUnderXTest : public test::BusyWindowUnderXTest {
 protected:
  ListBoxView& View(const std::string& name) { return *window_->ListView(name); }
  DataSetClass& Project() { return *window_->State().theDataSet; }

  void SetUp() override {
    BusyWindowUnderXTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  }

  void NewProject() {
    test::FillTablesProject(Project());
    window_->MenuBar().Dispatch("EditUpdateNetworks");
    QApplication::processEvents();
  }

  static int RowOf(ListBoxView& view, const std::string& text, int column) {
    for (int r = 0; r < view.model()->rowCount(); ++r) {
      if (view.model()->index(r, column).data().toString().toStdString() == text) return r;
    }
    return -1;
  }

  // The soundings' table of 60 rows, on screen.
  ListBoxView& SixtySoundings() {
    NewProject();
    const double t = Project().soundings.front()->timestamps.front();
    for (int i = 4; i < 60; ++i) {
      auto s = std::make_shared<SoundingClass>(*Project().soundings.front());
      s->fromCallsign = "S" + std::to_string(10 + i);
      s->timestamps = {t + 60 * i};
      Project().soundings.push_back(s);
    }
    window_->MenuBar().Dispatch("EditUpdateNetworks");
    ListBoxView& view = View("ListboxSoundings");
    EXPECT_TRUE(test::EventsUntil([&] { return view.isVisible() && view.model()->rowCount() == 60; }));
    return view;
  }

  Texts Records(const std::string& table) {
    Texts texts;
    if (table == "ListboxInput") {
      for (const auto& m : Project().messages) texts.push_back(std::string(m->fromCallsign));
    } else {
      for (const auto& s : Project().soundings) texts.push_back(std::string(s->fromCallsign));
    }
    return texts;
  }


  QPoint CellOnScreen(ListBoxView& view, int row, int column) {
    return view.viewport()->mapToGlobal(view.visualRect(view.model()->index(row, column)).center());
  }

  // Clicks of `button` at `at` on the screen that another program sends to the window, with no
  // time of their own; `times` 2: a double-click.
  void SendClicks(QPoint at, uint8_t button, int times) {
    const auto window = static_cast<xcb_window_t>(window_->winId());
    const QPoint in = window_->mapFromGlobal(at);
    for (int i = 0; i < times; ++i) {
      for (const bool press : {true, false}) {
        observer_->SendButton(window, button, press, static_cast<int16_t>(in.x()), static_cast<int16_t>(in.y()),
                              static_cast<int16_t>(at.x()), static_cast<int16_t>(at.y()));
      }
    }
    observer_->Sync();
  }

  // The user's gesture at `at` on the screen, made now; the window takes it later.
  bool Make(Gesture gesture, QPoint at) {
    const auto x = static_cast<int16_t>(at.x());
    const auto y = static_cast<int16_t>(at.y());
    if (!observer_->MoveMouse(x, y, false)) return false;
    switch (gesture) {
      case Gesture::kRightClick:
        observer_->Button(3, true);
        observer_->Button(3, false);
        break;
      case Gesture::kDoubleClick:
        for (int i = 0; i < 2; ++i) {
          observer_->Button(1, true);
          observer_->Button(1, false);
        }
        break;
      case Gesture::kPressMoveRelease:
        observer_->Button(1, true);
        observer_->MoveMouse(x, static_cast<int16_t>(y + 3), false);
        observer_->Button(1, false);
        break;
    }
    observer_->Sync();
    return true;
  }
};

TEST_F(TablesWhileBusyUnderXTest, AGestureMadeWhileTheWindowIsHeldActsOnTheRecordShownUnderIt) {
  const std::vector<BusyCase> cases = {
      {"messages: right-click Delete message", "ListboxInput", 3, "WFTC", Gesture::kRightClick, "Delete message",
       [&] { EXPECT_EQ(Records("ListboxInput"), (Texts{"AB12", "CD34", "ZZ2"})); }},
      {"soundings: double-click", "ListboxSoundings", 1, "SNC", Gesture::kDoubleClick, nullptr,
       [&] {
         const auto windows = test::OpenWindows<WindowTimestamps>();
         ASSERT_EQ(windows.size(), 1u);
         EXPECT_TRUE(windows[0]->windowTitle().startsWith("SNC ")) << windows[0]->windowTitle().toStdString();
         windows[0]->close();
       }},
      {"soundings: press, move, release, then F2", "ListboxSoundings", 1, "SNC", Gesture::kPressMoveRelease, nullptr,
       [&] {
         ListBoxView& view = View("ListboxSoundings");
         const int row = RowOf(view, "SNC", 1);
         EXPECT_EQ(window_->State().ListboxSoundings.SelectedRanges(), (ListBox::RowRanges{{row, row}}));
         ASSERT_EQ(QApplication::focusWidget(), &view);
         test::TypeAtOnce({Qt::Key_F2, Qt::Key_End, 'X', Qt::Key_Return});
         QApplication::processEvents();
         EXPECT_EQ(Records("ListboxSoundings"), (Texts{"SNA", "SNB", "SNCX", "SND"}));
       }},
  };
  for (const BusyCase& c : cases) {
    SCOPED_TRACE(c.name);
    NewProject();
    ListBoxView& view = View(c.table);
    RunCommand([&] {
      view.List().SortByHeading(c.column);
      view.List().SortByHeading(c.column);
    });
    // The sorted rows painted, and the server's word that they are on screen taken.
    ASSERT_TRUE(test::EventsUntil([&] { return view.isVisible(); }));
    ASSERT_TRUE(Settle() && Settle());
    const int row = RowOf(view, c.shown, c.column);
    ASSERT_GE(row, 0);
    const QPoint at = view.viewport()->mapToGlobal(view.visualRect(view.model()->index(row, c.column)).center());

    // Held: the gesture waits at the server while the table is refilled.
    if (!Make(c.gesture, at)) GTEST_SKIP() << "the X server has no test extension";
    test::NextMenuChooser chooser({c.menuItem ? c.menuItem : ""});
    window_->MenuBar().Dispatch("EditUpdateNetworks");
    ASSERT_NE(RowOf(view, c.shown, c.column), row) << "the rebuild left the rows as they were";
    ASSERT_TRUE(Settle());
    if (c.menuItem) {
      ASSERT_TRUE(test::EventsUntil([&] { return chooser.Shown(); }));
    }
    ASSERT_TRUE(Settle());
    c.check();
  }
}

// An input that another program sends to the window with no time of its own (X's current
// time) was made when the window takes it: it acts on the rows on screen then, however many
// orders the table showed before.
TEST_F(TablesWhileBusyUnderXTest, AnInputSentWithNoTimeOfItsOwnActsOnTheRowsOnScreenWhenTaken) {
  struct SentCase {
    const char* name;
    uint8_t button;
    int clicks;
    const char* menuItem;
    std::function<void()> check;
  };
  const std::vector<SentCase> cases = {
      {"a click", 1, 1, nullptr, [&] { EXPECT_EQ(test::SelectedTexts(View("ListboxSoundings").List(), 1), (Texts{"SND"})); }},
      {"a right-click, Delete Sounding", 3, 1, "Delete Sounding",
       [&] { EXPECT_EQ(Records("ListboxSoundings"), (Texts{"SNA", "SNB", "SNC"})); }},
      {"a double-click", 1, 2, nullptr,
       [&] {
         const auto windows = test::OpenWindows<WindowTimestamps>();
         ASSERT_EQ(windows.size(), 1u);
         EXPECT_TRUE(windows[0]->windowTitle().startsWith("SND ")) << windows[0]->windowTitle().toStdString();
         windows[0]->close();
       }},
  };
  for (const SentCase& c : cases) {
    SCOPED_TRACE(c.name);
    NewProject();
    ListBoxView& view = View("ListboxSoundings");
    // Ascending, descending, ...: eight orders, each painted and on screen.
    for (int i = 0; i < 8; ++i) {
      RunCommand([&] { view.List().SortByHeading(1); });
      ASSERT_TRUE(test::EventsUntil([&] { return view.isVisible(); }));
      ASSERT_TRUE(Settle() && Settle());
    }
    ASSERT_EQ(RowOf(view, "SND", 1), 0);
    test::NextMenuChooser chooser({c.menuItem ? c.menuItem : ""});
    SendClicks(CellOnScreen(view, 0, 1), c.button, c.clicks);
    ASSERT_TRUE(Settle());
    if (c.menuItem) {
      ASSERT_TRUE(test::EventsUntil([&] { return chooser.Shown(); }));
    }
    ASSERT_TRUE(Settle());
    c.check();
  }
}

// While the window is held, the user selects a range, or presses a key that acts on the
// current record, on the rows shown; a rebuild refills the table before the window takes the
// input, and Qt may paint it first. The server's times tell what the user saw.
TEST_F(TablesWhileBusyUnderXTest, ARangeOrAKeyMadeWhileTheWindowIsHeldReachesOnlyTheRecordsShown) {
  {
    SCOPED_TRACE("messages: a drag from WFTC to CD34, then Update Networks");
    NewProject();
    ListBoxView& view = View("ListboxInput");
    RunCommand([&] {
      view.List().SortByHeading(3);
      view.List().SortByHeading(3);
    });
    ASSERT_TRUE(test::EventsUntil([&] { return view.isVisible(); }));
    ASSERT_TRUE(Settle() && Settle());
    const QPoint from = CellOnScreen(view, RowOf(view, "WFTC", 3), 3);
    const QPoint to = CellOnScreen(view, RowOf(view, "CD34", 3), 3);
    if (!observer_->Drag(static_cast<int16_t>(from.x()), static_cast<int16_t>(from.y()), static_cast<int16_t>(to.x()),
                         static_cast<int16_t>(to.y())))
      GTEST_SKIP() << "the X server has no test extension";
    observer_->Sync();
    window_->MenuBar().Dispatch("EditUpdateNetworks");
    ASSERT_EQ(RowOf(view, "AB12", 3), RowOf(view, "WFTC", 3) + 1) << "the rebuild left the rows as they were";
    ASSERT_TRUE(Settle() && Settle());
    EXPECT_EQ(test::SelectedTexts(View("ListboxInput").List(), 3), (Texts{"WFTC", "CD34"}));
  }
  {
    SCOPED_TRACE("members: Ctrl+1, then the Menu key");
    NewProject();
    window_->TabPanel1()->setCurrentIndex(1);
    RunCommand([&] {
      ListBox& callsigns = window_->State().ListboxCallsignsNetworks;
      for (int64_t r = 0; r < callsigns.RowCount(); ++r) {
        if (callsigns.Cell(r, 0) == "BOB1") window_->State().PopupMenuNetworks.SelectRowWithValue(std::string(callsigns.Cell(r, 1)));
      }
    });
    ListBoxView& view = View("ListboxNetworkInfo");
    ASSERT_TRUE(test::EventsUntil([&] { return view.isVisible(); }));
    const int row = RowOf(view, "BOB1", 0);
    ASSERT_GE(row, 0);
    view.setFocus();
    view.setCurrentIndex(view.model()->index(row, 0));
    ASSERT_TRUE(Settle() && Settle());
    const auto window = static_cast<xcb_window_t>(window_->winId());
    {
      test::NextMenuChooser chooser({"Delete callsign"});
      const xcb_timestamp_t at = LaterThan(observer_->Now());
      observer_->PressKey(window, '1', at, XCB_MOD_MASK_CONTROL);
      observer_->PressKey(window, 0xff67 /* Menu */, LaterThan(at));
      ASSERT_TRUE(Settle() && Settle());
      ASSERT_NE(RowOf(view, "BOB1", 0), row) << "Ctrl+1 did not choose the next network";
      ASSERT_TRUE(Settle());
      EXPECT_FALSE(chooser.Shown());
    }
    std::vector<std::string> callsigns;
    for (const auto& m : Project().messages) callsigns.push_back(std::string(m->fromCallsign));
    EXPECT_EQ(callsigns, (Texts{"WFTC", "AB12", "CD34", "ZZ2"}));
    // Made once the next network is on screen, the key opens the menu of the member current
    // there. The window waits for events first, as it does when free: the clock's word on the
    // new rows went to the server before the key.
    WaitForEvents();
    ASSERT_TRUE(Settle() && Settle());
    test::NextMenuChooser later({});
    observer_->PressKey(window, 0xff67 /* Menu */, LaterThan(observer_->Now()));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(test::EventsUntil([&] { return later.Shown(); }));
  }
}

// The wheel turned while the button is held scrolls the table only once the scroll is painted:
// a drag whose move and release the window took before it runs from the record pressed to the
// one that was shown under the release, not to the one the scroll put there since.
TEST_F(TablesWhileBusyUnderXTest, ADragAcrossAWheelTurnNotYetPaintedEndsOnTheRecordShownUnderThePointer) {
  ListBoxView& view = SixtySoundings();
  ASSERT_TRUE(Settle() && Settle());
  const QPoint first = CellOnScreen(view, 0, 1);
  const QPoint release = CellOnScreen(view, 2, 1);
  // Held: the press, three notches, a move and the release wait at the server.
  if (!observer_->MoveMouse(static_cast<int16_t>(first.x()), static_cast<int16_t>(first.y()), false))
    GTEST_SKIP() << "the X server has no test extension";
  observer_->Button(1, true);
  for (int notch = 0; notch < 3; ++notch) {
    observer_->Button(5, true);
    observer_->Button(5, false);
  }
  observer_->MoveMouse(static_cast<int16_t>(release.x()), static_cast<int16_t>(release.y()), false);
  observer_->Button(1, false);
  observer_->Sync();
  ASSERT_TRUE(Settle() && Settle());
  const int top = view.rowAt(0);
  ASSERT_GE(top, 9) << "the wheel did not scroll";
  EXPECT_EQ(window_->State().ListboxSoundings.SelectedRanges(), (ListBox::RowRanges{{0, 2}}));
}


// A turn of the wheel is an input handled like any other: the Menu key pressed after it, once
// the program's removal of the current record is on screen, opens the menu of the record
// current there, not nothing, as if it were made when the wheel turned.
TEST_F(TablesWhileBusyUnderXTest, TheMenuKeyAfterAWheelTurnOpensTheMenuOfTheCellCurrentOnScreen) {
  ListBoxView& view = SixtySoundings();
  view.setFocus();
  view.setCurrentIndex(view.model()->index(2, 1));
  ASSERT_TRUE(Settle() && Settle());
  const QPoint over = CellOnScreen(view, 4, 1);
  if (!observer_->MoveMouse(static_cast<int16_t>(over.x()), static_cast<int16_t>(over.y()), false))
    GTEST_SKIP() << "the X server has no test extension";
  observer_->Button(5, true);
  observer_->Button(5, false);
  observer_->Sync();
  ASSERT_TRUE(Settle() && Settle());
  ASSERT_GT(view.rowAt(0), 0) << "the wheel did not scroll";
  RunCommand([&] { view.List().RemoveRow(2); });
  view.Sync();
  ASSERT_EQ(view.currentIndex().row(), 2);
  WaitForEvents();
  ASSERT_TRUE(Settle() && Settle());
  test::NextMenuChooser menu({});
  observer_->PressKey(static_cast<xcb_window_t>(window_->winId()), 0xff67 /* Menu */, LaterThan(observer_->Now()));
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(test::EventsUntil([&] { return menu.Shown(); }));
}

}  // namespace
