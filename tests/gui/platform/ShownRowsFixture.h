#pragma once
// A bare table view of a few named records, painted, for reading inputs taken after its rows
// were rebuilt but before it painted them again.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "gui/platform/ListBoxView.h"
#include "gui/platform/QtTestApp.h"

namespace skein::test {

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

  // Records named "00", "01", ... in that order, painted.
  void FillNumbered(int count) {
    records_.clear();
    std::vector<size_t> order;
    for (int i = 0; i < count; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "%02d", i);
      records_.push_back(std::make_shared<std::string>(name));
      order.push_back(static_cast<size_t>(i));
    }
    Fill(order);
    QApplication::processEvents();
  }

  void Send(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton,
            Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, view_.viewport()->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button,
                      held, modifiers);
    QApplication::sendEvent(view_.viewport(), &event);
  }
  void Click(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Send(QEvent::MouseButtonPress, at, Qt::LeftButton, modifiers);
    Send(QEvent::MouseButtonRelease, at, Qt::LeftButton, modifiers);
  }
  // The wheel turned `notches` towards the user, the left button held.
  void Wheel(QPoint at, int notches) {
    QWheelEvent event(at, view_.viewport()->mapToGlobal(at), {}, QPoint(0, -120 * notches), Qt::LeftButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view_.viewport(), &event);
  }
  QPoint Centre(int row) const { return view_.visualRect(view_.model()->index(row, 0)).center(); }

  // The records from the one on `first` to the one on `last`, as Selected() gives them.
  std::string Between(int first, int last) const {
    std::string names;
    for (int row = first; row <= last; ++row) names += list_.Cell(row, 0);
    return names;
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

}  // namespace skein::test
