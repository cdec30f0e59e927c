#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <filesystem>
#include <string>

#include "core/shell/ChangesLog.h"
#include "gui/platform/DisplayText.h"
#include "gui/platform/QtTestApp.h"
#include "gui/platform/TextLinesView.h"
#include "gui/shell/ChangesWindow.h"
#include "gui/shell/MenuBar.h"

using namespace skein;

namespace {

class ChangesTextArea : public ::testing::Test {
 protected:
  void SetUp() override {
    window_.show();
    QApplication::processEvents();
  }
  TextLinesView& Area() { return window_.TextArea(); }
  int LineHeight() { return Area().fontMetrics().lineSpacing(); }
  // The middle of a row of text (0 the top row on screen), `x` pixels into the text.
  QPoint At(int x, int row) { return {4 + x, 4 + row * LineHeight() + LineHeight() / 2}; }
  void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons = Qt::LeftButton) {
    QMouseEvent event(type, at, Area().viewport()->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(Area().viewport(), &event);
  }
  void Drag(QPoint from, QPoint to) {
    Mouse(QEvent::MouseButtonPress, from);
    Mouse(QEvent::MouseMove, to);
    Mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
  }
  void Key(QKeySequence::StandardKey key) {
    const QKeyCombination combination = QKeySequence(key)[0];
    QKeyEvent event(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
    QApplication::sendEvent(&Area(), &event);
  }

  // With the focus, so that the selection shows.
  void Screenshot(const std::string& name) {
    Area().setFocus();
    const auto dir = std::filesystem::path(SKEINMAP_BUILD_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(window_.grab().save(QString::fromStdString((dir / name).string())));
  }

  QApplication& qt_ = QtTestApp();
  ChangesWindow window_;
};

}  // namespace

TEST_F(ChangesTextArea, ShowsEveryLineCutForDisplayAndKeepsTheLastLineEnd) {
  const std::string longLine(3000, 'X');
  window_.SetText("Created new network Network 7850.0 USB\n" + longLine + "\n\nlast\n");
  EXPECT_EQ(Area().LineCount(), 5);
  EXPECT_EQ(Area().Line(0), "Created new network Network 7850.0 USB");
  EXPECT_EQ(Area().Line(1), DisplayText(longLine));
  EXPECT_EQ(Area().Line(2), "");
  EXPECT_EQ(Area().Line(4), "");
  EXPECT_EQ(window_.Text(), DisplayLines("Created new network Network 7850.0 USB\n" + longLine + "\n\nlast\n"));
  // The cut line wraps at the area's width: a click on its second row lands inside it.
  Drag(At(0, 1), At(0, 2));
  EXPECT_FALSE(Area().SelectedText().isEmpty());
  EXPECT_FALSE(Area().SelectedText().contains('\n'));
  EXPECT_TRUE(QString(Area().SelectedText()).remove('X').isEmpty());
  Key(QKeySequence::SelectAll);
  EXPECT_EQ(Area().SelectedText(), window_.Text());
  Screenshot("changes-window-long-line.png");
  window_.SetText("");
  EXPECT_EQ(Area().LineCount(), 1);
  EXPECT_FALSE(Area().HasSelection());
}

TEST_F(ChangesTextArea, MouseSelectsAcrossLinesAndCopyPutsTheShownTextOnTheClipboard) {
  window_.SetText("alpha beta\ngamma delta\nepsilon\n");
  const int alpha = Area().fontMetrics().horizontalAdvance("al");
  const int gamma = Area().fontMetrics().horizontalAdvance("gamma");
  Drag(At(alpha, 0), At(gamma, 1));
  EXPECT_EQ(Area().SelectedText(), "pha beta\ngamma");
  QApplication::clipboard()->clear();
  Key(QKeySequence::Copy);
  EXPECT_EQ(QApplication::clipboard()->text(), "pha beta\ngamma");

  // A double click selects the word under the pointer.
  Mouse(QEvent::MouseButtonDblClick, At(gamma + Area().fontMetrics().horizontalAdvance(" de"), 1));
  EXPECT_EQ(Area().SelectedText(), "delta");

  // Edit > Select All and Edit > Copy reach the area when it has the focus.
  window_.activateWindow();
  Area().setFocus();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), &Area());
  window_.MenuBar().Dispatch("EditSelectAll");
  window_.MenuBar().Dispatch("EditCopy");
  EXPECT_EQ(QApplication::clipboard()->text(), "alpha beta\ngamma delta\nepsilon\n");
}

