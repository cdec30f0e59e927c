/*
 * Changes the project's messages for one callsign and then rebuilds the networks from them. Both
 * operations bump projectGeneration before calling DoUpdateNetworks, so the recompute runs under
 * the new generation.
 */
#include "core/editing/CallsignEdit.h"

#include <algorithm>

#include "core/editing/EmptyCallsign.h"
#include "core/maintenance/RecomputeChains.h"
#include "core/platform/Text.h"
#include "core/state/WindowState.h"

namespace skein {

bool RenameCallsignInMessages(WindowState& state, const std::string& oldCall, const std::string& newCall) {
  if (IsEmptyCallsign(newCall)) return false;
  auto& messages = state.Project().messages;
  const InternedText newText(newCall);  // interned once, not per message
  for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
    MessageClass& message = **it;
    // SameText decides each match; the two fields are checked separately, so a message both to and
    // from oldCall has both replaced.
    if (SameText(message.toCallsign, oldCall)) message.toCallsign = newText;
    if (SameText(message.fromCallsign, oldCall)) message.fromCallsign = newText;
  }
  ++state.projectGeneration;
  DoUpdateNetworks(state);
  return true;
}

void DeleteCallsignMessages(WindowState& state, const std::string& oldCall) {
  auto& messages = state.Project().messages;
  // One pass keeps the others in order, as removing from the end downwards does.
  std::erase_if(messages, [&](const std::shared_ptr<MessageClass>& message) {
    return SameText(message->toCallsign, oldCall) || SameText(message->fromCallsign, oldCall);
  });
  ++state.projectGeneration;
  DoUpdateNetworks(state);
}

}  // namespace skein
