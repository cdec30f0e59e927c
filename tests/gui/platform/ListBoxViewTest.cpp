/*
 * ComputeColumnWidths splits a width spec into pixel widths, and ListBoxView, PopupMenuView,
 * LabelView and SliderView are each checked against the headless control they show. A view copies
 * its control's state only when Sync is called, while what the user does in the view (select,
 * click a heading, edit, drag, pick) writes back to the control at once. Sorting goes through the
 * list's compareRows hook. Edits pass through the model and the list's cell action, and a sort
 * that overtakes a pending edit on rows without records drops it. Long cells and a million rows
 * are shown without losing text.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QStyleOptionViewItem>
#include <QTest>
#include <functional>
#include <memory>
#include <string>

#include "core/platform/Text.h"
#include "gui/platform/ColumnWidths.h"
#include "gui/platform/Command.h"
#include "gui/platform/ControlViews.h"
#include "gui/platform/ListBoxView.h"
#include "gui/platform/QtTestApp.h"

using namespace skein;

// Plain numbers are fixed pixels, "n*" takes a share of what is left, and columns past the spec
// share the rest evenly. For "3*,1*" over 10 pixels, 7.5 becomes 8 and the second column gets 2; a
// star column never goes negative and fixed widths are never shrunk.
TEST(ColumnWidths, SharesFixedWidthsAndColumnsPastTheList) {
  struct Case {
    const char* widths;
    int columns, available;
    std::vector<int> expected;
  } cases[] = {
      {"2*,4*,3*,3*,2*", 5, 700, {100, 200, 150, 150, 100}},
      {"*,65", 2, 286, {221, 65}},
      {"120", 4, 420, {120, 100, 100, 100}},
      {"", 2, 101, {51, 50}},
      {"3*,1*", 2, 10, {8, 2}},
      {"120,90,90", 3, 100, {120, 90, 90}},  // fixed widths overflow; a scroll bar shows the rest
      {"*,400", 2, 100, {0, 400}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ComputeColumnWidths(c.widths, c.columns, c.available), c.expected) << c.widths;
  }
  // With 1000 pixels left over 24 columns, the shares are uneven but must still add up to the
  // whole width exactly.
  const auto hours = ComputeColumnWidths("100", 25, 1100);
  EXPECT_EQ(hours[0], 100);
  int total = 0;
  for (int w : hours) total += w;
  EXPECT_EQ(total, 1100);
}

namespace {

class ListBoxViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    list_.SetHeading(0, "Frequency");
    list_.SetHeading(1, "Count");
    for (const char* f : {"14100.5 USB", "7040.2 USB", "10142.0 LSB"}) list_.AddRow({f, IntText(CharLength(f))});
    view_.resize(300, 200);
    view_.show();
    view_.Sync();
  }
  // Declared first so the Qt application exists before the view widget is constructed.
  QApplication& qt_ = QtTestApp();
  ListBox list_{"ListboxTest", 2, "3*,1*", true};
  ListBoxView view_{list_};
};

}  // namespace

TEST_F(ListBoxViewTest, ShowsTheListAsItStands) {
  EXPECT_EQ(view_.model()->rowCount(), 3);
  EXPECT_EQ(view_.model()->headerData(0, Qt::Horizontal).toString(), "Frequency");
  EXPECT_EQ(view_.model()->index(1, 0).data().toString(), "7040.2 USB");
  list_.AddRow({"3000.0 USB"});
  // The view keeps the old rows until Sync.
  EXPECT_EQ(view_.model()->rowCount(), 3);  // until the next sync
  view_.Sync();
  EXPECT_EQ(view_.model()->rowCount(), 4);
  const int width = view_.viewport()->width();
  EXPECT_EQ(view_.columnWidth(0) + view_.columnWidth(1), width);
  // "3*,1*" gives the first column three quarters of the viewport, within a pixel of rounding.
  EXPECT_NEAR(view_.columnWidth(0), width * 3 / 4, 1);
}

TEST_F(ListBoxViewTest, SelectionGoesBothWays) {
  int changes = 0;
  list_.onChange = [&] { ++changes; };
  // Rows 0 and 1 selected together become one range and fire onChange once.
  view_.selectionModel()->select(QItemSelection(view_.model()->index(0, 0), view_.model()->index(1, 1)),
                                 QItemSelectionModel::ClearAndSelect);
  EXPECT_EQ(list_.SelectedRanges(), (ListBox::RowRanges{{0, 1}}));
  EXPECT_EQ(changes, 1);
  RunCommand([&] { list_.SetListIndex(2); });
  EXPECT_EQ(changes, 2);
  view_.Sync();  // the window's views are synced after every command; this one stands alone
  EXPECT_EQ(view_.selectionModel()->selectedRows().size(), 1);
  EXPECT_EQ(view_.selectionModel()->selectedRows().front().row(), 2);
  // Refilling the list keeps the headless selection, and the view shows it.
  list_.SetCell(2, 1, "99");
  view_.Sync();
  EXPECT_EQ(list_.ListIndex(), 2);
  EXPECT_EQ(view_.selectionModel()->selectedRows().size(), 1);
}

TEST_F(ListBoxViewTest, AClickOnAHeadingSortsThroughTheListsCompare) {
  // Handles only column 0 and sets result to -1, 0 or 1 by comparing the cells as numbers.
  list_.compareRows = [](const ListBox& l, int64_t a, int64_t b, int column, int& result) {
    if (column != 0) return false;
    const double x = ToNumber(l.Cell(a, 0)), y = ToNumber(l.Cell(b, 0));
    result = x < y ? -1 : x > y ? 1 : 0;
    return true;
  };
  view_.horizontalHeader()->sectionClicked(0);
  // As numbers, 7040.2 < 10142.0 < 14100.5; as text, "10142.0 LSB" would come first.
  EXPECT_EQ(list_.Cell(0, 0), "7040.2 USB");  // by number, not text
  EXPECT_EQ(list_.Cell(2, 0), "14100.5 USB");
  EXPECT_EQ(view_.model()->index(0, 0).data().toString(), "7040.2 USB");
  view_.horizontalHeader()->sectionClicked(0);
  EXPECT_EQ(list_.Cell(0, 0), "14100.5 USB");
  EXPECT_FALSE(list_.SortAscending());
}

TEST_F(ListBoxViewTest, ARefillDropsTheSortArrowAndTheNextClickSortsAscending) {
  // With no compareRows the sort is by text, and a second click reverses it, so "7040.2 USB"
  // leads.
  view_.horizontalHeader()->sectionClicked(0);
  view_.horizontalHeader()->sectionClicked(0);
  ASSERT_EQ(list_.Cell(0, 0), "7040.2 USB");  // descending by text
  ASSERT_TRUE(view_.horizontalHeader()->isSortIndicatorShown());
  // An analysis run refills the table in record order, as after Update Networks.
  RunCommand([&] {
    list_.DeleteAllRows();
    for (const char* f : {"14100.5 USB", "7040.2 USB", "10142.0 LSB"}) list_.AddRow({f, "1"});
  });
  view_.Sync();
  EXPECT_EQ(list_.SortedColumn(), -1);
  EXPECT_FALSE(view_.horizontalHeader()->isSortIndicatorShown());
  // The first click after the refill sorts ascending by text: "10142.0 LSB" < "14100.5 USB" <
  // "7040.2 USB".
  view_.horizontalHeader()->sectionClicked(0);
  EXPECT_TRUE(list_.SortAscending());
  EXPECT_EQ(list_.Cell(0, 0), "10142.0 LSB");
  EXPECT_EQ(list_.Cell(2, 0), "7040.2 USB");
  EXPECT_TRUE(view_.horizontalHeader()->isSortIndicatorShown());
  EXPECT_EQ(view_.horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
}

TEST_F(ListBoxViewTest, AnEditReachesTheListAndItsCellAction) {
  list_.editableColumns = {false, true};
  std::vector<std::pair<int64_t, int>> actions;
  list_.onCellAction = [&](int64_t row, int column) { actions.emplace_back(row, column); };
  // Editability comes per column from editableColumns.
  EXPECT_FALSE(view_.model()->flags(view_.model()->index(0, 0)) & Qt::ItemIsEditable);
  ASSERT_TRUE(view_.model()->flags(view_.model()->index(0, 1)) & Qt::ItemIsEditable);
  // The test runs pending events before checking, so the list and the cell action see the edit
  // only after that.
  EXPECT_TRUE(view_.model()->setData(view_.model()->index(1, 1), "K1ABC", Qt::EditRole));
  QApplication::processEvents();
  EXPECT_EQ(list_.Cell(1, 1), "K1ABC");
  EXPECT_EQ(actions, (std::vector<std::pair<int64_t, int>>{{1, 1}}));
}

// A cell longer than the toolkit's default limit of an editor, committed unedited, keeps
// every character.
TEST_F(ListBoxViewTest, ALongCellCommittedUneditedKeepsItsWholeText) {
  list_.editableColumns = {false, true};
  // 40002 characters, past QLineEdit's default maximum length of 32767.
  const std::string longText = "K1" + std::string(40000, 'X');
  list_.SetCell(2, 1, longText);
  view_.Sync();
  const QModelIndex index = view_.model()->index(2, 1);
  QStyleOptionViewItem option;
  // Drives the delegate directly, as an editor opened and committed without typing.
  std::unique_ptr<QWidget> editor(view_.itemDelegate()->createEditor(view_.viewport(), option, index));
  ASSERT_NE(editor, nullptr);
  view_.itemDelegate()->setEditorData(editor.get(), index);
  view_.itemDelegate()->setModelData(editor.get(), view_.model(), index);
  QApplication::processEvents();
  EXPECT_EQ(list_.Cell(2, 1), longText);
}

// These rows carry no record: an edit that a sort overtook (a tick's) could land on any
// row, so it is dropped. A heading click, the user's own, stores the edit before it sorts.
TEST_F(ListBoxViewTest, AnEditOfARowWithoutARecordIsDroppedWhenASortCameFirst) {
  list_.editableColumns = {false, true};
  int actions = 0;
  list_.onCellAction = [&](int64_t, int) { ++actions; };
  // The edit waits while a tick's sort moves row 0, so the edit is dropped: no row holds it and no
  // action fires.
  EXPECT_TRUE(view_.model()->setData(view_.model()->index(0, 1), "K1ABC", Qt::EditRole));
  EXPECT_TRUE(RunTick([&] { list_.SortByHeading(0); }));
  QApplication::processEvents();
  EXPECT_EQ(list_.Cell(0, 0), "10142.0 LSB");
  for (int64_t r = 0; r < list_.RowCount(); ++r) EXPECT_NE(list_.Cell(r, 1), "K1ABC");
  EXPECT_EQ(actions, 0);

  EXPECT_TRUE(view_.model()->setData(view_.model()->index(0, 1), "K1ABC", Qt::EditRole));
  // The earlier ascending sort makes this click descending; the edit is stored first, on the row
  // now sorted last.
  view_.horizontalHeader()->sectionClicked(0);  // the other way: 10142.0 LSB goes last
  QApplication::processEvents();
  EXPECT_EQ(list_.Cell(2, 0), "10142.0 LSB");
  EXPECT_EQ(list_.Cell(2, 1), "K1ABC");
  EXPECT_EQ(actions, 1);
}

// Ctrl+C copies the current cell's whole text, as stored or as an edit that waits to be
// stored leaves it, never the shown text that a "…" ends.
TEST_F(ListBoxViewTest, CopyTakesTheCellsWholeTextNotItsShownCut) {
  list_.editableColumns = {false, true};
  const std::string stored = "K1" + std::string(40000, 'X');
  const std::string waiting = "K2" + std::string(40000, 'Y');
  list_.SetCell(2, 1, stored);
  view_.Sync();
  const struct {
    const char* cell;
    int row;
    std::function<void()> before;
    const std::string& text;
  } cases[] = {
      {"a long stored text", 2, [] {}, stored},
      {"an edit waiting to be stored",
       0,
       [&] { EXPECT_TRUE(view_.model()->setData(view_.model()->index(0, 1), QString::fromStdString(waiting))); },
       waiting},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell);
    // Cleared so a text left over from the previous case cannot pass the check.
    QGuiApplication::clipboard()->clear();
    c.before();
    view_.setCurrentIndex(view_.model()->index(c.row, 1));
    QTest::keyClick(&view_, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().toStdString() == c.text) << "not the whole text";
  }
}

TEST_F(ListBoxViewTest, AMillionRowsAreShownWithoutCopies) {
  ListBox big{"Big", 3, "2*,1*,1*", true};
  // Reserved up front so a million AddRow calls do not keep regrowing storage.
  big.Reserve(1000000);
  for (int i = 0; i < 1000000; ++i) big.AddRow({"14100.5 USB", "K1ABC", "W2XYZ"});
  ListBoxView view(big);
  view.resize(400, 300);
  view.show();
  view.Sync();
  EXPECT_EQ(view.model()->rowCount(), 1000000);
  view.scrollToBottom();
  QApplication::processEvents();
  // A change to the last row after scrolling shows through the model once synced.
  big.SetCell(999999, 1, "last");
  view.Sync();
  EXPECT_EQ(view.model()->index(999999, 1).data().toString(), "last");
}

TEST(PopupMenuViewTest, TheUsersChoiceFiresOnChangeOnce) {
  QtTestApp();
  PopupMenu menu{"PopupMenuNetworks"};
  int changes = 0;
  menu.onChange = [&] { ++changes; };
  PopupMenuView view(menu);
  menu.AddRow("Network 1");
  menu.AddRow("Network 2");
  menu.SetListIndex(0);
  EXPECT_EQ(changes, 1);
  // Filling the combo box from code fires no onChange; only the SetListIndex above counted.
  view.Sync();  // filling the combo box from code runs no handler
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(view.count(), 2);
  EXPECT_EQ(view.currentText(), "Network 1");
  // A programmatic setCurrentIndex does not emit activated, so the signal is emitted by hand as a
  // user's pick would.
  view.setCurrentIndex(1);  // as the user picks the row
  emit view.activated(1);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(menu.ListIndex(), 1);
  EXPECT_EQ(view.currentIndex(), 1);
  menu.DeleteAllRows();
  view.Sync();
  EXPECT_EQ(view.count(), 0);
}

TEST(ControlViewsTest, LabelsShowPlainTextAndSlidersStayInRange) {
  QtTestApp();
  Label label{"LabelStatus"};
  LabelView labelView(label);
  label.SetText("<b>14100.5 USB</b>");
  labelView.Sync();
  // The markup is shown as plain characters, not rendered.
  EXPECT_EQ(labelView.textFormat(), Qt::PlainText);
  EXPECT_EQ(labelView.text(), "<b>14100.5 USB</b>");

  Slider slider{"SliderL", 1, 350, 50, 1, 20};
  int changes = 0;
  slider.onValueChanged = [&] { ++changes; };
  SliderView sliderView(slider);
  EXPECT_EQ(sliderView.minimum(), 1);
  EXPECT_EQ(sliderView.maximum(), 350);
  EXPECT_EQ(sliderView.pageStep(), 20);
  // A drag writes the value to the slider and fires onValueChanged once.
  sliderView.setValue(200);  // as the user drags
  EXPECT_EQ(slider.Value(), 200);
  EXPECT_EQ(changes, 1);
  // 9999 is clamped to the maximum of 350, and the change from 200 fires a second onValueChanged.
  slider.SetValue(9999);
  sliderView.Sync();
  EXPECT_EQ(sliderView.value(), 350);
  EXPECT_EQ(changes, 2);
}
