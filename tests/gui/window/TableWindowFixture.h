/*
 * Drives the main window through a fixture built on AppWindowFixture: SetUp fills the project with
 * the tables' records, rebuilds the networks and waits until the window is active. The helpers
 * then find rows by the text in a column, place points at cell centres, start cell edits with F2,
 * send double-clicks and list the project's records, so tests can compare what the tables show
 * with what the project holds.
 */
#pragma once
// The real window offscreen over the small project of the tables' tests (TablesProject),
// and the user's ways with the tables' rows.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "gui/dialogs/WindowTimestamps.h"
#include "gui/platform/ListBoxView.h"
#include "gui/window/AppWindowFixture.h"
#include "gui/window/OpenWindows.h"
#include "gui/window/TablesProject.h"
#include "gui/window/TypedKeys.h"

namespace skein::test {

using Texts = std::vector<std::string>;

class TableWindowFixture : public AppWindowFixture {
 protected:
  using AppWindowFixture::AppWindowFixture;

  void SetUp() override {
    AppWindowFixture::SetUp();
    NewProject();
    Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
  }

  void NewProject() {
    FillTablesProject(Project());
    Choose("EditUpdateNetworks");
    // Cleared after the rebuild, so a test starts from a clean project and sees only its own
    // changes mark it dirty.
    Project().dirty = false;
  }

  void ShowPage(int page) {
    RunCommand([&] { State().tabPanelValue = page; });
    QApplication::processEvents();
  }

  ListBoxView& View(const std::string& name) { return *Window().ListView(name); }

  Texts Records(const std::string& table) {
    Texts texts;
    if (table == "ListboxSoundings") {
      // Each sounding reads as its FROM callsign and count, such as "SNA 1"; any table name but
      // this one lists the lone TOs.
      for (const auto& s : Project().soundings) texts.push_back(s->fromCallsign + " " + std::to_string(s->count));
    } else {
      for (const auto& l : Project().loneTos) texts.push_back(l->toCallsign + " " + std::to_string(l->count));
    }
    return texts;
  }

  static QPoint CellCentre(ListBoxView& view, int row, int column) {
    return view.visualRect(view.model()->index(row, column)).center();
  }

  static int RowOf(ListBoxView& view, const std::string& text, int column = 0) {
    for (int r = 0; r < view.model()->rowCount(); ++r) {
      if (view.model()->index(r, column).data().toString().toStdString() == text) return r;
    }
    // The first matching row wins; -1 means no row of `column` holds `text`.
    return -1;
  }

  // F2 on `row`'s cell of `column`, then `typed`; the editor stays open. A menu chosen
  // before leaves no window active.
  void StartEdit(ListBoxView& view, int row, int column, std::vector<Key> typed) {
    Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    view.setFocus();
    view.setCurrentIndex(view.model()->index(row, column));
    // F2 goes first so the editor is open before the typed keys reach it, all sent with no events
    // run in between.
    typed.insert(typed.begin(), Qt::Key_F2);
    TypeAtOnce(typed);
    // Only an open cell editor, a QLineEdit, may hold the focus once the keys are sent.
    ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
  }

  // Press, release, the double-click's own press and release, as the platform sends them.
  static void DoubleClick(QWidget* viewport, QPoint at) {
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(viewport, &twice);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
  }

  static void Pause() {
    // Three passes let events posted while handling other events run too.
    for (int k = 0; k < 3; ++k) QApplication::processEvents();
  }

  std::vector<WindowTimestamps*> OpenTimestampWindows() { return OpenWindows<WindowTimestamps>(); }

  void CloseOtherWindows() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      // The main window and hidden windows stay as they are.
      if (w != &Window() && w->isVisible()) w->close();
    }
    QApplication::processEvents();
  }
};

}  // namespace skein::test
