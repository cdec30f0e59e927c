/*
 * Tests the Qt side of the program. The main menu bar is built from its item descriptions and
 * enables only items that have a handler. It dispatches to the window's handler before the
 * application's and applies the standard editing items to the focused text field. The command gate
 * reports exceptions, runs sync hooks after each command and refuses ticks during one. The changes
 * window is checked, and so is the App's life cycle: reading stored preferences before the window
 * opens, and writing them at every quit request. Some handler registries and the failure reporter
 * are shared across tests, so tests that change them restore them before they finish.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <filesystem>
#include <stdexcept>

#include "core/platform/Files.h"
#include "gui/app/App.h"
#include "gui/platform/Command.h"
#include "gui/platform/QtTestApp.h"
#include "gui/shell/ChangesWindow.h"
#include "gui/shell/MenuBar.h"
#include "gui/shell/QtDialogs.h"
#include "gui/window/Window1.h"

using namespace skein;

namespace {

// qt_ is declared before window_, so the QApplication exists before the QMainWindow is built.
class MenuBarTest : public ::testing::Test {
 protected:
  void SetUp() override { bar_ = BuildMainMenuBar(window_); }
  MenuHandlers& Handlers() { return bar_->Handlers(); }
  QApplication& qt_ = QtTestApp();
  QMainWindow window_;
  MainMenuBar* bar_ = nullptr;
};

}  // namespace

TEST_F(MenuBarTest, ItemsCarryTheirCaptionsAndShortcuts) {
  // Exactly two top-level menus, File and Edit, in that order.
  ASSERT_EQ(bar_->actions().size(), 2);
  EXPECT_EQ(bar_->actions()[0]->text(), "&File");
  EXPECT_EQ(bar_->actions()[1]->text(), "&Edit");
  // Each QAction must match its description in position and object name. Separators are checked
  // only for being separators; other items are checked for caption and shortcut, the latter
  // converted through ToolkitShortcut.
  for (const MenuDescription& menu : MainMenuBarItems()) {
    const QList<QAction*> items = bar_->Menu(menu.name)->actions();
    ASSERT_EQ(items.size(), static_cast<qsizetype>(menu.items.size())) << menu.name;
    for (size_t i = 0; i < menu.items.size(); ++i) {
      const MenuItemDescription& desc = menu.items[i];
      QAction* action = items[static_cast<qsizetype>(i)];
      EXPECT_EQ(action->objectName().toStdString(), desc.name);
      if (desc.kind == MenuItemKind::Separator) {
        EXPECT_TRUE(action->isSeparator()) << desc.name;
        continue;
      }
      EXPECT_EQ(action->text().toStdString(), desc.caption);
      EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromStdString(ToolkitShortcut(desc.shortcut)))) << desc.name;
    }
  }
  // Spot checks of shortcuts as Qt key sequences, including an item that has none.
  EXPECT_EQ(bar_->Action("FileAddData")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));
  EXPECT_TRUE(bar_->Action("EditSelectAll")->shortcut().isEmpty());
  EXPECT_EQ(bar_->Action("EditAutoCenterAllNetworks")->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Y));
  EXPECT_EQ(bar_->Action("EditNextNetwork")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_1));
}

TEST_F(MenuBarTest, ItemsWithoutAHandlerStayDisabledUntilOneIsRegistered) {
  // With no handlers registered, File items such as Add Data and Close are disabled, while Quit
  // stays enabled.
  bar_->UpdateEnabling();
  EXPECT_FALSE(bar_->Action("FileAddData")->isEnabled());
  EXPECT_FALSE(bar_->Action("FileClose")->isEnabled());
  EXPECT_TRUE(bar_->Action("FileQuit")->isEnabled());
  int runs = 0;
  // Enabling is refreshed only by UpdateEnabling, and triggering the action runs the registered
  // handler exactly once.
  Handlers().Register("FileAddData", [&] { return ++runs > 0; });
  bar_->UpdateEnabling();
  EXPECT_TRUE(bar_->Action("FileAddData")->isEnabled());
  bar_->Action("FileAddData")->trigger();
  EXPECT_EQ(runs, 1);
}

TEST_F(MenuBarTest, TheWindowsHandlerGoesBeforeTheApplications) {
  std::vector<std::string> calls;
  // The application registry is shared by all bars, so this test clears its entry again at the
  // end.
  ApplicationMenuHandlers().Register("EditSortNetworks", [&] {
    calls.push_back("app");
    return true;
  });
  Handlers().Register("EditSortNetworks", [&] {
    calls.push_back("window");
    return true;
  });
  bar_->Dispatch("EditSortNetworks");
  // A window handler that declines leaves the command to the application's.
  Handlers().Register("EditSortNetworks", [&] {
    calls.push_back("window declined");
    return false;
  });
  bar_->Dispatch("EditSortNetworks");
  ApplicationMenuHandlers().Register("EditSortNetworks", nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"window", "window declined", "app"}));
}

TEST_F(MenuBarTest, StandardEditingItemsActOnTheFocusedTextField) {
  // The window is shown and the event loop run, so the line edit really holds focus before
  // enabling is computed.
  window_.show();
  QLineEdit field(&window_);
  field.setText("K1ABC");
  field.show();
  field.setFocus();
  QApplication::processEvents();
  bar_->UpdateEnabling();
  // Copy needs selected text, while Select All only needs a focused field.
  EXPECT_FALSE(bar_->Action("EditCopy")->isEnabled());  // nothing selected
  EXPECT_TRUE(bar_->Action("EditSelectAll")->isEnabled());
  bar_->Dispatch("EditSelectAll");
  EXPECT_EQ(field.selectedText(), "K1ABC");
  bar_->UpdateEnabling();
  EXPECT_TRUE(bar_->Action("EditCut")->isEnabled());
  // Clear removes the selection, which after Select All is the whole text.
  bar_->Dispatch("EditClear");
  EXPECT_EQ(field.text(), "");
}

TEST(CommandGate, AFailureIsReportedAndTheProgramGoesOn) {
  std::vector<std::string> shown;
  // Captures failure messages in place of the real reporter; the reporter is reset to null before
  // the test ends.
  SetFailureReporter([&](const std::string& m) { shown.push_back(m); });
  int synced = 0;
  const int hook = AddSyncHook([&] { ++synced; });
  // A thrown std::exception is reported with its message behind a fixed lead-in. A thrown
  // non-exception value, here an int, gets a report that begins with kCommandFailedPrefix. Both
  // make RunCommand return false.
  EXPECT_FALSE(RunCommand([] { throw std::runtime_error("The file \"a.prj\" could not be read."); }));
  EXPECT_TRUE(RunCommand([] {}));
  EXPECT_FALSE(RunCommand([] { throw 42; }));
  RemoveSyncHook(hook);
  SetFailureReporter(nullptr);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], "The operation could not be completed: The file \"a.prj\" could not be read.");
  EXPECT_EQ(shown[1].rfind(kCommandFailedPrefix, 0), 0u);
  EXPECT_EQ(synced, 3);  // after every command, failed or not
}

TEST(CommandGate, TicksDoNotRunInsideACommand) {
  int ticks = 0;
  // A tick requested while a command is running is refused and not run. Outside a command it runs
  // and returns true.
  RunCommand([&] { EXPECT_FALSE(RunTick([&] { ++ticks; })); });
  EXPECT_TRUE(RunTick([&] { ++ticks; }));
  EXPECT_EQ(ticks, 1);
  EXPECT_FALSE(CommandRunning());
}

TEST(ChangesWindowTest, ShowsTheLogAsPlainTextAndClosesAlone) {
  QtTestApp();
  QtDialogs dialogs;
  // The markup must come back as literal text, not be rendered as rich text.
  dialogs.ShowChanges(TextBlocks("The following networks were merged: <b>Network 3</b>\n"));
  dialogs.ShowChanges(TextBlocks("second\n"));
  auto open = dialogs.OpenChangesWindows();
  ASSERT_EQ(open.size(), 2u);
  ChangesWindow& first = *open[0];
  EXPECT_EQ(first.windowTitle(), "The following changes were made");
  EXPECT_EQ(first.Text(), "The following networks were merged: <b>Network 3</b>\n");
  // The text area starts at 600 by 400.
  EXPECT_EQ(first.centralWidget()->size(), QSize(600, 400));
  EXPECT_TRUE(first.isVisible());
  first.MenuBar().UpdateEnabling();
  // Only Close is served in a changes window; Save Project stays disabled there.
  EXPECT_TRUE(first.MenuBar().Action("FileClose")->isEnabled());
  EXPECT_FALSE(first.MenuBar().Action("FileSaveProject")->isEnabled());
  // Closing happens through the event loop, so events are processed before the open windows are
  // listed again.
  first.MenuBar().Dispatch("FileClose");
  QApplication::processEvents();
  open = dialogs.OpenChangesWindows();
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0]->Text(), "second\n");
}

namespace {

class AppTest : public ::testing::Test {
 protected:
  // Only the folder is removed here. Tests that need its subfolders create them, so no stored
  // preferences from an earlier run are read.
  void SetUp() override {
    QtTestApp();
    folder_ = std::filesystem::path(SKEINMAP_BUILD_DIR) / "app-test" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(folder_);
  }
  std::filesystem::path folder_;
};

}  // namespace

TEST_F(AppTest, StartsWithDefaultsAndWritesThePreferencesOnQuit) {
  AppState state;
  App app(state, folder_.string());
  auto dialogs = std::make_shared<ScriptedDialogs>();
  // The dialogs are set after construction but before Event_Open, the first point where a dialog
  // can be asked.
  state.dialogs = dialogs;
  app.Event_Open();
  ASSERT_NE(app.MainWindow(), nullptr);
  EXPECT_EQ(Window1::Instance(), app.MainWindow());
  EXPECT_TRUE(app.MainWindow()->isVisible());
  EXPECT_EQ(app.MainWindow()->windowTitle(), "Tarnwick Skeinmap");
  EXPECT_EQ(state.textType.extension, "txt");
  EXPECT_EQ(state.projectType.name, "Project File (*.prj)");
  EXPECT_EQ(state.csvType.macType, "TEXT");
  EXPECT_EQ(state.prefs.prefsSpringLength, 50);
  // False lets the quit go ahead, and the preferences are written as part of it.
  EXPECT_EQ(app.Event_CancelClose(), false);
  const std::string written = ReadWholeFile(PreferencesFilePath(folder_.string()));
  EXPECT_EQ(DecodePreferences(written).savedWidth, state.prefs.savedWidth);
  // A non-zero width makes the written-equals-state check meaningful.
  EXPECT_NE(state.prefs.savedWidth, 0);
  EXPECT_EQ(dialogs->Verify(), "");
}

TEST_F(AppTest, ReadsTheStoredPreferencesBeforeTheWindowOpens) {
  Preferences stored;
  stored.prefsSpringLength = 200;
  stored.prefsSpringConstant = 500;
  stored.prefsRepulsion = 20;
  // Stored menu indexes: index 3 must show "10" and index 4 must show "2.0" in the window.
  stored.prefsWaterfallSecsPerLineIndex = 3;
  stored.prefsWaterfallkHzPerPixelIndex = 4;
  WritePreferencesFile(folder_.string(), stored);
  AppState state;
  App app(state, folder_.string());
  state.dialogs = std::make_shared<ScriptedDialogs>();
  app.Event_Open();
  WindowState& w = app.MainWindow()->State();
  EXPECT_EQ(w.SliderL.Value(), 200);
  EXPECT_EQ(w.SliderSpring.Value(), 500);
  EXPECT_EQ(w.SliderRepulsive.Value(), 20);
  EXPECT_EQ(w.PopupMenuWaterfallSecondsPerLine.Text(), "10");
  EXPECT_EQ(w.PopupMenuWaterfallkHzPerPixel.Text(), "2.0");
  EXPECT_EQ(state.prefs.prefsSpringConstant, 500);
  EXPECT_EQ(state.prefs.prefsWaterfallkHzPerPixelIndex, 4);
}

// The stored minimum, 29, sits in the menu at index 18, between "18" and "20". The menu keeps 20
// entries, and the stored value is selected and written back unchanged at quit.
TEST_F(AppTest, AStoredMinimumOf29IsShownByTheMinimumMenuAndKeptOnQuit) {
  Preferences stored;
  stored.prefsWaterFallMinDecodesToDisplayCallsign = 29;
  WritePreferencesFile(folder_.string(), stored);
  AppState state;
  App app(state, folder_.string());
  state.dialogs = std::make_shared<ScriptedDialogs>();
  app.Event_Open();
  // Pending events are run before the combo box is read.
  QApplication::processEvents();
  auto* menu = qobject_cast<QComboBox*>(app.MainWindow()->Control("PopupMenuMinToDisplayCallsign"));
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->count(), 20);
  EXPECT_EQ(menu->itemText(17), "18");
  EXPECT_EQ(menu->itemText(18), "29");
  EXPECT_EQ(menu->itemText(19), "20");
  EXPECT_EQ(menu->currentText(), "29");
  EXPECT_EQ(state.prefs.prefsWaterFallMinDecodesToDisplayCallsign, 29);
  EXPECT_FALSE(app.Event_CancelClose());
  const std::string written = ReadWholeFile(PreferencesFilePath(folder_.string()));
  EXPECT_EQ(DecodePreferences(written).prefsWaterFallMinDecodesToDisplayCallsign, 29);
}

TEST_F(AppTest, AnUnreadableFileSaysSoAndGivesTheDefaults) {
  // A folder stands where the preferences file would be, so reading fails and the defaults apply;
  // the default repulsion is 150.
  std::filesystem::create_directories(folder_ / "TWK Skeinmap" / "TWK Skeinmap Prefs");
  AppState state;
  App app(state, folder_.string());
  auto dialogs = std::make_shared<ScriptedDialogs>();
  state.dialogs = dialogs;
  dialogs->ExpectMessage("Could not open settings");
  app.ReadPrefs();
  EXPECT_EQ(state.prefs.prefsRepulsion, 150);
  EXPECT_EQ(dialogs->Verify(), "");
}

// Settings sent to a device by a link: quitting writes into the device and leaves it one,
// with the link in place. The device is a copy of /dev/null made here, never the real one.
TEST_F(AppTest, SettingsLinkedToADeviceAreWrittenIntoItAtQuit) {
  // Making a device node needs superuser rights, so the test is skipped otherwise.
  if (::geteuid() != 0) GTEST_SKIP() << "only the superuser makes device nodes";
  std::filesystem::create_directories(folder_ / "TWK Skeinmap");
  const std::string device = (folder_ / "null").string();
  ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  const std::string prefs = PreferencesFilePath(folder_.string());
  std::filesystem::create_symlink(device, prefs);
  AppState state;
  App app(state, folder_.string());
  auto dialogs = std::make_shared<ScriptedDialogs>();
  state.dialogs = dialogs;
  dialogs->ExpectMessage("Could not open settings");  // read as before: not a file
  app.Event_Open();
  // After the quit, the device must still be the same character device and the link must still
  // point at it. The folder must hold only the link, with no temporary file left behind.
  app.RequestQuit();
  struct stat node {};
  ASSERT_EQ(::stat(device.c_str(), &node), 0);
  EXPECT_TRUE(S_ISCHR(node.st_mode) && node.st_rdev == makedev(1, 3));
  EXPECT_TRUE(std::filesystem::is_symlink(prefs));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_ / "TWK Skeinmap"), {}), 1);  // nothing left
  EXPECT_EQ(dialogs->Verify(), "");
}

TEST_F(AppTest, AboutIsServedWhicheverWindowIsInFront) {
  AppState state;
  App app(state, folder_.string());
  auto dialogs = std::make_shared<ScriptedDialogs>();
  state.dialogs = dialogs;
  // About answers through a prompt, which the script accepts with its Action button.
  dialogs->ExpectPrompt("Tarnwick Skeinmap 0.1.8b3", PromptButton::Action);
  // A bar built on an unrelated window, never opened by the App, still serves About through the
  // application's handlers.
  QMainWindow other;
  MainMenuBar* bar = BuildMainMenuBar(other);
  bar->UpdateEnabling();
  EXPECT_TRUE(bar->Action("EditAboutTarnwickSkeinmap")->isEnabled());
  bar->Dispatch("EditAboutTarnwickSkeinmap");
  EXPECT_EQ(dialogs->Verify(), "");
}

TEST_F(AppTest, EveryQuitRequestWritesThePreferencesAndTheProjectMayCancelIt) {
  AppState state;
  App app(state, folder_.string());
  state.dialogs = std::make_shared<ScriptedDialogs>();
  app.Event_Open();
  Window1& window = *app.MainWindow();
  int asked = 0;
  // A cancelClose hook that returns true keeps the project open, yet the preferences must be
  // written anyway.
  window.cancelClose = [&] { return ++asked > 0; };  // the user keeps the project open
  state.prefs.prefsSpringLength = 77;
  app.RequestQuit();
  EXPECT_EQ(DecodePreferences(ReadWholeFile(PreferencesFilePath(folder_.string()))).prefsSpringLength, 77);
  EXPECT_EQ(asked, 1);
  // Closing the main window is the same request, and is cancelled the same way.
  state.prefs.prefsSpringLength = 78;
  // Closing the window returns false while the project refuses it.
  EXPECT_FALSE(window.close());
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(DecodePreferences(ReadWholeFile(PreferencesFilePath(folder_.string()))).prefsSpringLength, 78);
  window.cancelClose = nullptr;
  app.RequestQuit();
  EXPECT_TRUE(window.close());  // the approved quit closes it without asking again
}
