#pragma once
// Small text helpers for the log readers. They work on views into the line being
// read, so a reader touches the heap only when a value leaves the line (a callsign
// or a mode kept in a record). Positions follow the rules of platform/Text.h.

#include <string>
#include <string_view>
#include <vector>

#include "core/model/Records.h"

namespace skein {

inline bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// Trim() of platform/Text.h as a view: the same white space at both ends.
std::string_view TrimView(std::string_view text);

// Split() of platform/Text.h into views; `out` is reused between lines.
void SplitInto(std::string_view text, std::string_view delimiter, std::vector<std::string_view>& out);
void SplitInto(std::string_view text, char delimiter, std::vector<std::string_view>& out);

// Bytes taken by the first `count` characters (fewer when the text is shorter).
size_t LeadingCharBytes(std::string_view text, size_t count);
// Bytes taken by the last character; 0 for the empty text.
size_t LastCharBytes(std::string_view text);

// StringToTimestamp() of app/Timestamp.h, with a shortcut for the well-formed ASCII
// text "YYYY-MM-DD hh:mm:ss" that almost every log line has; the result is the same.
Timestamp ReadTimeText(std::string_view text);

// Window1.TrimCallsign: the decoder's brace and ambiguity marks become blanks, then
// both ends are trimmed.
std::string TrimCallsign(std::string_view callsign);
// The same as a view: into `callsign` when it holds no mark (most do), else into `storage`.
std::string_view TrimCallsignView(std::string_view callsign, std::string& storage);

}  // namespace skein
