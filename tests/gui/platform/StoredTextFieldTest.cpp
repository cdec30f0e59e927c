// A line edit over a stored text, driven by keys, the clipboard and its context menu: what
// it stores follows what the user did in it, and its undo and redo bring back the bytes.

#include "gui/platform/StoredTextField.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <functional>
#include <string>

#include "gui/platform/QtTestApp.h"
#include "gui/platform/SameBytes.h"
#include "gui/platform/StoredFieldEdits.h"

using namespace skein;

namespace {

class StoredTextFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    field_.show();
    field_.setFocus();
  }

  // The field's context menu, open.
  QMenu& ContextMenu() {
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), field_.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&field_, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    EXPECT_NE(menu, nullptr);
    return *menu;
  }
  // The menu's item whose caption starts with `caption`.
  static QAction* Item(QMenu& menu, const QString& caption) {
    for (QAction* action : menu.actions()) {
      if (action->text().startsWith(caption)) return action;
    }
    ADD_FAILURE() << "no " << caption.toStdString();
    return nullptr;
  }

  QApplication& app_ = QtTestApp();  // first: the field needs it
  QLineEdit field_;
};

TEST_F(StoredTextFieldTest, WhatIsStoredFollowsTheKeys) {
  for (const test::StoredFieldEdit& e : test::StoredFieldEdits()) {
    StoredTextField& stored = StoredTextField::Edit(field_, e.stored);
    EXPECT_EQ(field_.text(), EditableText(e.stored)) << e.edit;
    e.keys(field_);
    EXPECT_TRUE(test::HeldWithinBound(field_)) << e.edit;
    EXPECT_TRUE(test::SameBytes(stored.Stored(), e.edited)) << e.edit;
  }
}

// A new text to edit starts a new history; typing on is undone at once, and a move of the
// cursor ends the run.
TEST_F(StoredTextFieldTest, UndoTakesBackARunOfTyping) {
  StoredTextField& stored = StoredTextField::Edit(field_, "OLD");
  QTest::keyClicks(&field_, "AB");
  StoredTextField::Edit(field_, "\xFF");
  QTest::keyClick(&field_, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(stored.Stored(), "\xFF");
  QTest::keyClicks(&field_, "CD");
  QTest::keyClick(&field_, Qt::Key_Home);
  QTest::keyClicks(&field_, "EF");
  EXPECT_EQ(stored.Stored(), "EF\xFF" "CD");
  QTest::keyClick(&field_, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(stored.Stored(), "\xFF" "CD");
  QTest::keyClick(&field_, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(stored.Stored(), "\xFF");
  EXPECT_EQ(field_.text(), QString(QChar(0xFFFD)));
}

// The context menu's Undo and Redo are the field's own: enabled as they can be, and
// bringing back the bytes.
TEST_F(StoredTextFieldTest, TheContextMenuUndoesAndRedoes) {
  StoredTextField& stored = StoredTextField::Edit(field_, "A\xFF");
  {
    QMenu& menu = ContextMenu();
    EXPECT_FALSE(Item(menu, "&Undo")->isEnabled());
    EXPECT_FALSE(Item(menu, "&Redo")->isEnabled());
    menu.close();
  }
  QTest::keyClick(&field_, Qt::Key_End);
  QTest::keyClick(&field_, Qt::Key_Backspace);
  EXPECT_EQ(stored.Stored(), "A");
  {
    QMenu& menu = ContextMenu();
    ASSERT_TRUE(Item(menu, "&Undo")->isEnabled());
    Item(menu, "&Undo")->trigger();
    menu.close();
  }
  EXPECT_EQ(stored.Stored(), "A\xFF");
  {
    QMenu& menu = ContextMenu();
    ASSERT_TRUE(Item(menu, "&Redo")->isEnabled());
    Item(menu, "&Redo")->trigger();
    menu.close();
  }
  EXPECT_EQ(stored.Stored(), "A");
  QApplication::processEvents();
}

// A long text pasted from the context menu, or put in the way a drop or a middle click
// puts it, is held as its first part and a "…", and stored whole with what follows it.
TEST_F(StoredTextFieldTest, ALongTextIsHeldWhateverWayItComesIn) {
  const QString pasted(2'000'000, QChar('P'));
  const std::string pastedBytes(2'000'000, 'P');
  const struct {
    const char* way;
    std::function<void()> put;
  } ways[] = {
      {"the context menu's Paste",
       [&] {
         QGuiApplication::clipboard()->setText(pasted);
         QMenu& menu = ContextMenu();
         Item(menu, "&Paste")->trigger();
         menu.close();
       }},
      {"inserted as a drop does", [&] { field_.insert(pasted); }},
  };
  for (const auto& w : ways) {
    StoredTextField& stored = StoredTextField::Edit(field_, "AB");
    QTest::keyClick(&field_, Qt::Key_End);
    w.put();
    EXPECT_TRUE(test::HeldWithinBound(field_)) << w.way;
    EXPECT_EQ(field_.text().back(), QChar(0x2026)) << w.way;
    QTest::keyClicks(&field_, "X");
    EXPECT_TRUE(test::SameBytes(stored.Stored(), "AB" + pastedBytes + "X")) << w.way;
    QTest::keyClick(&field_, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&field_, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(stored.Stored(), "AB") << w.way;
  }
  QApplication::processEvents();
}

}  // namespace
