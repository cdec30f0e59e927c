/*
 * Carries out the application's services on an AppState and reaches the user only through its
 * Dialogs.
 */
#include "core/shell/AppServices.h"

namespace skein {

void ShowChangesWindow(AppState& app) {
  if (app.changes.Empty()) return;
  // Handed over without a copy; a failure leaves the text, and so the log, as it was.
  TextBlocks text = app.changes.Take();
  try {
    app.dialogs->ShowChanges(std::move(text));
  } catch (...) {
    // The window did not take the blocks, so they go back whole before the exception goes on.
    app.changes.Restore(std::move(text));
    throw;
  }
}

void MyShowToolTip(AppState& app, const std::string& text) {
  if (app.prefs.prefsHideTooltips) return;
  app.dialogs->ShowToolTip(text);
}

bool _EditAboutTarnwickSkeinmap_Action(AppState& app) {
  Prompt about;
  about.message = std::string(kApplicationName) + " " + kShortVersion;
  about.actionCaption = "OK";
  about.alternateCaption = "Visit Website";
  about.icon = Prompt::Icon::Note;
  // With no address, the Visit Website choice does nothing more.
  if (app.dialogs->Ask(about) == PromptButton::Alternate && kInformationPage[0] != '\0') {
    app.dialogs->OpenWebPage(kInformationPage);
  }
  return true;
}

// The reason is ignored; the token only carries the options back.
ProcessActivityToken BeginProcessActivity(uint64_t options, std::string_view) { return ProcessActivityToken{options}; }

}  // namespace skein
