#include "gui/app/App.h"

#include <QApplication>
#include <QStandardPaths>

#include "core/platform/LineReader.h"
#include "core/shell/UpdateCheck.h"
#include "gui/platform/Command.h"
#include "gui/shell/MenuBar.h"
#include "gui/shell/QtDialogs.h"
#include "gui/shell/VersionCheck.h"
#include "gui/window/Window1.h"

namespace skein {

namespace {
App* theApp = nullptr;

std::string DefaultDataFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString();
}
}  // namespace

App::App(AppState& state, std::string dataFolder)
    : state_(state), dataFolder_(dataFolder.empty() ? DefaultDataFolder() : std::move(dataFolder)) {
  theApp = this;
  QCoreApplication::setApplicationName(kApplicationName);
  QCoreApplication::setApplicationVersion(kShortVersion);
  state_.dialogs = std::make_shared<QtDialogs>();
  SetFailureReporter([this](const std::string& message) { state_.dialogs->ShowMessage(message); });
  ApplicationMenuHandlers().Register("EditAboutTarnwickSkeinmap",
                                     [this] { return _EditAboutTarnwickSkeinmap_Action(state_); });
  SetQuitRequest([this] { RequestQuit(); });
  // A quit that does not come through RequestQuit (the session ending) still keeps the settings.
  aboutToQuit_ = QObject::connect(qApp, &QCoreApplication::aboutToQuit, [this] {
    if (!quitApproved_) WritePrefs();
  });
}

App::~App() {
  QObject::disconnect(aboutToQuit_);
  ApplicationMenuHandlers().Register("EditAboutTarnwickSkeinmap", nullptr);
  SetQuitRequest(nullptr);
  SetFailureReporter(nullptr);
  window_.reset();
  if (theApp == this) theApp = nullptr;
}

App* App::Instance() { return theApp; }

void App::Event_Open() {
  state_.textType = {"Text File (*.txt)", "TEXT", "txt"};
  state_.projectType = {"Project File (*.prj)", "DATA", "prj"};
  state_.csvType = {"CSV File (*.csv)", "TEXT", "csv"};
  ReadPrefs();
  if (!state_.prefs.noUpdateCheck) CheckForTheLatestVersion();
  window_ = std::make_unique<Window1>(state_);
  window_->onCloseRequest = [this] { RequestQuit(); };
  // A failure in the opening is reported and leaves the window as far as it got.
  RunCommand([this] { window_->Event_Open(); });
  window_->show();
  SleepDisableHandle = BeginProcessActivity(0xFFFFFF, "Sync running");
}

bool App::Event_CancelClose() {
  WritePrefs();
  return false;
}

void App::RequestQuit() {
  // The project's save prompt goes first, so that a file saved there is the last-used
  // path that the preferences keep; they are written whatever the prompt decided.
  const bool keepOpen = window_ && window_->Event_CancelClose();
  if (Event_CancelClose() || keepOpen) return;
  quitApproved_ = true;
  // Quitting closes the windows; the main window must not turn it into another request.
  if (window_) window_->AllowClose();
  QCoreApplication::quit();
}

void App::ReadPrefs() {
  if (ReadPreferencesFile(dataFolder_, state_.prefs) == PrefsReadStatus::CouldNotOpen) {
    state_.dialogs->ShowMessage("Could not open settings");
  }
}

void App::WritePrefs() {
  try {
    WritePreferencesFile(dataFolder_, state_.prefs);
  } catch (const FileError& e) {
    state_.dialogs->ShowMessage(std::string("Could not save settings: ") + e.what());
  }
}

void App::CheckForTheLatestVersion() { CheckForTheLatestVersion(SKEINMAP_UPDATE_SERVER); }

void App::CheckForTheLatestVersion(const std::string& server) {
  if (server.empty()) return;
  versionCheck_ = std::make_unique<VersionCheck>(state_);
  versionCheck_->CheckForLatestVersion(server, kProductNumber);
}

}  // namespace skein
