// The one-line fields on Qt's X platform, where X's selection is what a middle click pastes
// and any program may hold the clipboard: text leaving a field by X's selection or X's keys
// is the stored text that a "…" stands for, a paste that brings no text (an empty
// selection, a program that never answers) changes nothing, and a middle click takes a long
// text whole, or refuses one past the fields' bound with a word to the user.

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/dialogs/DialogControls.h"
#include "gui/dialogs/WindowChangeAllMessagesOfCallsign.h"
#include "gui/platform/Command.h"
#include "gui/platform/EditedText.h"
#include "gui/platform/QtTestApp.h"
#include "gui/platform/SameBytes.h"
#include "gui/platform/StoredFieldEdits.h"
#include "gui/platform/XServerForTests.h"
#include "gui/shell/MenuBar.h"
#include "gui/window/CallSignEditWindow.h"
#include "gui/window/LargeNetwork.h"
#include "gui/window/Window1.h"

using namespace skein;
using skein::test::EventsUntil;

namespace {

constexpr size_t kLong = 100'000;

class FieldsUnderXTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display_ = test::TestXServer().Display();
    if (display_.empty()) GTEST_SKIP() << "no X server: Xvfb is not installed and DISPLAY names none";
    if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms/libqxcb.so"))
      GTEST_SKIP() << "Qt's X platform is not installed";
    qputenv("DISPLAY", display_.c_str());
    qputenv("QT_QPA_PLATFORM", "xcb");
    // No session bus: libdbus would try to start one through the display.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null");
    QtTestApp();
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    window_ = std::make_unique<Window1>(app_);
    window_->SetScreens({{0, 0, 1920, 1080}});
    window_->Event_Open();
    window_->show();
    QApplication::processEvents();
    SetFailureReporter([this](const std::string& message) { shown_.push_back(message); });
  }

  void TearDown() override {
    SetFailureReporter(nullptr);
    if (!window_) return;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w != window_.get() && w->isWindow() && w->isVisible()) w->close();
    }
    window_->State().theDataSet->dirty = false;
    window_.reset();
    QApplication::processEvents();
  }

  // The Edit callsign window's field over `callsign`, and Change All Messages With
  // Callsign's new callsign, `callsign` pasted into it.
  std::vector<QLineEdit*> FieldsHolding(const std::string& callsign) {
    QLineEdit* edit = CallSignEditWindow::Open(callsign, window_.get())->TextField1();
    window_->MenuBar().Dispatch("EditChangeAllMessagesWithCallsign");
    QLineEdit* plain = WindowChangeAllMessagesOfCallsign::Current()->TextFieldCallSignNew();
    EXPECT_TRUE(Focus(*plain));
    QTest::keyClick(plain, Qt::Key_A, Qt::ControlModifier);
    test::Paste(*plain, QString::fromStdString(callsign));
    return {edit, plain};
  }

  static bool Focus(QLineEdit& field) {
    field.window()->activateWindow();
    field.setFocus();
    return EventsUntil([&] { return QApplication::focusWidget() == &field; });
  }

  // X's selection as this program holds it; empty when another program does.
  static std::string Primary() {
    QClipboard& clipboard = *QGuiApplication::clipboard();
    return clipboard.ownsSelection() ? clipboard.text(QClipboard::Selection).toStdString() : std::string();
  }

  AppState app_;
  std::unique_ptr<Window1> window_;
  std::string display_;
  std::vector<std::string> shown_;  // the messages the user was shown
};

