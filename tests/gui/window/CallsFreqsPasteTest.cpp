// Pastes and drops into the text areas of "Callsigns And Frequencies To Display", through the
// real window offscreen. A realistic list lands whole by every way in; a paste beyond what
// an area holds, or with a run that no blank breaks, is cut after a blank or refused, the
// user is told so, and nothing typed before is lost; and the window takes the keys typed
// after a huge paste, which held it for minutes (how soon: bench/gui/platform's
// text_area_paste_bench).

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>
#include <string>

#include "gui/platform/TextMenus.h"
#include "gui/window/AppWindowFixture.h"
#include "gui/window/WindowCallsFreqsToShow.h"

using namespace skein;

namespace {

// `count` callsigns, each on a line of its own.
QString CallsignLines(int count) {
  QString text;
  for (int i = 0; i < count; ++i) text += QString("K%1\n").arg(100000 + i % 900000);
  return text;
}

class CallsFreqsPasteTest : public test::AppWindowFixture {
 protected:
  CallsFreqsPasteTest() : AppWindowFixture("calls-freqs-paste-test") {}

  void SetUp() override {
    AppWindowFixture::SetUp();
    dialog_ = WindowCallsFreqsToShow::Open(&Window());
    QApplication::processEvents();
  }

  // The area focused, holding `typed` as typed, the cursor at its end.
  void Type(QPlainTextEdit& area, const QString& typed) {
    dialog_->activateWindow();
    area.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == &area; }));
    area.clear();
    for (QChar c : typed) {
      if (c == '\n')
        QTest::keyClick(&area, Qt::Key_Return);
      else
        QTest::keyClicks(&area, c);
    }
  }

  WindowCallsFreqsToShow* dialog_ = nullptr;
};

// Drops `text` at the end of the area, as a drag from another program would.
void Drop(QPlainTextEdit& area, const QString& text) {
  QMimeData data;
  data.setText(text);
  QWidget& viewport = *area.viewport();
  const QPoint end(viewport.width() - 2, viewport.height() - 2);
  QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&viewport, &enter);
  QDragMoveEvent move(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&viewport, &move);
  QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&viewport, &drop);
}

