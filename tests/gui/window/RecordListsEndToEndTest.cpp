// The record tables through the real window, offscreen: an in-place callsign edit that
// folds two soundings, a numeric sort by a heading click, deleting messages from the
// context menu, the bulk rename dialog, a time-stamp window closed with File > Close,
// Edit > Change All Messages With Callsign..., time-stamp window titles cut and marked,
// editors that store exactly what the keys made of a callsign, commands run from the menus,
// their keys or the editing windows' buttons while a cell's editor is open, editors that
// stay open through a rebuild of their table, and a screenshot of the "Data" page.

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/editing/EmptyCallsign.h"
#include "core/model/ProjectFile.h"
#include "core/shell/ScriptedDialogs.h"
#include "core/shell/Timestamp.h"
#include "gui/app/App.h"
#include "gui/dialogs/WindowChangeAllMessagesOfCallsign.h"
#include "gui/dialogs/WindowChangeManyCallsigns.h"
#include "gui/dialogs/WindowPruneNetworks.h"
#include "gui/dialogs/WindowTimestamps.h"
#include "gui/platform/Command.h"
#include "gui/platform/DisplayText.h"
#include "gui/platform/EditedText.h"
#include "gui/platform/SameBytes.h"
#include "gui/platform/StoredFieldEdits.h"
#include "gui/platform/ListBoxView.h"
#include "gui/shell/MenuBar.h"
#include "gui/window/AppWindowFixture.h"
#include "gui/window/CallSignEditWindow.h"
#include "gui/window/OpenWindows.h"
#include "gui/window/TypedKeys.h"
#include "gui/window/Window1.h"

using namespace skein;

namespace {

using Texts = std::vector<std::string>;

class RecordListsEndToEndTest : public test::AppWindowFixture {
 protected:
  RecordListsEndToEndTest() : AppWindowFixture("record-lists-test") {}

  void SetUp() override {
    AppWindowFixture::SetUp();
    BuildProject();
  }

  ListBoxView& View(const std::string& name) { return *Window().ListView(name); }

  // Messages among six stations, two soundings on one channel, one elsewhere, two lone TOs.
  void BuildProject() {
    const double t = TimestampFromParts(2024, 5, 6, 7, 0, 0);
    const char* pairs[][2] = {{"ABC", "DEF"}, {"DEF", "ABC"}, {"GHI", "ABC"}, {"JKL", "MNO"},
                              {"MNO", "JKL"}, {"PQR", "JKL"}, {"ABC", "GHI"}, {"DEF", "GHI"}};
    const double frequencies[] = {14100.5, 7102.0, 14100.5, 10000, 3500.0, 7102.0, 14100.5, 10000};
    for (int i = 0; i < 8; ++i) {
      auto m = std::make_shared<MessageClass>();
      m->toCallsign = pairs[i][0];
      m->fromCallsign = pairs[i][1];
      m->frequency = frequencies[i];
      m->mode = i % 2 ? "LSB" : "USB";
      m->timestamp = t + 60 * i;
      Project().messages.push_back(m);
    }
    auto sounding = [&](const char* from, double frequency, std::vector<double> stamps) {
      auto s = std::make_shared<SoundingClass>();
      s->fromCallsign = from;
      s->frequency = frequency;
      s->mode = "USB";
      s->timestamps = std::move(stamps);
      s->count = static_cast<int64_t>(s->timestamps.size());
      Project().soundings.push_back(s);
    };
    sounding("ABC", 7102.5, {t + 500, t + 100});
    sounding("ABD", 7102.5, {t + 300});
    sounding("GHI", 14100.5, {t});
    for (const char* to : {"XYZ", "QQQ"}) {
      auto l = std::make_shared<LoneToClass>();
      l->toCallsign = to;
      l->frequency = 5000;
      l->mode = "AM";
      l->timestamps = {t};
      l->count = 1;
      Project().loneTos.push_back(l);
    }
    Choose("EditUpdateNetworks");
    Project().dirty = false;
  }

  static Texts Column(const ListBox& list, int column) {
    Texts texts;
    for (int64_t r = 0; r < list.RowCount(); ++r) texts.emplace_back(list.Cell(r, column));
    return texts;
  }