// Whatever selects text in the field, X's selection holds what the selection stands for:
// the whole text after Ctrl+A, the rest after the "…" alone, and a mouse's selection up to
// the end. X's keys that cut to the end of the line cut the whole text too.
TEST_F(FieldsUnderXTest, TextLeavingAFieldIsTheStoredTextThatTheMarkStandsFor) {
  const std::string callsign(kLong, 'L');
  const std::string rest(kLong - kEditableBytes, 'L');
  const struct {
    const char* selection;
    std::function<void(QLineEdit&)> select;
    std::function<std::string(QLineEdit&)> primary;
  } selections[] = {
      {"Ctrl+A", [](QLineEdit& f) { QTest::keyClick(&f, Qt::Key_A, Qt::ControlModifier); },
       [&](QLineEdit&) { return callsign; }},
      {"Shift+Left at the end",
       [](QLineEdit& f) {
         QTest::keyClick(&f, Qt::Key_End);
         QTest::keyClick(&f, Qt::Key_Left, Qt::ShiftModifier);
       },
       [&](QLineEdit&) { return rest; }},
      {"a Shift+click from the end",
       [](QLineEdit& f) {
         QTest::keyClick(&f, Qt::Key_End);
         const QPoint at(5, f.height() / 2);
         QTest::mousePress(&f, Qt::LeftButton, Qt::ShiftModifier, at);
         QTest::mouseRelease(&f, Qt::LeftButton, Qt::ShiftModifier, at);
       },
       [&](QLineEdit& f) { return std::string(kLong - static_cast<size_t>(f.selectionStart()), 'L'); }},
  };
  for (QLineEdit* field : FieldsHolding(callsign)) {
    ASSERT_TRUE(Focus(*field));
    for (const auto& s : selections) {
      SCOPED_TRACE(field->objectName().toStdString() + ", " + s.selection);
      QGuiApplication::clipboard()->clear(QClipboard::Selection);
      s.select(*field);
      ASSERT_TRUE(field->hasSelectedText());
      EXPECT_TRUE(test::SameBytes(Primary(), s.primary(*field)));
    }
  }
  if (QKeySequence::keyBindings(QKeySequence::DeleteEndOfLine).isEmpty()) return;
  for (QLineEdit* field : FieldsHolding(callsign)) {
    SCOPED_TRACE(field->objectName().toStdString() + ", the key that cuts to the end of the line");
    ASSERT_TRUE(Focus(*field));
    QTest::keyClick(field, Qt::Key_Home);
    const QKeySequence key = QKeySequence::keyBindings(QKeySequence::DeleteEndOfLine).front();
    QTest::keyClick(field, static_cast<Qt::Key>(key[0].key()), key[0].keyboardModifiers());
    EXPECT_TRUE(test::SameBytes(QGuiApplication::clipboard()->text().toStdString(), callsign));
    EXPECT_TRUE(test::SameBytes(FieldText(*field), ""));
  }
}

// A middle click over an empty selection, or over one that a program that never answers
// holds, changes nothing, and so does Ctrl+V from such a program; a middle click of a long
// text takes it whole, and one past the bound is refused with a word to the user.
TEST_F(FieldsUnderXTest, AMiddleClickTakesWhatTheSelectionHoldsAndNothingFromNoText) {
  QClipboard& clipboard = *QGuiApplication::clipboard();
  const auto middleClick = [](QLineEdit& f) { QTest::mouseClick(&f, Qt::MiddleButton, {}, QPoint(5, f.height() / 2)); };
  const auto keep12 = [](QLineEdit& f) {
    QTest::keyClick(&f, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&f, "KEEP12");
    QTest::keyClick(&f, Qt::Key_End);
  };
  for (QLineEdit* field : FieldsHolding("K1")) {
    SCOPED_TRACE(field->objectName().toStdString());
    ASSERT_TRUE(Focus(*field));
    keep12(*field);
    clipboard.clear(QClipboard::Selection);
    middleClick(*field);
    EXPECT_EQ(FieldText(*field), "KEEP12");

    const std::string longText(200'000, 'P');
    keep12(*field);
    clipboard.setText(QString::fromStdString(longText), QClipboard::Selection);
    middleClick(*field);
    EXPECT_TRUE(test::HeldWithinBound(*field));
    EXPECT_TRUE(test::SameBytes(FieldText(*field), longText + "KEEP12"));

    keep12(*field);
    shown_.clear();
    clipboard.setText(QString(static_cast<qsizetype>(kFieldTextBytes), QChar('T')), QClipboard::Selection);
    middleClick(*field);
    EXPECT_EQ(FieldText(*field), "KEEP12");
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_NE(shown_[0].find(std::to_string(kFieldTextBytes)), std::string::npos) << shown_[0];
  }

  // The toolkit asks the program that never answers and gives up after seconds. A
  // selection made here would take X's selection back from it, so the middle click comes
  // first.
  QLineEdit* field = FieldsHolding("K1").front();
  ASSERT_TRUE(Focus(*field));
  keep12(*field);
  test::XClient other(display_);
  ASSERT_TRUE(other.Connected());
  other.TakeClipboard();
  other.TakeSelection();
  other.Sync();
  ASSERT_TRUE(EventsUntil([&] { return !clipboard.ownsSelection() && !clipboard.ownsClipboard(); }));
  middleClick(*field);
  EXPECT_EQ(FieldText(*field), "KEEP12");
  QTest::keyClick(field, Qt::Key_Left, Qt::ShiftModifier);
  QTest::keyClick(field, Qt::Key_Left, Qt::ShiftModifier);
  QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(FieldText(*field), "KEEP12");
  EXPECT_TRUE(other.WasAsked());
}

}  // namespace
