// The waterfall through the real window, offscreen: a log added with File > Add Data is
// drawn on the "Waterfall" page; the pointer reads a label out, the context menu narrows
// the picture to that label's FROM callsign, the wheel moves the bars (a fine wheel's
// fractions of a notch too, also the diagram's), and the filter dialog sets the callsign
// list, and its text areas take a paste of nothing as nothing. A screenshot goes into the
// build folder.

#include <gtest/gtest.h>

#include <QAbstractSlider>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/shell/ScriptedDialogs.h"
#include "gui/app/App.h"
#include "gui/platform/CanvasView.h"
#include "gui/platform/Command.h"
#include "gui/shell/MenuBar.h"
#include "gui/window/AppWindowFixture.h"
#include "gui/window/Window1.h"
#include "gui/window/WindowCallsFreqsToShow.h"

using namespace skein;

namespace {

class WaterfallWindowTest : public test::AppWindowFixture {
 protected:
  WaterfallWindowTest() : AppWindowFixture("waterfall-window-test") {}

  void SetUp() override {
    AppWindowFixture::SetUp();
    dialogs_->ExpectOpenFiles({std::string(SKEINMAP_FIXTURES) + "/waterfall/ale-waterfall.txt"});
    Window().MenuBar().Dispatch("FileAddData");
    // The Waterfall page, 10 s per row and 0.1 kHz per column, the left edge at 7080 kHz.
    RunCommand([&] {
      State().tabPanelValue = 5;
      State().PopupMenuWaterfallSecondsPerLine.SelectRowWithValue("1");
      State().PopupMenuWaterfallkHzPerPixel.SelectRowWithValue("0.1");
      State().WaterfallScrollBarHorizontal.SetValue(7080000);
    });
    QApplication::processEvents();
    Canvas().repaint();
  }

  WaterfallEntriesClass& Entries() { return *State().theDataSet->waterfallEntries; }
  CanvasView& Canvas() { return *Window().Canvas("WaterfallCanvas"); }

  // The canvas point of the first drawn label of an entry whose FROM is `from`.
  QPoint LabelOf(const std::string& from, const std::string& to) {
    const auto& e = Entries();
    for (size_t k = 0; k < e.drawnEntries.size(); ++k) {
      const size_t i = static_cast<size_t>(e.drawnEntries[k]);
      if (e.FromCallsign(i) == from && e.ToCallsign(i) == to) {
        return QPoint(static_cast<int>(e.drawnX[k] + 170), static_cast<int>(e.drawnY[k] + 30));
      }
    }
    ADD_FAILURE() << "no label of " << from;
    return {};
  }

  void MovePointer(QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, Canvas().mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&Canvas(), &move);
  }

  // A secondary click at `at`; the menu that opens is answered with the item `path`
  // names: a top item's caption, or a sub-menu's caption, "/" and an item of it.
  void ChooseFromContextMenu(QPoint at, const QString& path) {
    const QStringList captions = path.split('/');
    int level = 0;
    std::function<void()> answer = [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(menu, nullptr);
      QAction* found = nullptr;
      for (QAction* a : menu->actions()) {
        if (a->text() == captions[level]) found = a;
      }
      if (found) menu->setActiveAction(found);
      const bool opensSubmenu = found && found->menu();
      if (opensSubmenu) {
        ++level;
        QTimer::singleShot(0, answer);
      }
      QKeyEvent key(QEvent::KeyPress,
                    !found         ? Qt::Key_Escape
                    : opensSubmenu ? Qt::Key_Right
                                   : Qt::Key_Return,
                    Qt::NoModifier);
      QApplication::sendEvent(menu, &key);
      if (!found) ADD_FAILURE() << "no item " << captions[level].toStdString();
    };
    QTimer::singleShot(0, answer);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, Canvas().mapToGlobal(at));
    QApplication::sendEvent(&Canvas(), &click);
  }

  std::set<std::string> DrawnFromsAndTos() {
    std::set<std::string> calls;
    for (int64_t i : Entries().drawnEntries) {
      const auto k = static_cast<size_t>(i);
      calls.insert(std::string(Entries().FromCallsign(k)) + ">" + std::string(Entries().ToCallsign(k)));
    }
    return calls;
  }

  void Screenshot(const std::string& name) { EXPECT_TRUE(test::SaveScreenshot(Window(), name)); }
};

