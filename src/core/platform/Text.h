#pragma once
// Text rules used everywhere: one equality, one order, one number reader,
// positions counted in characters (UTF-8 code points; a stray byte counts as one).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace skein {

// Callsigns, modes, keywords and keys compare by their bytes, case-sensitively.
inline bool SameText(std::string_view a, std::string_view b) { return a == b; }

// Ordinal byte order; negative, zero or positive.
int CompareText(std::string_view a, std::string_view b);

// The decimal number at the start of the text (after blanks and tabs); 0 when none.
// Locale-independent; no hexadecimal, inf or nan; an overflowing result gives 0.
double ToNumber(std::string_view text);

// Removes white space (blank, tab, CR, LF, VT, FF) from both ends.
std::string Trim(std::string_view text);

// Number of characters.
int64_t CharLength(std::string_view text);

// Characters from 1-based position `start`, at most `count` of them (count < 0: to the end).
// Never fails past the end: gives a shorter or empty text.
std::string Mid(std::string_view text, int64_t start, int64_t count = -1);
std::string Left(std::string_view text, int64_t count);
std::string Right(std::string_view text, int64_t count);

// Fields between delimiters; an empty field wherever two delimiters meet.
// An empty delimiter gives the whole text as one field.
std::vector<std::string> Split(std::string_view text, std::string_view delimiter);

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// Saturating double-to-integer conversion: NaN gives 0, values beyond the range its end.
// The fraction is cut toward zero.
int64_t SaturatingToInt64(double value);
int32_t SaturatingToInt32(double value);

// Saturating sum of counts: past the range it stays at the end it ran into.
inline int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t sum;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? INT64_MAX : INT64_MIN;
}

// Cuts a text to at most maxBytes, at the last whole UTF-8 character that fits.
std::string_view CutAtCharBoundary(std::string_view text, size_t maxBytes);

// Bytes of a line shown before the cut: far wider than any window, cheap to lay out.
// A text of any length from a log or the user is shown cut, never laid out whole.
inline constexpr size_t kDisplayLineBytes = 1000;

// The line as shown: cut at the last whole character within kDisplayLineBytes and ended
// with an ellipsis (U+2026) when it was longer, its controls marked as AppendNeutral does;
// the line itself when it fits and has nothing to mark.
std::string ShownLine(std::string_view line);
void AppendShownLine(std::string& out, std::string_view line);

// Where a text from a log, a file or the user is shown inside other text, its line breaks,
// other control characters and the characters that set the direction of the text around
// them each become one visible mark: such a text can then neither start a line of its own
// nor turn the words beside it around. C0 controls show as their control pictures
// (LF as U+240A), the others as U+FFFD; tabs and every other byte stay as they are.
void AppendNeutral(std::string& out, std::string_view text);
std::string NeutralText(std::string_view text);
// Where the first byte that AppendNeutral would change is; npos when there is none.
size_t FindUnsafeChar(std::string_view text);

// Decimal text of an integer.
std::string IntText(int64_t value);

// The letters a to z as A to Z; every other byte as it is, so UTF-8 stays valid.
std::string UpperCase(std::string_view text);

}  // namespace skein
