/*
 * Tests Window1 by opening it offscreen through the fixture's Open and checking its widgets
 * against the MainWindowControls layout descriptions. The areas covered are tab page visibility,
 * resizing by lock, clamping of stored settings, and restoring saved bounds against a given screen
 * list. Further tests cover menu enabling per page, reporting a failed command, per-page
 * screenshots and tooltips. Each test builds its own window over the fixture's app_, so
 * preferences set before Open shape the opening, and the window's later writes show up in
 * app_.prefs.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QEnterEvent>
#include <QLabel>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QWindow>
#include <filesystem>
#include <string>

#include "core/window/WindowLayout.h"
#include "gui/platform/Command.h"
#include "gui/platform/ControlViews.h"
#include "gui/platform/ListBoxView.h"
#include "gui/platform/QtTestApp.h"
#include "gui/shell/MenuBar.h"
#include "gui/window/Screenshots.h"
#include "gui/window/Window1.h"

using namespace skein;

namespace {

class Window1Test : public ::testing::Test {
 protected:
  // Runs before every test, so QtTestApp() has been called before any Window1 is built.
  void SetUp() override { QtTestApp(); }

  // A window opened with the given preferences, shown offscreen.
  std::unique_ptr<Window1> Open(const std::vector<ScreenRect>& screens = {{0, 0, 1920, 1080}}) {
    auto window = std::make_unique<Window1>(app_);
    // Screens must be set before Event_Open, because opening checks saved bounds against them.
    window->SetScreens(screens);
    window->Event_Open();
    window->show();
    // Lets the show and its resize events be handled before a test reads sizes, visibility or the
    // saved preferences.
    QApplication::processEvents();
    return window;
  }

  QRect Bounds(const Window1& w, const std::string& name) { return w.ControlBounds(name); }

  // The window keeps reading and writing these preferences after it opens, e.g. hiding tooltips
  // later or storing its new position.
  AppState app_;
};

}  // namespace

TEST_F(Window1Test, ControlsAreMadeInTheLayoutsOrder) {
  auto w = Open();
  std::vector<std::string> expected;
  for (const auto& desc : MainWindowControls()) expected.push_back(desc.name);
  EXPECT_EQ(w->ControlNames(), expected);
  ASSERT_NE(w->TabPanel1(), nullptr);
  // The tab panel has seven pages, matched one for one with TabPanelCaptions.
  ASSERT_EQ(w->TabPanel1()->count(), 7);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(w->TabPanel1()->tabText(i).toStdString(), TabPanelCaptions()[i]);
  EXPECT_NE(w->ListView("ListboxInput"), nullptr);
  EXPECT_NE(w->Canvas("WaterfallCanvas"), nullptr);
  EXPECT_EQ(w->ListView("ListboxInput")->selectionMode(), QAbstractItemView::ExtendedSelection);
  EXPECT_EQ(w->ListView("ListboxNetworks")->selectionMode(), QAbstractItemView::SingleSelection);
  auto* vertical = qobject_cast<QScrollBar*>(w->Control("ScrollBarVertical"));
  auto* horizontal = qobject_cast<QScrollBar*>(w->Control("WaterfallScrollBarHorizontal"));
  ASSERT_TRUE(vertical && horizontal);
  EXPECT_EQ(vertical->orientation(), Qt::Vertical);
  EXPECT_EQ(horizontal->orientation(), Qt::Horizontal);
  // The horizontal waterfall bar moves 100 per arrow step and 20000 per page.
  EXPECT_EQ(horizontal->pageStep(), 20000);
  EXPECT_EQ(horizontal->singleStep(), 100);
}

// At design size every non-timer control sits exactly at its layout rectangle.
TEST_F(Window1Test, OpensAtItsDesignSizeWithTheDataPageShown) {
  auto w = Open();
  EXPECT_EQ(w->ContentArea()->size(), QSize(kDesignWidth, kDesignHeight));
  for (const auto& desc : MainWindowControls()) {
    if (desc.kind == ControlKind::Timer) continue;
    const QRect b = Bounds(*w, desc.name);
    EXPECT_EQ(b, QRect(desc.bounds.x, desc.bounds.y, desc.bounds.width, desc.bounds.height)) << desc.name;
    auto* widget = qobject_cast<QWidget*>(w->Control(desc.name));
    // Only controls whose page is below 1 are visible at opening, so page 0 shows and the rest
    // stay hidden.
    EXPECT_EQ(widget->isVisible(), desc.page < 1) << desc.name;
  }
  EXPECT_EQ(qobject_cast<QLabel*>(w->Control("LabelStatus"))->text(), "-");
  EXPECT_EQ(qobject_cast<QLabel*>(w->Control("LabelStatus"))->textFormat(), Qt::PlainText);
  EXPECT_EQ(qobject_cast<QComboBox*>(w->Control("PopupMenuNetworks"))->count(), 0);
  EXPECT_TRUE(qobject_cast<QCheckBox*>(w->Control("CheckBoxAddFrequencyNets"))->isChecked());
  EXPECT_FALSE(qobject_cast<QCheckBox*>(w->Control("CheckBoxAutoArrange"))->isChecked());
  // The force timer starts stopped.
  EXPECT_FALSE(qobject_cast<TimerView*>(w->Control("TimerComputeForces"))->Active());
}

TEST_F(Window1Test, ChoosingATabShowsOnlyThatPagesControls) {
  auto w = Open();
  w->TabPanel1()->setCurrentIndex(1);
  // The state's tabPanelValue follows the chosen tab. LabelStatus stays visible on page 1
  // alongside that page's own controls.
  EXPECT_EQ(w->State().tabPanelValue, 1);
  EXPECT_TRUE(qobject_cast<QWidget*>(w->Control("ListboxNetworks"))->isVisible());
  EXPECT_FALSE(qobject_cast<QWidget*>(w->Control("ListboxInput"))->isVisible());
  EXPECT_TRUE(qobject_cast<QWidget*>(w->Control("LabelStatus"))->isVisible());
  // Code that sets the page shows it after the command.
  RunCommand([&] { w->State().tabPanelValue = 5; });
  EXPECT_EQ(w->TabPanel1()->currentIndex(), 5);
  EXPECT_TRUE(qobject_cast<QWidget*>(w->Control("WaterfallCanvas"))->isVisible());
}

// Growing the window by 100 in each direction moves or stretches each control by that growth, on
// the sides its locks tie to the window edges. The expected rectangles are the layout bounds so
// adjusted.
TEST_F(Window1Test, ResizingMovesAndStretchesControlsByTheirLocks) {
  auto w = Open();
  w->resize(w->width() + 100, w->height() + 100);
  QApplication::processEvents();
  ASSERT_EQ(w->ContentArea()->size(), QSize(kDesignWidth + 100, kDesignHeight + 100));
  EXPECT_EQ(Bounds(*w, "TabPanel1"), QRect(20, 43, 1314, 759));
  EXPECT_EQ(Bounds(*w, "ListboxInput"), QRect(546, 81, 668, 505));
  EXPECT_EQ(Bounds(*w, "LabelLoneToSummary"), QRect(40, 774, 456, 20));
  EXPECT_EQ(Bounds(*w, "PopupMenuNetworks"), QRect(1029, 20, 286, 20));
  EXPECT_EQ(Bounds(*w, "LabelStatus"), QRect(30, 20, 975, 20));
  EXPECT_EQ(Bounds(*w, "CheckBoxAddFrequencyNets"), QRect(1030, 0, 204, 20));
  EXPECT_EQ(Bounds(*w, "ListboxNetworks"), QRect(636, 81, 286, 524));
  EXPECT_EQ(Bounds(*w, "Canvas1"), QRect(31, 135, 1286, 652));
  EXPECT_EQ(Bounds(*w, "WaterfallScrollBarVertical"), QRect(1309, 95, 15, 670));
  EXPECT_EQ(Bounds(*w, "ListboxTimeFrequencyStatistics"), QRect(119, 98, 1095, 505));
}

// Stored values outside a control's range are brought into it on opening, e.g. spring constant
// 5000 becomes the slider's 2000 and repulsion -4 becomes 0. The slider widget and the state
// agree.
TEST_F(Window1Test, OpeningTakesTheStoredSettingsIntoRange) {
  app_.prefs.prefsSpringLength = 200;
  app_.prefs.prefsSpringConstant = 5000;  // beyond the slider's 2000
  app_.prefs.prefsRepulsion = -4;
  app_.prefs.prefsWaterfallSecsPerLineIndex = 3;
  app_.prefs.prefsWaterfallkHzPerPixelIndex = 99;  // past the last row
  auto w = Open();
  WindowState& s = w->State();
  EXPECT_EQ(s.SliderL.Value(), 200);
  EXPECT_EQ(s.SliderSpring.Value(), 2000);
  EXPECT_EQ(s.SliderRepulsive.Value(), 0);
  EXPECT_EQ(qobject_cast<QSlider*>(w->Control("SliderL"))->value(), 200);
  EXPECT_EQ(s.PopupMenuWaterfallSecondsPerLine.Text(), "10");
  // An index of 99 still gives a valid selection, shown as "10.0".
  EXPECT_EQ(s.PopupMenuWaterfallkHzPerPixel.Text(), "10.0");
  EXPECT_EQ(qobject_cast<QComboBox*>(w->Control("PopupMenuWaterfallSecondsPerLine"))->currentText(), "10");
  // Clamping changes only the controls, not the stored preferences.
  EXPECT_EQ(app_.prefs.prefsSpringLength, 200);  // the opening stores none of them
  EXPECT_EQ(app_.prefs.prefsSpringConstant, 5000);
}

// Opening builds a new data set that is not dirty and has no network numbered yet, as -1 shows. It
// also fills the window's lookup tables and the 30-row statistics list, in both the state and its
// view.
TEST_F(Window1Test, OpeningMakesAnEmptyProjectAndTheWindowsState) {
  auto w = Open();
  WindowState& s = w->State();
  ASSERT_TRUE(s.theDataSet);
  EXPECT_EQ(s.theDataSet->lastNetworkNumber, -1);
  EXPECT_EQ(s.theDataSet->width, 4096);
  EXPECT_FALSE(s.theDataSet->dirty);
  EXPECT_EQ(s.title, "Tarnwick Skeinmap");
  EXPECT_EQ(w->windowTitle(), "Tarnwick Skeinmap");
  ASSERT_TRUE(s.removeUnusedNodesDict);
  EXPECT_TRUE(s.removeUnusedNodesDict->empty());
  ASSERT_TRUE(s.rand);
  EXPECT_EQ(s.colorTable[1023], (Rgb8{255, 0, 130}));
  EXPECT_EQ(s.waterfallXOffset, 170);
  EXPECT_EQ(s.waterfallYOffset, 30);
  EXPECT_TRUE(s.didSetOurPositionFromSaved);
  EXPECT_EQ(s.ListboxTimeFrequencyStatistics.RowCount(), 30);
  EXPECT_EQ(w->ListView("ListboxTimeFrequencyStatistics")->model()->rowCount(), 30);
}

TEST_F(Window1Test, TheTitleShowsTheProjectsNameAsItIs) {
  auto w = Open();
  // Qt reads "[*]" in a title as the changed-document mark and drops it.
  for (const std::string name : {"net[*]2.prj", "[*][*].prj", "plain.prj"}) {
    RunCommand([&] { w->State().title = "Tarnwick Skeinmap " + name; });
    ASSERT_NE(w->windowHandle(), nullptr);
    EXPECT_EQ(w->windowHandle()->title().toStdString(), "Tarnwick Skeinmap " + name);
  }
}

// With no saved bounds, opening writes the window's own size into the preferences.
TEST_F(Window1Test, NothingSavedStoresTheLayoutBounds) {
  auto w = Open();
  EXPECT_EQ(app_.prefs.savedWidth, w->width());
  EXPECT_EQ(app_.prefs.savedHeight, w->height());
  EXPECT_EQ(w->ContentArea()->size(), QSize(kDesignWidth, kDesignHeight));
}

// Bounds lying on a screen are taken as saved, and later moves and resizes are written back once
// events are processed.
TEST_F(Window1Test, SavedBoundsAreRestoredWithinTheScreens) {
  app_.prefs.savedXPos = 150;
  app_.prefs.savedYPos = 90;
  app_.prefs.savedWidth = 1400;
  app_.prefs.savedHeight = 850;
  auto w = Open({{0, 0, 1920, 1080}});
  EXPECT_EQ(w->pos(), QPoint(150, 90));
  EXPECT_EQ(w->size(), QSize(1400, 850));
  // From now on moves and resizes are kept.
  w->move(300, 200);
  w->resize(1300, 800);
  QApplication::processEvents();
  EXPECT_EQ(app_.prefs.savedXPos, 300);
  EXPECT_EQ(app_.prefs.savedYPos, 200);
  EXPECT_EQ(app_.prefs.savedWidth, 1300);
  EXPECT_EQ(app_.prefs.savedHeight, 800);
}

// With only the main screen, x = -1500 falls outside 0..1920, so the saved bounds are dropped and
// the design size is used.
TEST_F(Window1Test, AWindowSavedOnAScreenThatIsGoneOpensAtItsLayoutBounds) {
  app_.prefs.savedXPos = -1500;
  app_.prefs.savedYPos = 100;
  app_.prefs.savedWidth = 1400;
  app_.prefs.savedHeight = 850;
  auto w = Open({{0, 0, 1920, 1080}});
  EXPECT_EQ(w->ContentArea()->size(), QSize(kDesignWidth, kDesignHeight));
  EXPECT_NE(w->pos().x(), -1500);

  // The same bounds with a screen to the left of the main one.
  AppState second;
  second.prefs.savedXPos = -1500;
  second.prefs.savedYPos = 100;
  second.prefs.savedWidth = 1400;
  second.prefs.savedHeight = 850;
  auto w2 = std::make_unique<Window1>(second);
  // The added screen spans -1920..0 and holds x = -1500, so the same saved position and size are
  // restored.
  w2->SetScreens({{0, 0, 1920, 1080}, {-1920, 0, 1920, 1080}});
  w2->Event_Open();
  EXPECT_EQ(w2->pos(), QPoint(-1500, 100));
  EXPECT_EQ(w2->size(), QSize(1400, 850));
}

// The handler returns true on every page, yet replot is enabled only on kDiagramPage. Page rules
// override handlers for this item, and UpdateEnabling must run after each tab change.
TEST_F(Window1Test, ReplotIsEnabledOnlyOnTheDiagramPage) {
  auto w = Open();
  QAction* replot = w->MenuBar().Action("EditReplotCallsigns");
  w->RegisterHandler("EditReplotCallsigns", [] { return true; });
  for (int page = 0; page < 7; ++page) {
    w->TabPanel1()->setCurrentIndex(page);
    w->MenuBar().UpdateEnabling();
    EXPECT_EQ(replot->isEnabled(), page == kDiagramPage) << page;
  }
  // Other items keep what their handlers give them.
  w->RegisterHandler("EditCopyImage", [] { return true; });
  w->TabPanel1()->setCurrentIndex(0);
  EXPECT_TRUE(w->MenuBar().Action("EditCopyImage")->isEnabled());
  // A null handler leaves its item disabled.
  w->RegisterHandler("FileAddData", nullptr);  // an item whose handler is gone
  EXPECT_FALSE(w->MenuBar().Action("FileAddData")->isEnabled());
}

// Dispatch catches the handler's exception and passes a prefixed message to the failure reporter,
// keeping the state changes made before the throw. The reporter is reset before the checks so it
// never outlives the captured vector.
TEST_F(Window1Test, AFailingCommandLeavesTheWindowWorking) {
  auto w = Open();
  std::vector<std::string> shown;
  SetFailureReporter([&](const std::string& m) { shown.push_back(m); });
  w->RegisterHandler("EditSortNetworks", [&]() -> bool {
    w->State().LabelStatus.SetText("half done");
    throw std::runtime_error("no networks");
  });
  w->MenuBar().Dispatch("EditSortNetworks");
  SetFailureReporter(nullptr);
  EXPECT_EQ(shown, std::vector<std::string>{"The operation could not be completed: no networks"});
  // The views were synced after the failure.
  EXPECT_EQ(qobject_cast<QLabel*>(w->Control("LabelStatus"))->text(), "half done");
}

// Each page is grabbed after its tab change is processed and saved under a name built from its
// index and caption.
TEST_F(Window1Test, ScreenshotsOfEveryPage) {
  auto w = Open();
  for (int page = 0; page < 7; ++page) {
    w->TabPanel1()->setCurrentIndex(page);
    QApplication::processEvents();
    const QString file = QString::fromStdString(
        test::ScreenshotPath("page" + std::to_string(page) + "-" + TabPanelCaptions()[page] + ".png").string());
    EXPECT_TRUE(w->grab().save(file)) << file.toStdString();
    EXPECT_TRUE(std::filesystem::exists(file.toStdString()));
  }
}

// The same enter event is sent twice. Only the first, made before tooltips are turned off in the
// preferences, records the "Minimum" tooltip in the scripted dialogs.
TEST_F(Window1Test, TheMinimumMenuShowsItsTooltipUnlessTooltipsAreOff) {
  auto dialogs = std::make_shared<ScriptedDialogs>();
  app_.dialogs = dialogs;
  auto w = Open();
  auto* minimum = qobject_cast<QWidget*>(w->Control("PopupMenuMinToDisplayCallsign"));
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(minimum, &enter);
  app_.prefs.prefsHideTooltips = true;
  QApplication::sendEvent(minimum, &enter);
  EXPECT_EQ(dialogs->toolTipsShown, std::vector<std::string>{"Minimum"});
}
