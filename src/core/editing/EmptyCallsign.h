#pragma once
// Every message, sounding, lone TO and pair names its stations: a callsign typed as no
// text at all is refused wherever one is typed, as the rename dialogs refuse it. Blanks
// are a text like any other there, and so they are here.

#include <string_view>

namespace skein {

struct WindowState;

inline constexpr char kEmptyCallsignRefused[] = "A callsign cannot be empty.";

bool IsEmptyCallsign(std::string_view text);

// True when `text` may be stored as a callsign; otherwise tells the user why.
bool AcceptCallsign(WindowState& state, std::string_view text);

}  // namespace skein