// Every way in but the middle click, which the offscreen clipboard has no selection for.
TEST_F(CallsFreqsPasteTest, EveryWayInTakesAListWholeAndCutsWhatWouldNotFitAfterALineWithAWord) {
  const QString list = CallsignLines(20'000);
  const QString huge = CallsignLines(375'000);  // 3,000,000 characters
  const int roomAfterTyped = 2'000'000 - 3;
  const QString kept = huge.left(roomAfterTyped / 8 * 8);
  const struct {
    const char* way;
    QPlainTextEdit* area;
    std::function<void(QPlainTextEdit&, const QString&)> paste;
  } ways[] = {
      {"Ctrl+V", dialog_->TextArea1(),
       [](QPlainTextEdit& area, const QString&) { QTest::keyClick(&area, Qt::Key_V, Qt::ControlModifier); }},
      {"Ctrl+V", dialog_->TextArea2(),
       [](QPlainTextEdit& area, const QString&) { QTest::keyClick(&area, Qt::Key_V, Qt::ControlModifier); }},
      {"Shift+Insert", dialog_->TextArea1(),
       [](QPlainTextEdit& area, const QString&) { QTest::keyClick(&area, Qt::Key_Insert, Qt::ShiftModifier); }},
      {"Edit > Paste", dialog_->TextArea1(), [&](QPlainTextEdit&, const QString&) { Choose("EditPaste"); }},
      {"the area's menu", dialog_->TextArea1(),
       [](QPlainTextEdit& area, const QString&) {
         QMenu* menu = test::OpenContextMenu(area);
         ASSERT_NE(menu, nullptr);
         test::TextMenuItem(*menu, "edit-paste")->trigger();
         menu->close();
       }},
      {"a drop", dialog_->TextArea1(), [](QPlainTextEdit& area, const QString& text) { Drop(area, text); }},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.area->objectName().toStdString() + ", " + w.way);
    QPlainTextEdit& area = *w.area;
    Type(area, "K1\n");
    QGuiApplication::clipboard()->setText(list);
    w.paste(area, list);
    QApplication::processEvents();
    EXPECT_TRUE(area.toPlainText() == "K1\n" + list);
    QTest::keyClick(&area, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(area.toPlainText(), "K1\n");

    dialogs_->ExpectMessage("Only the first " + std::to_string(kept.size()) +
                            " of the 3000000 pasted characters were pasted: a text area holds at most 2000000 "
                            "characters.");
    QGuiApplication::clipboard()->setText(huge);
    w.paste(area, huge);
    QApplication::processEvents();
    EXPECT_EQ(area.toPlainText().size(), 3 + kept.size());
    EXPECT_TRUE(area.toPlainText() == "K1\n" + kept);
    EXPECT_EQ(dialogs_->Verify(), "");
  }
}

// Each paste held the window for tens of seconds. Now the key typed after it is handled and
// kept after what the paste kept, and the cut is told. A list on one line, spaced as the
// window asks, still lands whole.
TEST_F(CallsFreqsPasteTest, AfterAHugePasteTheWindowKeepsWhatWasTypedAndTakesTheNextKey) {
  const QString spaced = CallsignLines(120'000).replace('\n', ' ');  // 960,000 characters
  const QString shortLines = CallsignLines(2'000'000);               // 16,000,000 characters
  const struct {
    const char* name;
    QString pasted;
    QString kept;
    std::string message;
  } cases[] = {
      {"1 MB on one line, no blank", QString(1 << 20, 'X'), "",
       "Nothing was pasted: it would make a run of more than 1000 characters without a blank, longer than any "
       "entry."},
      {"16 MB of short lines", shortLines, shortLines.left((2'000'000 - 3) / 8 * 8),
       "Only the first 1999992 of the 16000000 pasted characters were pasted: a text area holds at most 2000000 "
       "characters."},
      {"a list on one line", spaced, spaced, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QPlainTextEdit& area = *dialog_->TextArea1();
    Type(area, "K1 ");
    if (!c.message.empty()) dialogs_->ExpectMessage(c.message);
    QGuiApplication::clipboard()->setText(c.pasted);
    QTest::keyClick(&area, Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    QTest::keyClicks(&area, "Z");
    QApplication::processEvents();
    EXPECT_TRUE(area.toPlainText() == "K1 " + c.kept + "Z");
    EXPECT_EQ(dialogs_->Verify(), "");
  }
}

// A run is counted with the area's own characters that it joins, before or after the cursor,
// and a selection that the paste replaces no longer counts.
TEST_F(CallsFreqsPasteTest, APasteIsCutWhereItWouldMakeARunTooLongWithTheAreasText) {
  const QString a600(600, 'A');
  const QString b600(600, 'B');
  const std::string refused =
      "Nothing was pasted: it would make a run of more than 1000 characters without a blank, longer than any entry.";
  const struct {
    const char* name;
    QTextCursor::MoveOperation at;
    bool selectAll;
    QString pasted;
    QString after;
    std::string message;
  } cases[] = {
      {"after the area's run", QTextCursor::End, false, b600, a600, refused},
      {"before it", QTextCursor::Start, false, "K1 " + b600, "K1 " + a600,
       "Only the first 3 of the 603 pasted characters were pasted: it would make a run of more than 1000 characters "
       "without a blank, longer than any entry."},
      {"after a blank", QTextCursor::End, false, " " + b600, a600 + " " + b600, ""},
      {"over it", QTextCursor::End, true, b600, b600, ""},
  };
  QPlainTextEdit& area = *dialog_->TextArea2();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Type(area, "");
    area.setPlainText(a600);
    area.moveCursor(c.at);
    if (c.selectAll) area.selectAll();
    if (!c.message.empty()) dialogs_->ExpectMessage(c.message);
    QGuiApplication::clipboard()->setText(c.pasted);
    QTest::keyClick(&area, Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(area.toPlainText(), c.after);
    EXPECT_EQ(dialogs_->Verify(), "");
  }
}

}  // namespace