  void SelectRows(ListBoxView& view, std::initializer_list<int> rows) {
    view.clearSelection();
    for (int r : rows) {
      view.selectionModel()->select(view.model()->index(r, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    QApplication::processEvents();
  }

  // The item of the table's context menu over `row`, chosen as the view chooses it.
  void ChooseFromMenu(ListBox& list, int64_t row, const std::string& text) {
    std::vector<ContextMenuItem> menu;
    ASSERT_TRUE(list.onConstructContextualMenu(menu, row, 0, 0));
    for (const auto& item : menu) {
      if (item.text == text) {
        RunCommand([&] { list.onContextualMenuAction(item); });
        QApplication::processEvents();
        return;
      }
    }
    FAIL() << "no item " << text;
  }

  // Messages like the first, to each of `callsigns`, added and shown by Update Networks.
  std::vector<std::shared_ptr<MessageClass>> AddMessagesTo(const std::vector<std::string>& callsigns) {
    std::vector<std::shared_ptr<MessageClass>> added;
    for (const std::string& callsign : callsigns) {
      added.push_back(std::make_shared<MessageClass>(*Project().messages[0]));
      added.back()->toCallsign = callsign;
      Project().messages.push_back(added.back());
    }
    Choose("EditUpdateNetworks");
    return added;
  }

  // The editor of the To cell of `message`'s row in ListboxInput, opened; null if none opened.
  std::pair<QModelIndex, QLineEdit*> EditToCell(const std::shared_ptr<MessageClass>& message) {
    ListBoxView& input = View("ListboxInput");
    int row = 0;
    while (row < input.model()->rowCount() && State().ListboxInput.RowTagAt(row) != message) ++row;
    const QModelIndex index = input.model()->index(row, 2);
    input.setCurrentIndex(index);
    input.edit(index);
    return {index, qobject_cast<QLineEdit*>(input.indexWidget(index))};
  }

  // Return in an open editor; the edit is applied once it has closed.
  static void Commit(QLineEdit* editor) {
    QTest::keyClick(editor, Qt::Key_Return);
    for (int k = 0; k < 3; ++k) QApplication::processEvents();
  }

  static void Shoot(QWidget& widget, const std::string& name) {
    QApplication::processEvents();
    EXPECT_TRUE(test::SaveScreenshot(widget, name));
  }

  // An in-place edit as the user makes it: an editor opened on the cell, the text typed,
  // then committed and closed as the delegate does when a click elsewhere ends it. The view
  // applies it once the user's input pauses, or before anything reads the table.
  static void CommitEdit(ListBoxView& view, int row, int column, const QString& text) {
    const QModelIndex index = view.model()->index(row, column);
    view.setCurrentIndex(index);
    view.edit(index);
    auto* editor = qobject_cast<QLineEdit*>(view.indexWidget(index));
    ASSERT_NE(editor, nullptr);
    editor->setText(text);
    emit view.itemDelegate()->commitData(editor);
    emit view.itemDelegate()->closeEditor(editor);
  }

  // A click on a heading whose press and release come in one go, before anything else runs.
  static void QuickHeadingClick(ListBoxView& view, int column) {
    QHeaderView& header = *view.horizontalHeader();
    const QPoint at(header.sectionViewportPosition(column) + header.sectionSize(column) / 2, header.height() / 2);
    QTest::mousePress(header.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(header.viewport(), Qt::LeftButton, {}, at);
  }
};

TEST_F(RecordListsEndToEndTest, EditsSortsDeletesAndRenamesThroughTheDataPage) {
  ListBoxView& soundings = View("ListboxSoundings");
  ASSERT_EQ(soundings.model()->rowCount(), 3);

  // An in-place edit of ABD into ABC folds it into the other sounding on 7102.5 USB.
  EXPECT_TRUE(soundings.model()->setData(soundings.model()->index(1, 1), "ABC", Qt::EditRole));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !soundings.EditsWaiting(); }));
  EXPECT_EQ(soundings.model()->rowCount(), 2);
  EXPECT_EQ(soundings.model()->index(0, 2).data().toString(), "3");
  EXPECT_EQ(Project().soundings.size(), 2u);
  EXPECT_EQ(Project().soundings[0]->timestamps.size(), 3u);
  EXPECT_TRUE(Project().dirty);

  // A click on "Frequency" sorts the messages by number: 3500 before 7102 before 10000.
  ListBoxView& input = View("ListboxInput");
  emit input.horizontalHeader()->sectionClicked(0);
  QApplication::processEvents();
  EXPECT_EQ(Column(State().ListboxInput, 0),
            (Texts{"3500.0 USB", "7102.0 LSB", "7102.0 LSB", "10000.0 LSB", "10000.0 LSB", "14100.5 USB",
                   "14100.5 USB", "14100.5 USB"}));

  // Two selected messages deleted from the context menu: MNO's and JKL's messages to each other.
  SelectRows(input, {0, 3});
  ChooseFromMenu(State().ListboxInput, 5, "Delete message");
  EXPECT_EQ(input.model()->rowCount(), 6);
  EXPECT_EQ(Project().messages.size(), 6u);
  for (const auto& m : Project().messages) {
    EXPECT_TRUE(m->toCallsign != "MNO" && m->toCallsign != "JKL") << m->toCallsign << " from " << m->fromCallsign;
  }

  // The bulk rename dialog gives the selected messages one new TO callsign.
  SelectRows(input, {0, 1});
  ChooseFromMenu(State().ListboxInput, 0, "Edit To Callsign");
  const auto dialogs = test::OpenWindows<WindowChangeManyCallsigns>();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0]->windowTitle(), "Change Callsigns");
  EXPECT_EQ(dialogs[0]->rowsArray(), (std::vector<int64_t>{1, 0}));
  dialogs[0]->TextField1()->setText("NEW");
  Shoot(*dialogs[0], "change-callsigns.png");
  dialogs[0]->PushButtonOK()->click();
  QApplication::processEvents();
  EXPECT_TRUE(test::OpenWindows<WindowChangeManyCallsigns>().empty());
  EXPECT_EQ(input.model()->index(0, 2).data().toString(), "NEW");
  EXPECT_EQ(input.model()->index(1, 2).data().toString(), "NEW");