TEST_F(ChangesTextArea, ARightToLeftCallsignLeavesTheLineReadingLeftToRight) {
  // A Hebrew callsign first on its line: the log's words still follow it to the right, as
  // they do after any other callsign.
  const std::string callsign = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";
  window_.SetText(callsign + " added to network Network 1\n");
  Mouse(QEvent::MouseButtonDblClick, At(2, 0));
  EXPECT_EQ(Area().SelectedText(), QString::fromStdString(callsign));
  const int right = Area().fontMetrics().horizontalAdvance(QString::fromStdString(callsign + " added to network Network "));
  Mouse(QEvent::MouseButtonDblClick, At(right + 2, 0));
  EXPECT_EQ(Area().SelectedText(), QString("1"));
}

// The log is handed over in blocks: lines on either side of a block's end, the line after
// the last one, the shown text and a selection across blocks read as from the whole text.
TEST_F(ChangesTextArea, ALogInBlocksShowsExactlyAsTheWholeText) {
  ChangesLog log;
  for (int i = 0; i < 40000; ++i) log.Add("Line " + std::to_string(i) + " added to network \xE2\x80\x8F" + std::to_string(i % 7));
  log.Add(std::string(TextBlocks::kBlockBytes + 10, 'X'));
  log.AddEndOfLineIfNeeded();
  log.Add("last");
  const std::string whole = log.Text();
  TextBlocks blocks = log.Take();
  ASSERT_GT(blocks.Blocks().size(), 2u);
  ChangesWindow wholeWindow;
  wholeWindow.SetText(std::string(whole));
  window_.SetText(std::move(blocks));
  TextLinesView& fromWhole = wholeWindow.TextArea();
  ASSERT_EQ(Area().LineCount(), fromWhole.LineCount());
  for (int line = 0; line < Area().LineCount(); ++line) ASSERT_EQ(Area().Line(line), fromWhole.Line(line)) << line;
  EXPECT_EQ(window_.Text(), wholeWindow.Text());
  EXPECT_EQ(window_.Text(), DisplayLines(whole));
  Key(QKeySequence::SelectAll);
  fromWhole.SelectAll();
  EXPECT_EQ(Area().SelectedText(), fromWhole.SelectedText());
}

TEST_F(ChangesTextArea, AMillionLinesScrollByLineAndTheEndFillsTheLastPage) {
  std::string text;
  for (int i = 0; i < 1000000; ++i) text += "Line " + std::to_string(i) + " added to network Network 1\n";
  window_.SetText(std::move(text));
  QApplication::processEvents();  // the scroll bar shows
  ASSERT_EQ(Area().LineCount(), 1000001);
  QScrollBar* bar = Area().verticalScrollBar();
  const int rows = (Area().viewport()->height() - 4) / LineHeight();
  // The bottom of the scroll shows the last full page, ending with the empty last line.
  EXPECT_EQ(bar->maximum(), 1000001 - rows);
  bar->setValue(bar->maximum());
  Drag(At(0, 0), At(0, 1));
  EXPECT_EQ(Area().SelectedText(), QString("Line %1 added to network Network 1\n").arg(1000001 - rows));
  bar->setValue(500000);
  Mouse(QEvent::MouseButtonDblClick, At(Area().fontMetrics().horizontalAdvance("Line 5"), 0));
  EXPECT_EQ(Area().SelectedText(), "500000");
  EXPECT_TRUE(bar->isVisible());
  Screenshot("changes-window-million-lines.png");
}
