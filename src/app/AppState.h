#pragma once
// What the application object holds for the whole run and the analysis reaches:
// the preferences and the pending changes log.

#include "app/ChangesLog.h"
#include "app/Preferences.h"

namespace skein {

struct AppState {
  Preferences prefs;
  ChangesLog changes;
};

}  // namespace skein