  // A double-click lists the sounding's time stamps, oldest first; File > Close closes it.
  SelectRows(soundings, {0});
  emit soundings.doubleClicked(soundings.model()->index(0, 0));
  QApplication::processEvents();
  auto windows = test::OpenWindows<WindowSoundings>();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0]->windowTitle(), "ABC 7102.5 USB - 3 entries");
  EXPECT_EQ(Column(windows[0]->List(), 0),
            (Texts{"2024-05-06 07:01:40", "2024-05-06 07:05:00", "2024-05-06 07:08:20"}));
  Shoot(*windows[0], "sounding-timestamps.png");
  windows[0]->MenuBar().Dispatch("FileClose");
  QApplication::processEvents();
  EXPECT_TRUE(test::OpenWindows<WindowSoundings>().empty());
  EXPECT_TRUE(Window().isVisible());

  State().tabPanelValue = 0;
  Window().SyncViews();
  QApplication::processEvents();
  EXPECT_TRUE(test::SaveScreenshot(Window(), "record-lists-data.png"));
}

TEST_F(RecordListsEndToEndTest, TimeStampWindowTitlesAreCutAndMarked) {
  SoundingClass sounding;
  sounding.fromCallsign = "LONG" + std::string(1 << 20, 'X');
  sounding.frequency = 7102.5;
  sounding.mode = "USB";
  sounding.timestamps = {3.0e9};
  LoneToClass loneTo;
  loneTo.toCallsign = "K1\xE2\x80\xAE" "ABC\nDEF";
  loneTo.frequency = 5000;
  loneTo.mode = "AM";
  loneTo.timestamps = {3.0e9, 3.1e9};

  QPointer<WindowSoundings> soundings = new WindowSoundings();
  soundings->init(sounding);
  const QString title = soundings->windowTitle();
  EXPECT_LE(title.size(), static_cast<qsizetype>(kDisplayLineBytes) + 1);
  EXPECT_TRUE(title.startsWith("LONGXXX"));
  EXPECT_TRUE(title.endsWith(QChar(0x2026)));
  QPointer<WindowLoneTos> loneTos = new WindowLoneTos();
  loneTos->init(loneTo);
  EXPECT_EQ(loneTos->windowTitle(), "K1" + QString(QChar(0xFFFD)) + "ABC" + QChar(0x240A) + "DEF 5000.0 AM - 2 entries");
  soundings->close();
  loneTos->close();
  QApplication::processEvents();
}

// The edit reaches the record whose cell was edited, whatever stands at that row number
// when the view applies it.
TEST_F(RecordListsEndToEndTest, AnEditGoesToTheEditedRecordAfterASortBeforeItIsApplied) {
  ListBoxView& input = View("ListboxInput");
  const std::shared_ptr<MessageClass> edited = Project().messages[0];  // 14100.5 USB, ABC from DEF
  std::vector<std::string> before;
  for (const auto& m : Project().messages) before.push_back(m->toCallsign);
  CommitEdit(input, 0, 2, "NEW");
  QuickHeadingClick(input, 0);  // 3500.0 USB comes first
  QApplication::processEvents();
  ASSERT_EQ(State().ListboxInput.SortedColumn(), 0);
  for (size_t i = 0; i < Project().messages.size(); ++i) {
    EXPECT_EQ(Project().messages[i]->toCallsign, i == 0 ? "NEW" : before[i]) << i;
  }
  const Texts tos = Column(State().ListboxInput, 2);
  ASSERT_EQ(std::count(tos.begin(), tos.end(), "NEW"), 1);
  const auto row = std::find(tos.begin(), tos.end(), "NEW") - tos.begin();
  EXPECT_EQ(State().ListboxInput.RowTagAt(row), edited);

  // In the sounding table the renamed sounding is the edited one, and it folds into ABC's.
  ListBoxView& soundings = View("ListboxSoundings");
  const std::shared_ptr<SoundingClass> ghi = Project().soundings[2];
  CommitEdit(soundings, 1, 1, "ABC");  // ABD on 7102.5 USB
  QuickHeadingClick(soundings, 2);      // by count: ABD and GHI (1) before ABC (2)
  QApplication::processEvents();
  ASSERT_EQ(Project().soundings.size(), 2u);
  EXPECT_EQ(Project().soundings[0]->fromCallsign, "ABC");
  EXPECT_EQ(Project().soundings[0]->timestamps.size(), 3u);
  EXPECT_EQ(Project().soundings[1], ghi);
  EXPECT_EQ(ghi->fromCallsign, "GHI");
  EXPECT_EQ(Column(State().ListboxSoundings, 1), (Texts{"GHI", "ABC"}));
  EXPECT_EQ(Column(State().ListboxSoundings, 2), (Texts{"1", "3"}));
}

// A record that left the table between the commit and the apply gets nothing, and no
// other record gets its edit: not the one its row now shows after a delete, nor after a
// rebuild.
TEST_F(RecordListsEndToEndTest, AnEditOfARecordThatIsGoneReachesNoOtherRecord) {
  ListBoxView& input = View("ListboxInput");
  auto tos = [&] {
    Texts t;
    for (const auto& m : Project().messages) t.push_back(m->toCallsign);
    return t;
  };
  CommitEdit(input, 2, 2, "NEW");
  RunCommand([&] { State().ListboxInput.SetListIndex(2); });
  ChooseFromMenu(State().ListboxInput, 2, "Delete message");
  QApplication::processEvents();
  EXPECT_EQ(tos(), (Texts{"ABC", "DEF", "JKL", "MNO", "PQR", "ABC", "DEF"}));
  EXPECT_EQ(Column(State().ListboxInput, 2), tos());

  CommitEdit(input, 0, 3, "NEW");
  Project().messages.erase(Project().messages.begin());
  Choose("EditUpdateNetworks");
  Texts froms;
  for (const auto& m : Project().messages) froms.push_back(m->fromCallsign);
  EXPECT_EQ(froms, (Texts{"ABC", "MNO", "JKL", "JKL", "GHI", "GHI"}));
  EXPECT_EQ(Column(State().ListboxInput, 3), froms);
}