TEST_F(WaterfallWindowTest, ThePointerReadsALabelOutAndTheMenuShowsJustItsFromCallsign) {
  EXPECT_EQ(Entries().drawnEntries.size(), 7u);
  Screenshot("waterfall-all.png");

  MovePointer(LabelOf("AB1", "EF3") + QPoint(3, 2));
  EXPECT_EQ(State().WaterfallStatusLabel.Text(), "AB1 -> EF3 7102.5 ALE 2024-03-05 14:01:40");
  ChooseFromContextMenu(LabelOf("AB1", "EF3"), "Show Just This From Callsign");
  EXPECT_EQ(Entries().callsignToShow, "AB1");
  // The menu's command repaints at once: only entries with AB1 on either side remain.
  EXPECT_EQ(DrawnFromsAndTos(), (std::set<std::string>{"AB1>CD2", "AB1>EF3", "CD2>AB1", "AB1>"}));
  // Highlight colours through the menu's sub-menus: AB1 red wherever it is, and the
  // FROM's colour over the TO's on CD2's call to AB1.
  State().theDataSet->dirty = false;
  MovePointer(LabelOf("AB1", "EF3"));
  ChooseFromContextMenu(LabelOf("AB1", "EF3"), "Set From Highlight Color/Red");
  EXPECT_EQ(Entries().highlightDict->at("AB1"), 5);
  EXPECT_TRUE(State().theDataSet->dirty);
  MovePointer(LabelOf("CD2", "AB1"));
  ChooseFromContextMenu(LabelOf("CD2", "AB1"), "Set From Highlight Color/Blue");
  EXPECT_EQ(Entries().highlightDict->at("CD2"), 2);
  Screenshot("waterfall-show-just-this-from-callsign.png");

  // Off every label, the read-out empties and the menu offers the general items only.
  MovePointer(QPoint(5, 5));
  EXPECT_EQ(State().WaterfallStatusLabel.Text(), "");
  EXPECT_EQ(Entries().selectedEntry, -1);
  ChooseFromContextMenu(QPoint(5, 5), "Show All Callsigns");
  EXPECT_EQ(Entries().callsignToShow, "");
  EXPECT_EQ(Entries().drawnEntries.size(), 7u);
}

