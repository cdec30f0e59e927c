/*
 * Refuses a callsign only when it has no characters at all: the refusal message is shown and false
 * is returned.
 */
#include "core/editing/EmptyCallsign.h"

#include "core/state/WindowState.h"

namespace skein {

bool IsEmptyCallsign(std::string_view text) { return text.empty(); }

bool AcceptCallsign(WindowState& state, std::string_view text) {
  if (!IsEmptyCallsign(text)) return true;
  state.app.dialogs->ShowMessage(kEmptyCallsignRefused);
  return false;
}

}  // namespace skein