// An emptied callsign cell, or an empty new callsign in the change-all window, is refused
// with a message: the cell keeps its text, the window stays open with its texts, and no
// record loses its station.
TEST_F(RecordListsEndToEndTest, EmptyCallsignsAreRefusedInCellsAndInTheChangeAllWindow) {
  ListBoxView& loneTos = View("ListboxLoneTo");
  dialogs_->ExpectMessage(kEmptyCallsignRefused);
  CommitEdit(loneTos, 0, 1, "");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !loneTos.EditsWaiting(); }));
  EXPECT_EQ(loneTos.model()->index(0, 1).data().toString(), "XYZ");
  EXPECT_EQ(Project().loneTos[0]->toCallsign, "XYZ");

  Choose("EditChangeAllMessagesWithCallsign");
  WindowChangeAllMessagesOfCallsign* window = WindowChangeAllMessagesOfCallsign::Current();
  ASSERT_NE(window, nullptr);
  window->TextFieldCallsignOld()->setText("ABC");
  dialogs_->ExpectMessage(kEmptyCallsignRefused);
  window->PushButton1()->click();
  QApplication::processEvents();
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->TextFieldCallsignOld()->text(), "ABC");
  for (const auto& m : Project().messages) EXPECT_TRUE(!m->toCallsign.empty() && !m->fromCallsign.empty());
  EXPECT_FALSE(Project().dirty);
  window->close();
}

// A cell's editor starts from the callsign as stored, and Return stores exactly what the
// keys made of it: a direction control stays as it was, a byte that is not UTF-8 keeps its
// byte, and a huge callsign is held as its first part and "…", its rest kept.
TEST_F(RecordListsEndToEndTest, CellEditorsEditTheStoredCallsign) {
  const std::string forty = "LONG" + std::string(39'996, 'X');
  const std::string huge = "HUGE" + std::string(size_t{2} << 20, 'X');
  const struct {
    std::string callsign;
    QString editor;  // as the editor starts
    std::string stored;
  } cases[] = {
      {forty, QString::fromStdString(forty), forty + "X"},
      {"CP\xE2\x80\xAE" "X", QString("CP") + QChar(0x202E) + "X", "CP\xE2\x80\xAE" "XX"},
      {"BAD\xFF\xFE", QString("BAD") + QChar(0xFFFD) + QChar(0xFFFD), "BAD\xFF\xFEX"},
      {huge, QString::fromStdString(huge.substr(0, kEditableBytes)) + QChar(0x2026), huge + "X"},
  };
  std::vector<std::string> callsigns;
  for (const auto& c : cases) callsigns.push_back(c.callsign);
  const auto messages = AddMessagesTo(callsigns);
  ListBoxView& input = View("ListboxInput");
  for (size_t i = 0; i < messages.size(); ++i) {
    SCOPED_TRACE(cases[i].callsign.substr(0, 12));
    const auto [index, editor] = EditToCell(messages[i]);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(test::SameBytes(editor->text(), cases[i].editor));
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, "X");
    Commit(editor);
    EXPECT_EQ(input.indexWidget(index), nullptr);
    EXPECT_TRUE(test::SameBytes(messages[i]->toCallsign, cases[i].stored));
  }
}

// Where one character of a cell's editor stands for different bytes, the cell stores what
// the user did in the editor.
TEST_F(RecordListsEndToEndTest, CellEditorsStoreWhatTheUserDidInThem) {
  const std::vector<test::StoredFieldEdit> edits = test::StoredFieldEdits();
  std::vector<std::string> callsigns;
  for (const auto& e : edits) callsigns.push_back(e.stored);
  const auto messages = AddMessagesTo(callsigns);
  ListBoxView& input = View("ListboxInput");
  for (size_t i = 0; i < edits.size(); ++i) {
    SCOPED_TRACE(edits[i].edit);
    const auto [index, editor] = EditToCell(messages[i]);
    ASSERT_NE(editor, nullptr);
    edits[i].keys(*editor);
    EXPECT_TRUE(test::HeldWithinBound(*editor));
    Commit(editor);
    EXPECT_EQ(input.indexWidget(index), nullptr);
    EXPECT_TRUE(test::SameBytes(messages[i]->toCallsign, edits[i].edited));
  }

  // Edit > Undo of the main window undoes as the editor's own keys do.
  QLineEdit* editor = EditToCell(messages[3]).second;
  ASSERT_NE(editor, nullptr);
  QAction* undo = Window().MenuBar().Action("EditUndo");
  Window().MenuBar().UpdateEnabling();
  EXPECT_FALSE(undo->isEnabled());
  QTest::keyClick(editor, Qt::Key_End);
  QTest::keyClick(editor, Qt::Key_Backspace);
  Window().MenuBar().UpdateEnabling();
  EXPECT_TRUE(undo->isEnabled());
  Choose("EditUndo");
  Commit(editor);
  EXPECT_TRUE(test::SameBytes(messages[3]->toCallsign, "\xFE"));

  // And its Edit > Paste holds a long text as the editor's own keys do.
  editor = EditToCell(messages[3]).second;
  ASSERT_NE(editor, nullptr);
  QGuiApplication::clipboard()->setText(QString(2'000'000, QChar('P')));
  QTest::keyClick(editor, Qt::Key_End);
  Choose("EditPaste");
  EXPECT_TRUE(test::HeldWithinBound(*editor));
  Commit(editor);
  EXPECT_TRUE(test::SameBytes(messages[3]->toCallsign, "\xFE" + std::string(2'000'000, 'P')));
}