TEST_F(WaterfallWindowTest, TheWheelOverTheHorizontalBarMovesAThousandHzPerNotch) {
  QWidget* bar = qobject_cast<QWidget*>(Window().Control("WaterfallScrollBarHorizontal"));
  ASSERT_NE(bar, nullptr);
  const int64_t before = State().WaterfallScrollBarHorizontal.Value();
  const QPointF at(10, 5);
  QWheelEvent wheel(at, bar->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(bar, &wheel);
  EXPECT_EQ(State().WaterfallScrollBarHorizontal.Value(), before + 1000);
  EXPECT_EQ(static_cast<QAbstractSlider*>(bar)->value(), before + 1000);
}

// A touchpad or a fine wheel turns a notch in eight events of 15: together they move
// each bar exactly as one event of 120 does, over the waterfall's canvas and bars (by
// their own amounts) and over the diagram's canvas (no scrolling) and bars (the toolkit's).
TEST_F(WaterfallWindowTest, EightEighthsOfANotchMoveAsOneNotchWhereverTheWheelTurns) {
  const int64_t lines = QApplication::wheelScrollLines();
  ScrollBar* const bars[] = {&State().WaterfallScrollBarHorizontal, &State().WaterfallScrollBarVertical,
                             &State().ScrollBarHorizontal, &State().ScrollBarVertical};
  using Moves = std::vector<int64_t>;  // of the four bars above, in that order
  struct Case {
    const char* widget;
    QPoint notch;  // the angle of one notch; negative y turns toward the user
    Moves moves;
  };
  const Case cases[] = {
      {"WaterfallCanvas", {0, -120}, {0, 1, 0, 0}},
      {"WaterfallCanvas", {-120, 0}, {1, 0, 0, 0}},
      {"WaterfallCanvas", {0, 120}, {0, -1, 0, 0}},
      {"WaterfallScrollBarHorizontal", {0, -120}, {1000, 0, 0, 0}},
      {"WaterfallScrollBarHorizontal", {-120, 0}, {1000, 0, 0, 0}},
      {"WaterfallScrollBarVertical", {0, -120}, {0, 1, 0, 0}},
      {"WaterfallScrollBarVertical", {-120, 0}, {0, 0, 0, 0}},
      {"Canvas1", {0, -120}, {0, 0, 0, 0}},
      {"ScrollBarHorizontal", {0, -120}, {0, 0, lines, 0}},
      {"ScrollBarVertical", {0, -120}, {0, 0, 0, lines}},
  };
  const auto turn = [&](QWidget& widget, QPoint angle, int events) {
    RunCommand([&] {
      for (ScrollBar* bar : bars) bar->SetValue((bar->Minimum() + bar->Maximum()) / 2);
    });
    Moves before;
    for (ScrollBar* bar : bars) before.push_back(bar->Value());
    const QPointF at(5, 5);
    for (int k = 0; k < events; ++k) {
      QWheelEvent wheel(at, widget.mapToGlobal(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
      QApplication::sendEvent(&widget, &wheel);
    }
    Moves moved;
    for (size_t b = 0; b < before.size(); ++b) moved.push_back(bars[b]->Value() - before[b]);
    return moved;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.widget) + " " + std::to_string(c.notch.x()) + "," + std::to_string(c.notch.y()));
    auto* widget = qobject_cast<QWidget*>(Window().findChild<QObject*>(c.widget));
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(turn(*widget, c.notch, 1), c.moves);
    EXPECT_EQ(turn(*widget, c.notch / 8, 8), c.moves);
    // The rest of seven eighths waits for the eighth. The waterfall moves by whole notches
    // only; the toolkit's own bars may move part of the way at once.
    const Moves seven = turn(*widget, c.notch / 8, 7);
    if (std::string(c.widget).starts_with("Waterfall")) {
      EXPECT_EQ(seven, Moves(4, 0));
    }
    const Moves eighth = turn(*widget, c.notch / 8, 1);
    for (size_t b = 0; b < c.moves.size(); ++b) EXPECT_EQ(seven[b] + eighth[b], c.moves[b]) << b;
  }
}

TEST_F(WaterfallWindowTest, TheFilterDialogSetsTheCallsignListAndShowsItAgain) {
  ChooseFromContextMenu(QPoint(5, 5), "Set Callsigns And Freqencies To Display");
  auto dialogs = Window().findChildren<WindowCallsFreqsToShow*>();
  ASSERT_EQ(dialogs.size(), 1);
  WindowCallsFreqsToShow* dialog = dialogs[0];
  EXPECT_EQ(dialog->windowTitle(), "Callsigns And Frequencies To Display");
  EXPECT_EQ(dialog->size(), QSize(600, 400));
  EXPECT_EQ(dialog->findChild<QLabel*>("Label3")->text(), "Space delimited entries, clear to show all");
  EXPECT_EQ(dialog->PushButtonOK()->text(), "OK");
  EXPECT_TRUE(dialog->PushButtonOK()->isDefault());
  dialog->TextArea1()->setPlainText("gh4  ef3");
  dialog->TextArea2()->setPlainText("7110");
  dialog->PushButtonOK()->click();
  QApplication::processEvents();
  EXPECT_EQ(State().waterfallCallsignsToShow, (std::vector<std::string>{"GH4", "EF3"}));
  EXPECT_EQ(State().waterfallFrequenciesToShow, (std::vector<double>{7110}));
  Canvas().repaint();
  EXPECT_EQ(DrawnFromsAndTos(), (std::set<std::string>{"GH4>", "GH4>EF3"}));
  Screenshot("waterfall-filter-dialog-lists.png");

  ChooseFromContextMenu(QPoint(5, 5), "Set Callsigns And Freqencies To Display");
  dialogs = Window().findChildren<WindowCallsFreqsToShow*>();
  ASSERT_EQ(dialogs.size(), 1);
  EXPECT_EQ(dialogs[0]->TextArea1()->toPlainText(), "GH4 EF3");
  EXPECT_EQ(dialogs[0]->TextArea2()->toPlainText(), "7110");
  dialogs[0]->TextArea1()->setPlainText("");
  dialogs[0]->PushButtonCancel()->click();
  QApplication::processEvents();
  EXPECT_EQ(State().waterfallCallsignsToShow, (std::vector<std::string>{"GH4", "EF3"}));
}

// Clipboard contents with no format at all, as an emptied X clipboard or an owner that never
// answers gives them, paste nothing into the filter window's text areas, by the keys or by
// Edit > Paste; the toolkit's own text area crashes on them. Text on the clipboard still
// comes in each way.
TEST_F(WaterfallWindowTest, APasteOfNothingLeavesTheFilterWindowsTextAreasAsTheyWere) {
  ChooseFromContextMenu(QPoint(5, 5), "Set Callsigns And Freqencies To Display");
  auto dialogs = Window().findChildren<WindowCallsFreqsToShow*>();
  ASSERT_EQ(dialogs.size(), 1);
  WindowCallsFreqsToShow* dialog = dialogs[0];
  const struct {
    const char* way;
    std::function<void(QPlainTextEdit&)> paste;
  } ways[] = {
      {"Ctrl+V", [](QPlainTextEdit& area) { QTest::keyClick(&area, Qt::Key_V, Qt::ControlModifier); }},
      {"Shift+Insert", [](QPlainTextEdit& area) { QTest::keyClick(&area, Qt::Key_Insert, Qt::ShiftModifier); }},
      {"Edit > Paste", [&](QPlainTextEdit&) { Choose("EditPaste"); }},
  };
  QClipboard& clipboard = *QGuiApplication::clipboard();
  for (QPlainTextEdit* area : {dialog->TextArea1(), dialog->TextArea2()}) {
    dialog->activateWindow();
    area->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == area; }));
    for (const auto& w : ways) {
      SCOPED_TRACE(area->objectName().toStdString() + ", " + w.way);
      area->setPlainText("K1");
      area->moveCursor(QTextCursor::End);
      clipboard.setMimeData(new QMimeData);
      ASSERT_TRUE(clipboard.mimeData()->formats().isEmpty());
      w.paste(*area);
      EXPECT_EQ(area->toPlainText(), "K1");
      clipboard.setText(" K2");
      w.paste(*area);
      EXPECT_EQ(area->toPlainText(), "K1 K2");
    }
  }
  dialog->close();
  QApplication::processEvents();
}

}  // namespace
