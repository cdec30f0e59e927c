#pragma once
// What the application object holds for the whole run and the analysis reaches:
// the preferences and the pending changes log.

#include <memory>

#include "core/shell/ChangesLog.h"
#include "core/shell/Dialogs.h"
#include "core/shell/Preferences.h"
#include "core/shell/ScriptedDialogs.h"

namespace skein {

struct AppState {
  Preferences prefs;
  ChangesLog changes;
  // The door to the user: Qt dialogs in the program; in tests a scripted one, which
  // records any dialog that nothing expected.
  std::shared_ptr<Dialogs> dialogs = std::make_shared<ScriptedDialogs>();
  // The filters of the file dialogs.
  FileType textType{"Text File (*.txt)", "TEXT", "txt"};
  FileType projectType{"Project File (*.prj)", "DATA", "prj"};
  FileType csvType{"CSV File (*.csv)", "TEXT", "csv"};
};

}  // namespace skein
