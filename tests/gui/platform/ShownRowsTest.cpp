// A table view's clicks taken after its rows were rebuilt but before it painted them again,
// as a window busy with a command takes them: each is read against the rows painted last.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "gui/platform/ListBoxView.h"
#include "gui/platform/QtTestApp.h"

using namespace skein;

namespace {

class ShownRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"A", "B", "C", "D"}) records_.push_back(std::make_shared<std::string>(name));
    Fill({0, 1, 2, 3});
    view_.resize(300, 200);
    view_.show();
    view_.Sync();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view_));
    QApplication::processEvents();  // painted
    for (int row = 0; row < 4; ++row) shown_.push_back(view_.visualRect(view_.model()->index(row, 0)).center());
  }

  // The rows of these records, in this order, and the view told of them but not painted.
  void Fill(const std::vector<size_t>& order) {
    list_.DeleteAllRows();
    for (size_t i : order) list_.AddRow({*records_[i]}, records_[i]);
    view_.Sync();
  }

  void Send(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, view_.viewport()->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button,
                      held, Qt::NoModifier);
    QApplication::sendEvent(view_.viewport(), &event);
  }

  // The records selected, in the rows' order.
  std::string Selected() const {
    std::string selected;
    for (int64_t row = 0; row < list_.RowCount(); ++row) {
      if (list_.Selected(row)) selected += list_.Cell(row, 0);
    }
    return selected;
  }

  QApplication& qt_ = QtTestApp();
  std::vector<std::shared_ptr<std::string>> records_;
  ListBox list_{"ListboxShown", 1, "1*", true};
  ListBoxView view_{list_};
  std::vector<QPoint> shown_;  // the centre of each row as painted
};

TEST_F(ShownRowsTest, AClickTakenBeforeTheNewRowsArePaintedLandsOnTheRecordShown) {
  struct Case {
    const char* name;
    int shownRow;
    std::string selected;
  };
  // Painted A B C D; now D C A, B gone.
  const std::vector<Case> cases = {
      {"a record that moved up", 3, "D"},
      {"a record that moved down", 0, "A"},
      {"a record one row up", 2, "C"},
      {"a record that has gone: nothing", 1, ""},
  };
  Fill({3, 2, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list_.SetSelectedRanges({});
    view_.Sync();
    Send(QEvent::MouseButtonPress, shown_[static_cast<size_t>(c.shownRow)]);
    Send(QEvent::MouseButtonRelease, shown_[static_cast<size_t>(c.shownRow)]);
    EXPECT_EQ(Selected(), c.selected);
  }
}

// The toolkit's drag-select runs between the rows that the press and the move were aimed at.
TEST_F(ShownRowsTest, APressItsMovesAndItsReleaseKeepTheRowsOfThePress) {
  Fill({3, 0, 1, 2});
  Send(QEvent::MouseButtonPress, shown_[1]);
  Send(QEvent::MouseMove, shown_[1] + QPoint(0, 3));
  Send(QEvent::MouseButtonRelease, shown_[1] + QPoint(0, 3));
  EXPECT_EQ(Selected(), "B");
  Send(QEvent::MouseButtonPress, shown_[0]);
  Send(QEvent::MouseMove, shown_[2]);
  Send(QEvent::MouseButtonRelease, shown_[2]);
  EXPECT_EQ(Selected(), "ABC");
}

TEST_F(ShownRowsTest, OnceTheNewRowsArePaintedAClickLandsOnThemAsTheyStand) {
  Fill({3, 2, 1, 0});
  QApplication::processEvents();
  Send(QEvent::MouseButtonPress, shown_[0]);
  Send(QEvent::MouseButtonRelease, shown_[0]);
  EXPECT_EQ(Selected(), "D");
}

}  // namespace
