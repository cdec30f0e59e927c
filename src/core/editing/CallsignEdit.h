#pragma once
// What the callsign edit dialog does to the open project: renames one callsign in every
// message, or removes every message of it, and then recomputes the networks. Soundings,
// lone TOs and callsign pairs are left as they are.

#include <string>

namespace skein {

struct WindowState;

// Gives every TO and FROM equal to oldCall the new text as typed, then runs
// DoUpdateNetworks. An empty new text changes nothing and returns false (the dialog
// stays open).
bool RenameCallsignInMessages(WindowState& state, const std::string& oldCall, const std::string& newCall);

// Removes every message whose TO or FROM is oldCall (the others keep their order), then
// runs DoUpdateNetworks.
void DeleteCallsignMessages(WindowState& state, const std::string& oldCall);

}  // namespace skein
