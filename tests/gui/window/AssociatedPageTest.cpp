// The "Associated" page through the real window, offscreen: keys chosen by
// double-clicks in the census list, the table filled by Update Networks, a row's
// frequencies shown on selection, "Add Callsign" with a typed text, the minimum pop-up,
// the text field's context menu; and a screenshot of the page.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/shell/Dialogs.h"
#include "core/shell/ScriptedDialogs.h"
#include "gui/app/App.h"
#include "gui/platform/Command.h"
#include "gui/platform/ListBoxView.h"
#include "gui/platform/TextMenus.h"
#include "gui/shell/MenuBar.h"
#include "gui/window/AppWindowFixture.h"
#include "gui/window/Window1.h"

using namespace skein;

namespace {

using Rows = std::vector<std::vector<std::string>>;

constexpr int kAssociatedPage = 4;
constexpr char kSavePrompt[] = "Do you want to save changes to this document before closing?";

class AssociatedPageTest : public test::AppWindowFixture {
 protected:
  AssociatedPageTest() : AppWindowFixture("associated-page-test") {}

  void SetUp() override {
    AppWindowFixture::SetUp();
    State().tabPanelValue = kAssociatedPage;
    Window().SyncViews();
    QApplication::processEvents();
  }

  void AddLogs() {
    std::vector<std::string> files;
    for (const char* name : {"ale-space.txt", "ale-tab1.txt", "kiwisdr.txt"})
      files.push_back(std::string(SKEINMAP_FIXTURES) + "/endtoend/" + name);
    State().CheckBoxAddFrequencyNets.SetValue(false);
    dialogs_->ExpectOpenFiles(files);
    Choose("FileAddData");
  }

  // What the view shows, cell by cell.
  Rows Shown(const std::string& list, int columns) {
    QAbstractItemModel* model = Window().ListView(list)->model();
    Rows rows;
    for (int r = 0; r < model->rowCount(); ++r) {
      rows.emplace_back();
      for (int c = 0; c < columns; ++c) rows.back().push_back(model->index(r, c).data().toString().toStdString());
    }
    return rows;
  }

  int RowShowing(const std::string& list, const std::string& text) {
    QAbstractItemModel* model = Window().ListView(list)->model();
    for (int r = 0; r < model->rowCount(); ++r) {
      if (model->index(r, 0).data().toString().toStdString() == text) return r;
    }
    return -1;
  }

  static void Mouse(QWidget* target, QEvent::Type type, const QPoint& at) {
    QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
  }

  void Click(const std::string& list, int row, bool twice) {
    ListBoxView* view = Window().ListView(list);
    ASSERT_GE(row, 0) << list;
    const QPoint at = view->visualRect(view->model()->index(row, 0)).center();
    Mouse(view->viewport(), QEvent::MouseButtonPress, at);
    Mouse(view->viewport(), QEvent::MouseButtonRelease, at);
    if (twice) {
      Mouse(view->viewport(), QEvent::MouseButtonDblClick, at);
      Mouse(view->viewport(), QEvent::MouseButtonRelease, at);
    }
    QApplication::processEvents();
  }

  // A click on a column heading, as the user makes it.
  void ClickHeading(const std::string& list, int column) {
    QHeaderView* header = Window().ListView(list)->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    Mouse(header->viewport(), QEvent::MouseButtonPress, at);
    Mouse(header->viewport(), QEvent::MouseButtonRelease, at);
    QApplication::processEvents();
  }

  // The sort arrow that the list's heading shows: its column, -1 for none.
  int Arrow(const std::string& list) {
    const QHeaderView* header = Window().ListView(list)->horizontalHeader();
    return header->isSortIndicatorShown() ? header->sortIndicatorSection() : -1;
  }

  void Press(const std::string& button) {
    qobject_cast<QPushButton*>(Window().Control(button))->click();
    QApplication::processEvents();
  }

  void Type(const std::string& field, const QString& text) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(qobject_cast<QLineEdit*>(Window().Control(field)), &key);
    QApplication::processEvents();
  }

