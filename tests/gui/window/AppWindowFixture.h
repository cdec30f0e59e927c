#pragma once
// The real application and its main window, offscreen, for tests that drive the window as a
// user would: each test gets its own data folder under the build folder, dialogs are
// answered by a script, and every scripted answer must have been used when the test ends.

#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "core/shell/ScriptedDialogs.h"
#include "gui/app/App.h"
#include "gui/platform/Command.h"
#include "gui/platform/QtTestApp.h"
#include "gui/shell/MenuBar.h"
#include "gui/window/Screenshots.h"
#include "gui/window/Window1.h"

namespace skein::test {

class AppWindowFixture : public ::testing::Test {
 protected:
  // `folderName` is the folder under the build folder that holds one data folder a test.
  explicit AppWindowFixture(std::string folderName) : folderName_(std::move(folderName)) {}

  void SetUp() override {
    QtTestApp();
    folder_ = std::filesystem::path(SKEINMAP_BUILD_DIR) / folderName_ /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    app_ = std::make_unique<App>(appState_, folder_.string());
    appState_.dialogs = dialogs_;
    app_->Event_Open();
    SetFailureReporter([this](const std::string& message) { appState_.dialogs->ShowMessage(message); });
    QApplication::processEvents();
  }

  void TearDown() override {
    EXPECT_EQ(dialogs_->Verify(), "");
    app_.reset();
  }

  Window1& Window() { return *app_->MainWindow(); }
  WindowState& State() { return Window().State(); }
  DataSetClass& Project() { return *State().theDataSet; }

  void Choose(const std::string& item) {
    Window().MenuBar().Dispatch(item);
    QApplication::processEvents();
  }

  AppState appState_;
  std::shared_ptr<ScriptedDialogs> dialogs_ = std::make_shared<ScriptedDialogs>();
  std::unique_ptr<App> app_;
  std::filesystem::path folder_;

 private:
  std::string folderName_;
};

}  // namespace skein::test