// The change windows start empty and store the callsign as typed: a direction control
// typed into a field stays in it, and a pasted text of any length stays whole.
TEST_F(RecordListsEndToEndTest, TheChangeWindowsStoreTheCallsignAsTyped) {
  const std::string rlo = "CP\xE2\x80\xAE" "XX";
  const auto typeRlo = [](QLineEdit* field) {
    field->clear();
    QTest::keyClicks(field, "CP");
    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(QChar(0x202E)), Qt::NoModifier);
    QTest::keyClicks(field, "XX");
  };
  const std::string forty = "LONG" + std::string(39'996, 'X');
  auto tos = [&] {
    Texts t;
    for (const auto& m : Project().messages) t.push_back(m->toCallsign);
    return t;
  };

  Choose("EditChangeAllMessagesWithCallsign");
  WindowChangeAllMessagesOfCallsign* window = WindowChangeAllMessagesOfCallsign::Current();
  ASSERT_NE(window, nullptr);
  QTest::keyClicks(window->TextFieldCallsignOld(), "ABC");
  typeRlo(window->TextFieldCallSignNew());
  dialogs_->ExpectMessage("Changed 4 instance(s) of ABC to " + rlo);
  window->PushButton1()->click();
  typeRlo(window->TextFieldCallsignOld());
  window->TextFieldCallSignNew()->clear();
  window->TextFieldCallSignNew()->insert(QString::fromStdString(forty));  // as a paste inserts it
  dialogs_->ExpectMessage("Changed 4 instance(s) of " + rlo + " to " + forty);
  window->PushButton1()->click();
  QApplication::processEvents();
  EXPECT_EQ(tos(), (Texts{forty, "DEF", "GHI", "JKL", "MNO", "PQR", forty, "DEF"}));
  window->close();

  SelectRows(View("ListboxInput"), {1, 2});
  const auto second = State().ListboxInput.RowTagAs<MessageClass>(1);
  const auto third = State().ListboxInput.RowTagAs<MessageClass>(2);
  ChooseFromMenu(State().ListboxInput, 1, "Edit To Callsign");
  const auto dialogs = test::OpenWindows<WindowChangeManyCallsigns>();
  ASSERT_EQ(dialogs.size(), 1u);
  typeRlo(dialogs[0]->TextField1());
  QTest::keyClick(dialogs[0]->TextField1(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(second->toCallsign, rlo);
  EXPECT_EQ(third->toCallsign, rlo);
}

TEST_F(RecordListsEndToEndTest, ChangeAllMessagesFromTheEditMenu) {
  QAction* item = Window().MenuBar().Action("EditChangeAllMessagesWithCallsign");
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->isEnabled());
  Choose("EditChangeAllMessagesWithCallsign");
  WindowChangeAllMessagesOfCallsign* window = WindowChangeAllMessagesOfCallsign::Current();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle(), "Change All Messages With Callsign");
  window->TextFieldCallsignOld()->setText("ABC");
  window->TextFieldCallSignNew()->setText("QRS");
  Shoot(*window, "change-all-messages.png");
  Choose("EditChangeAllMessagesWithCallsign");  // the same window, texts kept
  EXPECT_EQ(WindowChangeAllMessagesOfCallsign::Current(), window);
  EXPECT_EQ(window->TextFieldCallsignOld()->text(), "ABC");

  dialogs_->ExpectMessage("Changed 4 instance(s) of ABC to QRS");
  window->PushButton1()->click();
  dialogs_->ExpectMessage("No instances of ABC found ");
  window->PushButton1()->click();
  QApplication::processEvents();
  EXPECT_TRUE(Project().dirty);
  EXPECT_TRUE(window->isVisible());

  window->close();
  QApplication::processEvents();
  EXPECT_EQ(WindowChangeAllMessagesOfCallsign::Current(), nullptr);
  Choose("EditChangeAllMessagesWithCallsign");
  ASSERT_NE(WindowChangeAllMessagesOfCallsign::Current(), nullptr);
  EXPECT_EQ(WindowChangeAllMessagesOfCallsign::Current()->TextFieldCallsignOld()->text(), "");
  WindowChangeAllMessagesOfCallsign::Current()->close();
}

constexpr char kSavePrompt[] = "Do you want to save changes to this document before closing?";

