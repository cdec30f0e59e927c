/*
 * Replaces a callsign in every message's TO and FROM fields, counts the fields touched and reports
 * that count in a dialog. Messages are changed in place; no table row is updated here.
 */
#include "core/editing/ChangeAllMessages.h"

#include "core/editing/EmptyCallsign.h"
#include "core/model/Records.h"
#include "core/platform/Text.h"
#include "core/shell/Dialogs.h"
#include "core/state/WindowState.h"

namespace skein {

int64_t ReplaceCallsignInMessages(DataSetClass& project, const std::string& oldCallsign,
                                  const std::string& newCallsign) {
  int64_t changed = 0;
  const InternedText newText(newCallsign);  // interned once, not per message
  for (const auto& message : project.messages) {
    if (SameText(message->toCallsign, oldCallsign)) {
      message->toCallsign = newText;
      // Counts fields, not messages: a message with ABC in both TO and FROM adds 2.
      ++changed;
    }
    if (SameText(message->fromCallsign, oldCallsign)) {
      message->fromCallsign = newText;
      ++changed;
    }
  }
  return changed;
}

std::string ChangeAllMessagesReport(int64_t changed, const std::string& oldCallsign, const std::string& newCallsign) {
  if (changed > 0) return "Changed " + IntText(changed) + " instance(s) of " + oldCallsign + " to " + newCallsign;
  return "No instances of " + oldCallsign + " found ";
}

void ChangeAllMessagesOfCallsign(WindowState& state, const std::string& oldCallsign, const std::string& newCallsign) {
  if (!state.theDataSet || !AcceptCallsign(state, newCallsign)) return;
  const int64_t changed = ReplaceCallsignInMessages(*state.theDataSet, oldCallsign, newCallsign);
  // A replacement that SameText treats as the same callsign is still counted and reported, but it
  // neither marks the project changed nor bumps projectGeneration.
  if (changed > 0 && !SameText(oldCallsign, newCallsign)) {
    state.theDataSet->dirty = true;
    ++state.projectGeneration;
  }
  state.app.dialogs->ShowMessage(ChangeAllMessagesReport(changed, oldCallsign, newCallsign));
}

}  // namespace skein