  void Screenshot(const std::string& name) {
    Window().SyncViews();
    QApplication::processEvents();
    EXPECT_TRUE(test::SaveScreenshot(Window(), name));
  }
};

}  // namespace

TEST_F(AssociatedPageTest, ChosenKeysFillTheTableAtTheNextAnalysisRun) {
  AddLogs();
  EXPECT_EQ(Shown("ListboxAllFrequencies", 2),
            (Rows{{"00007.5 USB", "1"}, {"07850.0 ", "4"}, {"10000.0 ALE", "3"}, {"14109.0 ALE", "4"}}));

  Project().dirty = false;
  Click("ListboxAllFrequencies", RowShowing("ListboxAllFrequencies", "14109.0 ALE"), true);
  Click("ListboxAllFrequencies", RowShowing("ListboxAllFrequencies", "10000.0 ALE"), true);
  Click("ListboxAllFrequencies", RowShowing("ListboxAllFrequencies", "10000.0 ALE"), true);  // chosen already
  EXPECT_EQ(Shown("ListboxAssociatedFreqs", 1), (Rows{{"14109.0 ALE"}, {"10000.0 ALE"}}));
  EXPECT_TRUE(Project().dirty);
  EXPECT_EQ(Window().ListView("ListboxAssociatedCallsigns")->model()->rowCount(), 0);  // not before the run

  Choose("EditUpdateNetworks");
  EXPECT_EQ(Shown("ListboxAssociatedFreqs", 1), (Rows{{"10000.0 ALE"}, {"14109.0 ALE"}}));
  QAbstractItemModel* table = Window().ListView("ListboxAssociatedCallsigns")->model();
  EXPECT_EQ(table->headerData(0, Qt::Horizontal).toString(), "Callsign");
  EXPECT_EQ(table->headerData(1, Qt::Horizontal).toString(), "10000.0 ALE");
  EXPECT_EQ(table->headerData(2, Qt::Horizontal).toString(), "14109.0 ALE");
  EXPECT_EQ(table->headerData(3, Qt::Horizontal).toString(), " ");
  EXPECT_EQ(Shown("ListboxAssociatedCallsigns", 4), (Rows{{"XYZ", "0", "3", ""},
                                                          {"ABC", "0", "1", ""},
                                                          {"DEF", "0", "2", ""},
                                                          {"GHI", "0", "1", ""},
                                                          {"K2", "2", "0", ""},
                                                          {"K1", "1", "0", ""},
                                                          {"K3", "2", "0", ""}}));

  // A row's frequencies, and "Add Callsign" with a typed text.
  Click("ListboxAssociatedCallsigns", RowShowing("ListboxAssociatedCallsigns", "K3"), false);
  EXPECT_EQ(Shown("ListboxAssociatedOtherFreqsForCall", 2), (Rows{{"10000.0 ALE", "2"}}));
  Type("TextField1", "stn1");
  EXPECT_EQ(State().TextField1, "stn1");
  Press("PushButton4");
  EXPECT_EQ(Shown("ListboxAssociatedCallsigns", 2).back(), (std::vector<std::string>{"STN1", ""}));
  EXPECT_EQ(Shown("ListboxAssociatedFreqs", 1), (Rows{{"10000.0 ALE"}, {"14109.0 ALE"}, {"07850.0 "}}));
  Screenshot("associated-page.png");

  // A minimum of 2: each callsign is heard on one of the chosen keys only.
  Project().dirty = false;
  auto* minimum = qobject_cast<QComboBox*>(Window().Control("PopupMenuMinNumReqAssociated"));
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  QApplication::sendEvent(minimum, &down);
  QApplication::processEvents();
  EXPECT_EQ(State().PopupMenuMinNumReqAssociated.Text(), "2");
  EXPECT_TRUE(Project().dirty);
  Choose("EditUpdateNetworks");
  EXPECT_EQ(Window().ListView("ListboxAssociatedCallsigns")->model()->rowCount(), 0);

  // The chosen list outlives New Project, sorted by its run; "Clear" empties it.
  dialogs_->ExpectPrompt(kSavePrompt, PromptButton::Alternate);
  Choose("FileNewProject");
  EXPECT_EQ(Shown("ListboxAssociatedFreqs", 1), (Rows{{"07850.0 "}, {"10000.0 ALE"}, {"14109.0 ALE"}}));
  const bool dirty = Project().dirty;
  Press("PushButton1");
  EXPECT_EQ(Window().ListView("ListboxAssociatedFreqs")->model()->rowCount(), 0);
  EXPECT_EQ(Project().dirty, dirty);
}

