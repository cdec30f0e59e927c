// The tables under the user's real pointer (the X server's test extension makes the input,
// stamped with the server's time) while the window's thread is held, as a long command holds
// it, and a rebuild refills the table before the window takes the input. Qt may paint the
// new rows before it hands the input on: the server's times tell that the input was made
// against the rows before, and it acts on the record that was under the pointer.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "gui/dialogs/WindowTimestamps.h"
#include "gui/platform/Command.h"
#include "gui/platform/ListBoxView.h"
#include "gui/shell/MenuBar.h"
#include "gui/window/ContextMenu.h"
#include "gui/window/CopyImageUnderX.h"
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

class TablesWhileBusyUnderXTest : public test::CopyImageUnderXTest {
 protected:
  ListBoxView& View(const std::string& name) { return *window_->ListView(name); }
  DataSetClass& Project() { return *window_->State().theDataSet; }

  void SetUp() override {
    CopyImageUnderXTest::SetUp();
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

  Texts Records(const std::string& table) {
    Texts texts;
    if (table == "ListboxInput") {
      for (const auto& m : Project().messages) texts.push_back(std::string(m->fromCallsign));
    } else {
      for (const auto& s : Project().soundings) texts.push_back(std::string(s->fromCallsign));
    }
    return texts;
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

}  // namespace
