// The callsign edit window: its controls and title, the keys that press its buttons, and
// OK refused on an empty text; one key press or click renames once; the field edits the
// stored callsign, and OK stores exactly what the keys made of it, while the title shows
// it cut and marked; Edit > Copy and Edit > Cut take what the field's "…" stands for. What
// OK and Delete do to the messages is tested on the core.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <string>

#include "gui/platform/DisplayText.h"
#include "gui/platform/EditedText.h"
#include "gui/platform/SameBytes.h"
#include "gui/platform/StoredFieldEdits.h"
#include "gui/shell/MenuBar.h"
#include "gui/window/CallSignEditWindow.h"
#include "gui/window/DiagramWindowFixture.h"

using namespace skein;

namespace {

class CallSignEditWindowTest : public test::DiagramWindowFixture {
 protected:
  void SetUp() override {
    DiagramWindowFixture::SetUp();
    MakeProject({{"XYZ", "ABC"}, {"ABC", "DEF"}, {"ABC", "ABC"}, {"XYZ", "DEF"}});
    Project().dirty = false;
  }

  // A message from `callsign` to XYZ, added to the project.
  void AddMessageFrom(const std::string& callsign) {
    auto m = std::make_shared<MessageClass>();
    m->toCallsign = "XYZ";
    m->fromCallsign = callsign;
    m->frequency = 7102.5;
    m->mode = "USB";
    Project().messages.push_back(m);
  }
};

TEST_F(CallSignEditWindowTest, ControlsTitleAndLayout) {
  QPointer<CallSignEditWindow> w = CallSignEditWindow::Open("ABC", &Window());
  EXPECT_EQ(w->windowTitle(), "Edit callsign: ABC");
  EXPECT_EQ(w->OldCall(), "ABC");
  EXPECT_EQ(w->TextField1()->text(), "ABC");
  EXPECT_EQ(w->size(), QSize(438, 114));
  EXPECT_TRUE(w->isVisible());
  EXPECT_FALSE(w->isModal());
  const auto* label = w->findChild<QLabel*>("Label1");
  EXPECT_EQ(label->text(), "Change callsign to:");
  EXPECT_EQ(label->textFormat(), Qt::PlainText);
  const std::pair<QPushButton*, QRect> buttons[] = {{w->PushButtonCancel(), {43, 74, 80, 20}},
                                                    {w->PushButtonDelete(), {180, 74, 80, 20}},
                                                    {w->PushButtonOK(), {310, 74, 80, 20}}};
  for (const auto& [button, bounds] : buttons) EXPECT_EQ(button->geometry(), bounds) << button->text().toStdString();
  EXPECT_EQ(w->TextField1()->geometry(), QRect(157, 19, 169, 22));
  EXPECT_TRUE(w->PushButtonOK()->isDefault());

  // Escape presses Cancel: nothing changes.
  QTest::keyClick(w->TextField1(), Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_TRUE(w.isNull());
  EXPECT_FALSE(Project().dirty);
}

TEST_F(CallSignEditWindowTest, TitleShowsTheCallsignAsWritten) {
  QPointer<CallSignEditWindow> w = CallSignEditWindow::Open("<b>A[*]&B", &Window());
  EXPECT_EQ(w->windowTitle(), "Edit callsign: <b>A[*][*]&B");
  w->close();
}

TEST_F(CallSignEditWindowTest, AnEmptyCallsignClosesAtOnce) {
  QPointer<CallSignEditWindow> w = CallSignEditWindow::Open("", &Window());
  QApplication::processEvents();
  EXPECT_TRUE(w.isNull());
  EXPECT_FALSE(Project().dirty);
}

TEST_F(CallSignEditWindowTest, OkWithAnEmptyTextStaysOpenThenReturnRenames) {
  QPointer<CallSignEditWindow> w = CallSignEditWindow::Open("ABC", &Window());
  w->TextField1()->clear();
  QTest::mouseClick(w->PushButtonOK(), Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_FALSE(w.isNull());
  EXPECT_FALSE(Project().dirty);
  EXPECT_EQ(Project().messages[0]->fromCallsign, "ABC");

  QTest::keyClicks(w->TextField1(), "QRS");
  QTest::keyClick(w->TextField1(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_TRUE(w.isNull());
  EXPECT_TRUE(Project().dirty);
  EXPECT_EQ(Project().messages[0]->fromCallsign, "QRS");
  EXPECT_EQ(Project().messages[1]->toCallsign, "QRS");
}

TEST_F(CallSignEditWindowTest, DeleteRemovesTheMessagesAndTwoWindowsKeepTheirOwnCallsign) {
  QPointer<CallSignEditWindow> abc = CallSignEditWindow::Open("ABC", &Window());
  QPointer<CallSignEditWindow> def = CallSignEditWindow::Open("DEF", &Window());
  QTest::mouseClick(abc->PushButtonDelete(), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(abc.isNull());
  ASSERT_EQ(Project().messages.size(), 1u);
  EXPECT_EQ(def->OldCall(), "DEF");
  QTest::mouseClick(def->PushButtonDelete(), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(Project().messages.empty());
}

TEST_F(CallSignEditWindowTest, OneKeyOrClickRenamesOnce) {
  struct Press {
    const char* name;
    std::function<void(CallSignEditWindow&)> press;
  } presses[] = {
      {"Return in the field", [](CallSignEditWindow& w) { QTest::keyClick(w.TextField1(), Qt::Key_Return); }},
      {"Enter in the field", [](CallSignEditWindow& w) { QTest::keyClick(w.TextField1(), Qt::Key_Enter); }},
      {"Return on Delete", [](CallSignEditWindow& w) { QTest::keyClick(w.PushButtonDelete(), Qt::Key_Return); }},
      {"a click on OK", [](CallSignEditWindow& w) { QTest::mouseClick(w.PushButtonOK(), Qt::LeftButton); }},
  };
  std::string call = "ABC";
  for (const Press& p : presses) {
    const std::string next = call + "1";
    QPointer<CallSignEditWindow> w = CallSignEditWindow::Open(call, &Window());
    w->TextField1()->setText(QString::fromStdString(next));
    const uint64_t before = State().projectGeneration;
    p.press(*w);
    QApplication::processEvents();
    EXPECT_TRUE(w.isNull()) << p.name;
    // Each rename runs the recompute chain once.
    EXPECT_EQ(State().projectGeneration - before, 1u) << p.name;
    EXPECT_EQ(Project().messages[0]->fromCallsign, next) << p.name;
    call = next;
  }
}

// The field holds the stored callsign whole, controls and all, and OK stores exactly what
// the keys made of it; a byte that is not UTF-8 keeps its byte where the keys left it.
TEST_F(CallSignEditWindowTest, TheFieldEditsTheStoredCallsign) {
  using Keys = std::function<void(QLineEdit&)>;
  const auto typedAtEnd = [](const char* typed) -> Keys {
    return [typed](QLineEdit& field) {
      QTest::keyClick(&field, Qt::Key_End);
      QTest::keyClicks(&field, typed);
    };
  };
  const Keys none = [](QLineEdit&) {};
  const std::string forty = "LONG" + std::string(39'996, 'X');
  const struct {
    std::string callsign;
    QString field;  // as the field starts
    Keys keys;
    std::string stored;
  } cases[] = {
      {forty, QString::fromStdString(forty), typedAtEnd("X"), forty + "X"},
      {"CP\xE2\x80\xAE" "X", QString("CP") + QChar(0x202E) + "X", typedAtEnd("X"), "CP\xE2\x80\xAE" "XX"},
      {"K1\xE2\x80\xAE" "ABC\nDEF", QString("K1") + QChar(0x202E) + "ABC\nDEF", none, "K1\xE2\x80\xAE" "ABC\nDEF"},
      {"BAD\xFF\xFE", QString("BAD") + QChar(0xFFFD) + QChar(0xFFFD), typedAtEnd("X"), "BAD\xFF\xFEX"},
      {"BAD\xFF\xFE", QString("BAD") + QChar(0xFFFD) + QChar(0xFFFD), none, "BAD\xFF\xFE"},
      {"F\xC9LIX", QString("F") + QChar(0xFFFD) + "LIX",
       [](QLineEdit& field) {
         QTest::keyClick(&field, Qt::Key_Home);
         QTest::keyClick(&field, Qt::Key_Delete);
         QTest::keyClicks(&field, "PH");
       },
       "PH\xC9LIX"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.callsign.substr(0, 12));
    AddMessageFrom(c.callsign);
    QPointer<CallSignEditWindow> w = CallSignEditWindow::Open(c.callsign, &Window());
    EXPECT_TRUE(test::SameBytes(w->TextField1()->text(), c.field));
    c.keys(*w->TextField1());
    QTest::keyClick(w->TextField1(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(test::SameBytes(Project().messages.back()->fromCallsign, c.stored));
  }

  // Edited, the field gives the user's text, of any length.
  const std::string typed = "NEW" + std::string(40'000, 'Y');
  QPointer<CallSignEditWindow> w = CallSignEditWindow::Open(forty + "X", &Window());
  w->TextField1()->setText(QString::fromStdString(typed));
  QTest::keyClick(w->TextField1(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_TRUE(w.isNull());
  EXPECT_TRUE(test::SameBytes(Project().messages[4]->fromCallsign, typed));
}

// Where one character of the field stands for different bytes, OK stores what the user did
// in the field: pasted and typed text as such, the rest past the bound only while its "…"
// stands, a stray byte where the user left it, and what Undo brought back.
TEST_F(CallSignEditWindowTest, OkStoresWhatTheUserDidInTheField) {
  for (const test::StoredFieldEdit& e : test::StoredFieldEdits()) {
    SCOPED_TRACE(e.edit);
    AddMessageFrom(e.stored);
    QPointer<CallSignEditWindow> w = CallSignEditWindow::Open(e.stored, &Window());
    e.keys(*w->TextField1());
    EXPECT_TRUE(test::HeldWithinBound(*w->TextField1()));
    QTest::keyClick(w->TextField1(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(test::SameBytes(Project().messages.back()->fromCallsign, e.edited));
  }
}

// Edit > Copy and Edit > Cut of the main window take the whole text that the field's
// selection stands for, its "…" the rest of the callsign, a stray byte as U+FFFD: the
// clipboard holds text. Cut then Paste stores the callsign whole.
TEST_F(CallSignEditWindowTest, EditCopyAndCutTakeWhatTheFieldsMarkStandsFor) {
  const std::string held(kEditableBytes, 'L');
  const std::string hundred(100'000, 'L');
  const auto all = [](QLineEdit& f) { f.selectAll(); };
  const auto mark = [](QLineEdit& f) { f.setSelection(static_cast<int>(kEditableBytes), 1); };
  const struct {
    const char* edit;
    std::string callsign;
    std::function<void(QLineEdit&)> select;
    const char* item;
    QString copied;
    std::string stored;  // once the clipboard is pasted at the end
  } cases[] = {
      {"all copied", hundred, all, "EditCopy", QString::fromStdString(hundred), hundred + hundred},
      {"all cut", hundred, all, "EditCut", QString::fromStdString(hundred), hundred},
      {"the mark cut", hundred, mark, "EditCut", QString::fromStdString(hundred.substr(kEditableBytes)), hundred},
      {"the mark copied, a stray byte under it", held + "\xFF" "TAIL", mark, "EditCopy",
       QChar(0xFFFD) + QString("TAIL"), held + "\xFF" "TAIL" "\xEF\xBF\xBD" "TAIL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edit);
    AddMessageFrom(c.callsign);
    QPointer<CallSignEditWindow> w = CallSignEditWindow::Open(c.callsign, &Window());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == w->TextField1(); }));
    c.select(*w->TextField1());
    Window().MenuBar().UpdateEnabling();
    EXPECT_TRUE(Window().MenuBar().Action(c.item)->isEnabled());
    Choose(c.item);
    EXPECT_TRUE(test::SameBytes(QGuiApplication::clipboard()->text(), c.copied));
    QTest::keyClick(w->TextField1(), Qt::Key_End);
    QTest::keyClick(w->TextField1(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(w->TextField1(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(test::SameBytes(Project().messages.back()->fromCallsign, c.stored));
  }
}

// A field laid out whole on every key would hold the window for seconds: past its bound it
// holds the callsign's first part and "…" for the rest, which stays as it was.
TEST_F(CallSignEditWindowTest, AHugeCallsignIsEditedWithoutBeingHeldWhole) {
  const std::string huge = "HUGE" + std::string(size_t{2} << 20, 'X');
  const auto home = [](QLineEdit& f) {
    QTest::keyClick(&f, Qt::Key_Home);
    QTest::keyClick(&f, Qt::Key_Delete);
    QTest::keyClicks(&f, "B");
  };
  const auto end = [](QLineEdit& f) {
    QTest::keyClick(&f, Qt::Key_End);
    QTest::keyClicks(&f, "Z");
  };
  const auto all = [](QLineEdit& f) {
    f.selectAll();
    QTest::keyClicks(&f, "NEW");
  };
  const struct {
    std::function<void(QLineEdit&)> keys;
    std::string stored;
  } steps[] = {{end, huge + "Z"}, {home, "BUGE" + huge.substr(4) + "Z"}, {all, "NEW"}};
  AddMessageFrom(huge);
  for (const auto& step : steps) {
    const std::string before = Project().messages.back()->fromCallsign;
    QPointer<CallSignEditWindow> w = CallSignEditWindow::Open(before, &Window());
    const QString field = w->TextField1()->text();
    EXPECT_LE(field.size(), static_cast<qsizetype>(kEditableBytes) + 1);
    EXPECT_TRUE(field.startsWith(QString::fromStdString(before.substr(0, 8))));
    EXPECT_TRUE(field.endsWith(QChar(0x2026)));
    step.keys(*w->TextField1());
    QTest::keyClick(w->TextField1(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(test::SameBytes(Project().messages.back()->fromCallsign, step.stored));
  }
}

TEST_F(CallSignEditWindowTest, TheTitleIsCutAndMarkedAsEveryShownText) {
  const std::string huge = "LONG" + std::string(1 << 20, 'X');
  QPointer<CallSignEditWindow> w = CallSignEditWindow::Open(huge, &Window());
  EXPECT_LE(w->windowTitle().size(), static_cast<qsizetype>(kDisplayLineBytes) + 1);
  EXPECT_TRUE(w->windowTitle().startsWith("Edit callsign: LONGXXX"));
  EXPECT_TRUE(w->windowTitle().endsWith(QChar(0x2026)));
  w->close();

  w = CallSignEditWindow::Open("K1\xE2\x80\xAE" "ABC\nDEF", &Window());
  EXPECT_EQ(w->windowTitle(), "Edit callsign: K1" + QString(QChar(0xFFFD)) + "ABC" + QChar(0x240A) + "DEF");
  w->close();
}

}  // namespace