// The window active and the "Data" page shown, so that keys reach the tables and the menu
// shortcuts; a message from a callsign of 100,000 bytes beside the short ones.
class CellEditCommandsTest : public RecordListsEndToEndTest {
 protected:
  void SetUp() override {
    RecordListsEndToEndTest::SetUp();
    Project().messages[1]->fromCallsign = "HUGE" + std::string(99'996, 'W');
    Choose("EditUpdateNetworks");
    Project().dirty = false;
    RunCommand([&] { State().tabPanelValue = 0; });
    Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
  }

  std::string ProjectPath() const { return (folder_ / "project.prj").string(); }

  // The main window itself active, not only a window it owns.
  bool ActivateMainWindow() {
    Window().activateWindow();
    return QTest::qWaitFor([&] { return QApplication::activeWindow() == &Window(); });
  }

  // The project as the fixture first built it, without the huge callsign.
  void NewProject() {
    Project().messages.clear();
    Project().soundings.clear();
    Project().loneTos.clear();
    BuildProject();
  }

  // The project given a file, as Save does the first time.
  void SaveAs(const std::string& path) {
    dialogs_->ExpectSaveFile(path);
    Choose("FileSaveProject");
    ASSERT_FALSE(Project().dirty);
  }

  int64_t RowOf(const std::shared_ptr<MessageClass>& message) {
    for (int64_t r = 0; r < State().ListboxInput.RowCount(); ++r) {
      if (State().ListboxInput.RowTagAt(r) == message) return r;
    }
    return -1;
  }

  // The message table focused, its current cell `message`'s in `column`.
  ListBoxView& FocusCell(const std::shared_ptr<MessageClass>& message, int column) {
    ListBoxView& input = View("ListboxInput");
    input.setFocus();
    input.setCurrentIndex(input.model()->index(static_cast<int>(RowOf(message)), column));
    return input;
  }

  // The editor of the From cell of `message`'s row, opened with F2; null if none opened.
  QLineEdit* EditFromCell(const std::shared_ptr<MessageClass>& message) {
    ListBoxView& input = FocusCell(message, 3);
    QTest::keyClick(&input, Qt::Key_F2);
    return qobject_cast<QLineEdit*>(input.indexWidget(input.currentIndex()));
  }
};

using UserCommand = std::function<void(Window1& window, QWidget* focus)>;

UserCommand CtrlKey(Qt::Key key) {
  return [key](Window1&, QWidget* focus) { QTest::keyClick(focus, key, Qt::ControlModifier); };
}
UserCommand MenuItem(const char* item) {
  return [item](Window1& window, QWidget*) { window.MenuBar().Action(item)->trigger(); };
}

// What the command shows of the edit: the file written with it, the unsaved-changes prompt
// (answered Cancel), or the rebuilt tables showing it.
enum class Sees { Saved, Asked, Rebuilt };

struct CommandCase {
  const char* name;
  UserCommand run;
  Sees sees;
};

void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.name; }

class CommandsAfterACellEditTest : public CellEditCommandsTest, public ::testing::WithParamInterface<CommandCase> {};

