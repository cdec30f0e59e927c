#pragma once
// The application object: start-up and quit, the preferences file between them, the
// About box, and the one main window.

#include <QMetaObject>
#include <functional>
#include <memory>
#include <string>

#include "core/shell/AppServices.h"
#include "core/shell/AppState.h"
#include "core/shell/PreferencesFile.h"

namespace skein {

class VersionCheck;
class Window1;

class App {
 public:
  // `dataFolder`: where the folder "TWK Skeinmap" with the preferences file lives; empty
  // for the user's application-data folder (tests point it elsewhere).
  explicit App(AppState& state, std::string dataFolder = {});
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // The one application object while it exists; null otherwise.
  static App* Instance();

  // Start-up: the file types, the preferences, the update check, the main window, and
  // the process activity held for the whole run.
  void Event_Open();
  // The quit request: writes the preferences file; never cancels (false).
  bool Event_CancelClose();
  // File > Quit and closing the main window: writes the preferences, lets the main window
  // cancel (a project not saved), then ends the event loop.
  void RequestQuit();

  void ReadPrefs();
  void WritePrefs();
  // Asks the update server built into the program (SKEINMAP_UPDATE_SERVER) whether a
  // newer version exists; without one nothing is sent. The reply comes as an event.
  void CheckForTheLatestVersion();
  // The same against this server address (tests use one on 127.0.0.1).
  void CheckForTheLatestVersion(const std::string& server);
  VersionCheck* PendingVersionCheck() { return versionCheck_.get(); }

  AppState& State() { return state_; }
  const std::string& DataFolder() const { return dataFolder_; }
  Window1* MainWindow() { return window_.get(); }

 private:
  AppState& state_;
  std::string dataFolder_;
  std::unique_ptr<Window1> window_;
  // Owned here so that a late reply never finds the application gone.
  std::unique_ptr<VersionCheck> versionCheck_;
  ProcessActivityToken SleepDisableHandle;
  bool quitApproved_ = false;
  QMetaObject::Connection aboutToQuit_;
};

}  // namespace skein