// The field's context menu is the program's own, which never asks the clipboard what it
// holds before Paste is chosen: Paste is offered over an empty clipboard too, and then
// changes nothing. What it pastes is typed text for "Add Callsign".
TEST_F(AssociatedPageTest, TheFieldsContextMenuReadsTheClipboardOnlyWhenPasteIsChosen) {
  auto* field = qobject_cast<QLineEdit*>(Window().Control("TextField1"));
  ASSERT_NE(field, nullptr);
  Type("TextField1", "stn");
  const auto paste = [&] {
    QMenu* menu = test::OpenContextMenu(*field);
    ASSERT_NE(menu, nullptr);
    QAction* item = test::TextMenuItem(*menu, "edit-paste");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    menu->close();
    QApplication::processEvents();
  };
  QGuiApplication::clipboard()->clear();
  paste();
  EXPECT_EQ(field->text(), "stn");
  QGuiApplication::clipboard()->setText("1");
  paste();
  EXPECT_EQ(State().TextField1, "stn1");
}

TEST_F(AssociatedPageTest, TheChosenListShowsASortArrowOnlyForTheUsersSortWhileItHolds) {
  AddLogs();
  const std::string chosen = "ListboxAssociatedFreqs";
  const std::string census = "ListboxAllFrequencies";
  Click(census, RowShowing(census, "14109.0 ALE"), true);
  Click(census, RowShowing(census, "10000.0 ALE"), true);
  EXPECT_EQ(Arrow(chosen), -1);

  // The run sorts the chosen keys itself; its heading stays empty.
  Choose("EditUpdateNetworks");
  ASSERT_EQ(Shown(chosen, 1), (Rows{{"10000.0 ALE"}, {"14109.0 ALE"}}));
  EXPECT_EQ(Arrow(chosen), -1);
  Click(census, RowShowing(census, "07850.0 "), true);
  ASSERT_EQ(Shown(chosen, 1), (Rows{{"10000.0 ALE"}, {"14109.0 ALE"}, {"07850.0 "}}));
  EXPECT_EQ(Arrow(chosen), -1);

  // The user's sorts show their arrows until a list's rows may leave that order.
  ClickHeading(chosen, 0);
  EXPECT_EQ(Shown(chosen, 1), (Rows{{"07850.0 "}, {"10000.0 ALE"}, {"14109.0 ALE"}}));
  EXPECT_EQ(Arrow(chosen), 0);
  ClickHeading(census, 1);
  EXPECT_EQ(Arrow(census), 1);
  EXPECT_EQ(Window().ListView(census)->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
  Click(census, RowShowing(census, "00007.5 USB"), true);
  EXPECT_EQ(Shown(chosen, 1).back(), std::vector<std::string>{"00007.5 USB"});
  EXPECT_EQ(Arrow(chosen), -1);
  EXPECT_EQ(Arrow(census), 1);

  // A run sorts the chosen list and refills the census: neither is the user's sort.
  ClickHeading(chosen, 0);
  EXPECT_EQ(Arrow(chosen), 0);
  Choose("EditUpdateNetworks");
  EXPECT_EQ(Shown(chosen, 1).front(), std::vector<std::string>{"00007.5 USB"});
  EXPECT_EQ(Arrow(chosen), -1);
  EXPECT_EQ(Arrow(census), -1);
}