// The From cell's editor open with an X typed at the end, the command ends the edit as a
// click elsewhere would, stores it, then runs on the edited record.
TEST_P(CommandsAfterACellEditTest, EndTheEditAndRunOnTheEditedRecord) {
  const CommandCase& command = GetParam();
  if (command.sees == Sees::Saved) SaveAs(ProjectPath());
  const std::shared_ptr<MessageClass> messages[] = {Project().messages[0], Project().messages[1]};
  for (const size_t index : {0, 1}) {
    const std::shared_ptr<MessageClass> message = messages[index];
    const std::string edited = message->fromCallsign + "X";
    SCOPED_TRACE(edited.substr(0, 12));
    QPointer<QLineEdit> editor = EditFromCell(message);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, "X");
    if (command.sees == Sees::Asked) dialogs_->ExpectPrompt(kSavePrompt, PromptButton::Cancel);
    command.run(Window(), editor);
    QApplication::processEvents();

    EXPECT_TRUE(!editor || !editor->isVisible());
    EXPECT_TRUE(test::SameBytes(message->fromCallsign, edited));
    EXPECT_EQ(dialogs_->Verify(), "");
    switch (command.sees) {
      case Sees::Saved: {
        // The file keeps a text's first 255 bytes.
        const std::string inFile = LoadProject(ProjectPath())->messages.at(index)->fromCallsign;
        EXPECT_TRUE(test::SameBytes(inFile, edited.substr(0, 255)));
        EXPECT_FALSE(Project().dirty);
        break;
      }
      case Sees::Asked:
        EXPECT_TRUE(Project().dirty);
        EXPECT_TRUE(Window().isVisible());
        Project().dirty = false;  // the next callsign's edit alone must bring the prompt
        break;
      case Sees::Rebuilt:
        ASSERT_GE(RowOf(message), 0);
        EXPECT_TRUE(test::SameBytes(State().ListboxInput.Cell(RowOf(message), 3), edited));
        break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    MenusAndKeys, CommandsAfterACellEditTest,
    ::testing::Values(CommandCase{"SaveByKey", CtrlKey(Qt::Key_S), Sees::Saved},
                      CommandCase{"SaveFromMenu", MenuItem("FileSaveProject"), Sees::Saved},
                      CommandCase{"QuitByKey", CtrlKey(Qt::Key_Q), Sees::Asked},
                      CommandCase{"QuitFromMenu", MenuItem("FileQuit"), Sees::Asked},
                      CommandCase{"CloseButton", [](Window1& window, QWidget*) { window.close(); }, Sees::Asked},
                      CommandCase{"NewFromMenu", MenuItem("FileNewProject"), Sees::Asked},
                      CommandCase{"OpenByKey", CtrlKey(Qt::Key_O), Sees::Asked},
                      CommandCase{"OpenFromMenu", MenuItem("FileOpenProject"), Sees::Asked},
                      CommandCase{"UpdateByKey", CtrlKey(Qt::Key_U), Sees::Rebuilt},
                      CommandCase{"UpdateFromMenu", MenuItem("EditUpdateNetworks"), Sees::Rebuilt}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

// An emptied callsign is refused as on Return, and the command does not run: Save writes
// no file and New keeps the project. An edit cancelled with Escape stores nothing, and a
// tick before it leaves it open.
TEST_F(CellEditCommandsTest, ARefusedEditStopsTheCommandAndEscapeStoresNothing) {
  SaveAs(ProjectPath());
  std::filesystem::remove(ProjectPath());
  const std::shared_ptr<MessageClass> message = Project().messages[0];
  const size_t messages = Project().messages.size();
  const struct {
    const char* name;
    UserCommand run;
  } commands[] = {{"Save", CtrlKey(Qt::Key_S)}, {"New", MenuItem("FileNewProject")}};
  for (const auto& command : commands) {
    SCOPED_TRACE(command.name);
    QLineEdit* editor = EditFromCell(message);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClick(editor, Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClick(editor, Qt::Key_Backspace);
    dialogs_->ExpectMessage(kEmptyCallsignRefused);
    command.run(Window(), editor);
    QApplication::processEvents();
    EXPECT_EQ(dialogs_->Verify(), "");
    EXPECT_FALSE(std::filesystem::exists(ProjectPath()));
    EXPECT_EQ(Project().messages.size(), messages);
    EXPECT_EQ(message->fromCallsign, "DEF");
    EXPECT_EQ(State().ListboxInput.Cell(RowOf(message), 3), "DEF");
  }

  QPointer<QLineEdit> editor = EditFromCell(message);
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_End);
  QTest::keyClicks(editor, "X");
  EXPECT_TRUE(RunTick([] {}));
  ASSERT_TRUE(editor && editor->isVisible());
  EXPECT_EQ(editor->text(), "DEFX");
  QTest::keyClick(editor, Qt::Key_Escape);
  QTest::keyClick(&View("ListboxInput"), Qt::Key_S, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(message->fromCallsign, "DEF");
  EXPECT_FALSE(Project().dirty);
  EXPECT_EQ(LoadProject(ProjectPath())->messages.at(0)->fromCallsign, "DEF");
}

using test::Key;
using test::TypeAtOnce;

// Tab stores the cell's edit and moves on to edit the next cell, whose editor the rebuild
// that the store brings keeps open, with what was typed in it before or after the rebuild.
TEST_F(CellEditCommandsTest, TabMovesOnToEditTheNextCellThroughTheRebuild) {
  const struct {
    const char* name;
    bool eventsBeforeY;  // the rebuild comes before the Y, not after it
    bool sortedByTo;     // the edit takes down the sort's arrow: its rows may stand out of order
  } cases[] = {{"Y at once", false, false}, {"events before Y", true, false}, {"sorted by To", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::shared_ptr<MessageClass> message = Project().messages[3];  // JKL from MNO
    const std::string to = message->toCallsign;
    const std::string from = message->fromCallsign;
    ListBoxView& input = View("ListboxInput");
    if (c.sortedByTo) {
      QuickHeadingClick(input, 2);
      QApplication::processEvents();
      ASSERT_EQ(State().ListboxInput.SortIndicatorColumn(), 2);
    }
    FocusCell(message, 2);
    TypeAtOnce({Qt::Key_F2, Qt::Key_Home, '0', Qt::Key_Tab});
    if (c.eventsBeforeY) QApplication::processEvents();
    TypeAtOnce({Qt::Key_End, 'Y'});
    QApplication::processEvents();

    EXPECT_EQ(message->toCallsign, "0" + to);
    if (c.sortedByTo) {
      EXPECT_EQ(State().ListboxInput.SortIndicatorColumn(), -1);
    }
    ASSERT_TRUE(input.indexWidget(input.currentIndex()) != nullptr);
    EXPECT_EQ(input.currentIndex(), input.model()->index(static_cast<int>(RowOf(message)), 3));
    EXPECT_EQ(QApplication::focusWidget(), input.indexWidget(input.currentIndex()));
    TypeAtOnce({Qt::Key_Return});
    for (int k = 0; k < 3; ++k) QApplication::processEvents();
    EXPECT_EQ(message->fromCallsign, from + "Y");
    EXPECT_EQ(State().ListboxInput.Cell(RowOf(message), 3), from + "Y");
    message->toCallsign = to;
    message->fromCallsign = from;
    Choose("EditUpdateNetworks");
  }
}

// A rebuild that the user did not ask for (here a tick sorting the rows) keeps an open
// editor open on its record's new row, as the user left it: its text, its selection, its
// undo and the focus.
TEST_F(CellEditCommandsTest, ARebuildKeepsAnOpenEditorAsTheUserLeftIt) {
  const std::shared_ptr<MessageClass> message = Project().messages[0];  // 14100.5, from DEF
  QLineEdit* editor = EditFromCell(message);
  ASSERT_NE(editor, nullptr);
  TypeAtOnce({Qt::Key_End, 'X', {Qt::Key_Left, Qt::ShiftModifier}});
  ASSERT_TRUE(RunTick([&] { State().ListboxInput.SortByHeading(0); }));  // the message moves down
  QApplication::processEvents();
  ASSERT_NE(RowOf(message), 0);

  ListBoxView& input = View("ListboxInput");
  const QModelIndex cell = input.model()->index(static_cast<int>(RowOf(message)), 3);
  editor = qobject_cast<QLineEdit*>(input.indexWidget(cell));
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(QApplication::focusWidget(), editor);
  EXPECT_EQ(editor->text(), "DEFX");
  EXPECT_EQ(editor->selectedText(), "X");
  Shoot(Window(), "cell-editor-after-rebuild.png");
  TypeAtOnce({'Y'});
  EXPECT_EQ(editor->text(), "DEFY");
  TypeAtOnce({{Qt::Key_Z, Qt::ControlModifier}, Qt::Key_Return});
  for (int k = 0; k < 3; ++k) QApplication::processEvents();
  EXPECT_EQ(message->fromCallsign, "DEFX");
}

// A button of an editing window, clicked with press and release in one go while a cell's
// editor is open in the main window, stores the cell's edit first, then runs on it; a
// refused edit keeps the window's command from running.
TEST_F(CellEditCommandsTest, AnEditingWindowsButtonStoresTheOpenCellEditFirst) {
  // Messages 0, ABC from DEF, and 1, DEF from ABC, of a new project each time.
  const auto message = [&](size_t index) { return Project().messages.at(index); };
  struct Case {
    const char* name;
    size_t edited;                       // the message whose From is edited
    std::function<QPushButton*()> open;  // the window, ready for its button
    std::function<void()> expect;        // what its command did beside the cell's edit
  };
  const auto renameAbc = [&] {
    auto* w = CallSignEditWindow::Open("ABC", &Window());
    QTest::keyClick(w->TextField1(), Qt::Key_End);
    QTest::keyClicks(w->TextField1(), "D");
    return w->PushButtonOK();
  };
  const std::vector<Case> cases = {
      {"Edit callsign OK, another callsign's cell", 0, renameAbc,
       [&] { EXPECT_EQ(message(1)->fromCallsign, "ABCD"); }},
      {"Edit callsign OK, the renamed callsign's own cell", 1, renameAbc,
       [&] { EXPECT_EQ(message(0)->toCallsign, "ABCD"); }},
      {"Edit callsign Delete", 1, [&] { return CallSignEditWindow::Open("GHI", &Window())->PushButtonDelete(); },
       [&] { EXPECT_EQ(Project().messages.size(), 5u); }},
      {"Change Callsigns OK", 0,
       [&] {
         RunCommand([&] { State().ListboxInput.SetListIndex(RowOf(message(0))); });
         ChooseFromMenu(State().ListboxInput, RowOf(message(0)), "Edit To Callsign");
         auto* w = test::OpenWindows<WindowChangeManyCallsigns>().at(0);
         w->TextField1()->setText("NEW");
         return w->PushButtonOK();
       },
       [&] { EXPECT_EQ(message(0)->toCallsign, "NEW"); }},
      {"Change All Messages With Callsign", 0,
       [&] {
         Choose("EditChangeAllMessagesWithCallsign");
         auto* w = WindowChangeAllMessagesOfCallsign::Current();
         w->TextFieldCallsignOld()->setText("ABC");
         w->TextFieldCallSignNew()->setText("QRS");
         dialogs_->ExpectMessage("Changed 4 instance(s) of ABC to QRS");
         return w->PushButton1();
       },
       [&] { EXPECT_EQ(message(0)->toCallsign, "QRS"); }},
      {"Prune", 0,
       [&] {
         Choose("EditPruneSmallNetworks");
         WindowPruneNetworks::Current()->TextField1()->setText("2");
         return WindowPruneNetworks::Current()->PushButton2();
       },
       [] { EXPECT_EQ(WindowPruneNetworks::Current(), nullptr); }},  // pruned, and closed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewProject();
    const std::shared_ptr<MessageClass> edited = message(c.edited);
    const std::string typed = edited->fromCallsign + "X";
    QPushButton* button = c.open();
    // The main window active again, its cell edited; the button is clicked without that.
    ASSERT_TRUE(ActivateMainWindow());
    QPointer<QLineEdit> editor = EditFromCell(edited);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), editor.data());
    TypeAtOnce({Qt::Key_End, 'X'});
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(!editor || !editor->isVisible());
    EXPECT_EQ(edited->fromCallsign, typed);
    EXPECT_EQ(State().ListboxInput.Cell(RowOf(edited), 3), typed);
    c.expect();
    EXPECT_EQ(dialogs_->Verify(), "");
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w != &Window() && w->isVisible()) w->close();
    }
    QApplication::processEvents();
  }

  // An emptied cell is refused as on Return, and the rename does not run.
  NewProject();
  const std::shared_ptr<MessageClass> def = message(0);
  QPointer<CallSignEditWindow> window = CallSignEditWindow::Open("ABC", &Window());
  ASSERT_TRUE(ActivateMainWindow());
  QPointer<QLineEdit> editor = EditFromCell(def);
  ASSERT_NE(editor, nullptr);
  TypeAtOnce({Qt::Key_End, {Qt::Key_Home, Qt::ShiftModifier}, Qt::Key_Backspace});
  dialogs_->ExpectMessage(kEmptyCallsignRefused);
  QTest::mouseClick(window->PushButtonOK(), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(dialogs_->Verify(), "");
  EXPECT_EQ(def->fromCallsign, "DEF");
  EXPECT_EQ(def->toCallsign, "ABC");
  ASSERT_FALSE(window.isNull());
  EXPECT_TRUE(window->isVisible());
  window->close();
}

}  // namespace
