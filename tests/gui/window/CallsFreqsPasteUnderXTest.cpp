// A middle click into a text area of "Callsigns And Frequencies To Display" on Qt's X
// platform, whose selection the offscreen one has not: a list lands whole, and a paste
// beyond what the area holds is cut after a line, with a word, keeping what was typed.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPlainTextEdit>
#include <QTest>
#include <memory>
#include <string>

#include "core/shell/ScriptedDialogs.h"
#include "gui/platform/QtTestApp.h"
#include "gui/platform/XServerForTests.h"
#include "gui/window/QtOnTestX.h"
#include "gui/window/Window1.h"
#include "gui/window/WindowCallsFreqsToShow.h"

using namespace skein;

namespace {

// Starts Qt on a test X server of its own, opens the real window there, and skips each test when
// no server could be started.
class CallsFreqsPasteUnderXTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    const std::string display = test::StartQtOnTestX(why);
    if (display.empty()) GTEST_SKIP() << why;
    // The middle click reads the X primary selection, which only the xcb platform offers.
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    app_.dialogs = dialogs_;
    window_ = std::make_unique<Window1>(app_);
    window_->Event_Open();
    window_->show();
    QApplication::processEvents();
  }

  void TearDown() override {
    // window_ stays null when SetUp skipped, so there is nothing to verify or close.
    if (!window_) return;
    EXPECT_EQ(dialogs_->Verify(), "");
    window_->State().theDataSet->dirty = false;
    window_.reset();
    QApplication::processEvents();
  }

  AppState app_;
  std::shared_ptr<ScriptedDialogs> dialogs_ = std::make_shared<ScriptedDialogs>();
  std::unique_ptr<Window1> window_;
};

// Each line is "K", six digits and a newline, 8 characters, while 100000 + i stays six digits;
// 375,000 lines make 3,000,000 characters.
QString CallsignLines(int count) {
  QString text;
  for (int i = 0; i < count; ++i) text += QString("K%1\n").arg(100000 + i);
  return text;
}

TEST_F(CallsFreqsPasteUnderXTest, AMiddleClickTakesAListWholeAndCutsWhatWouldNotFitWithAWord) {
  WindowCallsFreqsToShow* dialog = WindowCallsFreqsToShow::Open(window_.get());
  QPlainTextEdit& area = *dialog->TextArea1();
  dialog->activateWindow();
  area.setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == &area; }));
  // A point below the last line, so the middle click pastes at the text's end.
  const QPoint belowTheText(area.viewport()->width() - 5, area.viewport()->height() - 5);
  const auto middleClick = [&](const QString& text) {
    area.setPlainText("K1\n");
    // Selection mode sets the primary selection, which a middle click pastes, not the clipboard.
    QGuiApplication::clipboard()->setText(text, QClipboard::Selection);
    QTest::mouseClick(area.viewport(), Qt::MiddleButton, {}, belowTheText);
    QApplication::processEvents();
  };

  const QString list = CallsignLines(20'000);
  middleClick(list);
  EXPECT_TRUE(area.toPlainText() == "K1\n" + list);

  const QString huge = CallsignLines(375'000);  // 3,000,000 characters
  // After "K1\n" the area has room for 1,999,997 characters; 1999997 / 8 * 8 = 1,999,992, the
  // whole lines that fit, which the message names.
  const QString kept = huge.left((2'000'000 - 3) / 8 * 8);
  dialogs_->ExpectMessage("Only the first 1999992 of the 3000000 pasted characters were pasted: a text area holds "
                          "at most 2000000 characters.");
  middleClick(huge);
  EXPECT_TRUE(area.toPlainText() == "K1\n" + kept);
  dialog->close();
  QApplication::processEvents();
}

}  // namespace
