#pragma once
// "Change All Messages With Callsign": replaces one callsign by another in the TO and
// FROM fields of every message and reports how many fields it changed. Soundings, lone
// TOs and callsign pairs keep theirs; the tables show the change after the next
// analysis run.

#include <cstdint>
#include <string>

namespace skein {

struct DataSetClass;
struct WindowState;

// Both texts exactly as typed. The number of fields that held the old callsign.
int64_t ReplaceCallsignInMessages(DataSetClass& project, const std::string& oldCallsign,
                                  const std::string& newCallsign);

// "Changed 4 instance(s) of ABC to QRS", or "No instances of ABC found " (with the blank).
std::string ChangeAllMessagesReport(int64_t changed, const std::string& oldCallsign, const std::string& newCallsign);

// The "Change" button: replaces, shows the report and marks the project changed when a
// field now holds another text (without that, the edit would be lost unasked). An empty
// new callsign is refused with a message and changes nothing.
void ChangeAllMessagesOfCallsign(WindowState& state, const std::string& oldCallsign, const std::string& newCallsign);

}  // namespace skein
