#include "core/import/ImportText.h"

#include "core/platform/Text.h"
#include "core/shell/Timestamp.h"

namespace skein {

namespace {

bool IsTrimSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

bool IsAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }

}  // namespace

std::string_view TrimView(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && IsTrimSpace(text[b])) ++b;
  while (e > b && IsTrimSpace(text[e - 1])) --e;
  return text.substr(b, e - b);
}

void SplitInto(std::string_view text, std::string_view delimiter, std::vector<std::string_view>& out) {
  out.clear();
  if (delimiter.empty()) {
    out.push_back(text);
    return;
  }
  size_t from = 0;
  while (true) {
    const size_t at = text.find(delimiter, from);
    if (at == std::string_view::npos) {
      out.push_back(text.substr(from));
      return;
    }
    out.push_back(text.substr(from, at - from));
    from = at + delimiter.size();
  }
}

void SplitInto(std::string_view text, char delimiter, std::vector<std::string_view>& out) {
  // One pass over the bytes: fields are short, so a search call per field costs more
  // than it saves (and the general search compares at every candidate).
  out.clear();
  size_t from = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != delimiter) continue;
    out.push_back(text.substr(from, i - from));
    from = i + 1;
  }
  out.push_back(text.substr(from));
}

size_t LeadingCharBytes(std::string_view text, size_t count) {
  const size_t n = std::min(count, text.size());
  for (size_t i = 0; i < n; ++i) {
    // Past plain ASCII, let the one character rule of Text.h decide.
    if (!IsAscii(text[i])) return Left(text, static_cast<int64_t>(count)).size();
  }
  return n;
}

size_t LastCharBytes(std::string_view text) {
  if (text.empty()) return 0;
  if (IsAscii(text.back())) return 1;
  return Right(text, 1).size();
}

Timestamp ReadTimeText(std::string_view text) {
  // With the first 19 bytes ASCII, characters are bytes; a field of digits alone then
  // reads as exactly its integer value, as the number reader would give it.
  if (text.size() < 19) return StringToTimestamp(text);
  for (size_t i = 0; i < 19; ++i) {
    if (!IsAscii(text[i])) return StringToTimestamp(text);
  }
  bool digits = true;
  auto digitsAt = [&](size_t from, size_t count) {
    int64_t value = 0;
    for (size_t i = from; i < from + count; ++i) {
      const char c = text[i];
      if (c < '0' || c > '9') digits = false;
      value = value * 10 + (c - '0');
    }
    return value;
  };
  const int64_t year = digitsAt(0, 4), month = digitsAt(5, 2), day = digitsAt(8, 2);
  const int64_t hour = digitsAt(11, 2), minute = digitsAt(14, 2), second = digitsAt(17, 2);
  if (!digits) return StringToTimestamp(text);
  // Lines come in runs of one date: its calendar arithmetic is done once per run. The
  // sum is of whole numbers far below 2^53, so it is exact in either grouping.
  thread_local int64_t lastYear = -1, lastMonth = -1, lastDay = -1;
  thread_local Timestamp lastMidnight = 0;
  if (year != lastYear || month != lastMonth || day != lastDay) {
    lastMidnight = TimestampFromParts(year, month, day, 0, 0, 0);
    lastYear = year;
    lastMonth = month;
    lastDay = day;
  }
  return lastMidnight + static_cast<double>(hour) * 3600.0 + static_cast<double>(minute) * 60.0 +
         static_cast<double>(second);
}

std::string TrimCallsign(std::string_view callsign) {
  std::string storage;
  const std::string_view trimmed = TrimCallsignView(callsign, storage);
  return trimmed.data() == storage.data() ? std::move(storage) : std::string(trimmed);
}

std::string_view TrimCallsignView(std::string_view callsign, std::string& storage) {
  static constexpr std::string_view kBraces[] = {" { ", " } ", "{ ", "} ", " {", " }", "{", "}"};
  static constexpr std::string_view kAmbiguous = "Ambiguous - multiple entries";
  // Most callsigns carry no mark at all; every replacement would then leave them as
  // they are, so only the trim remains.
  // One pass over the bytes: the marks all hold a brace or the letter 'A'.
  bool hasBrace = false, hasA = false;
  for (const char c : callsign) {
    hasBrace |= c == '{' || c == '}';
    hasA |= c == 'A';
  }
  const bool hasAmbiguous = hasA && callsign.find(kAmbiguous) != std::string_view::npos;
  if (!hasBrace && !hasAmbiguous) return TrimView(callsign);
  std::string text(callsign);
  if (hasBrace) {
    for (std::string_view mark : kBraces) text = ReplaceAll(text, mark, " ");
  }
  text = ReplaceAll(text, " Ambiguous - multiple entries ", " ");
  text = ReplaceAll(text, kAmbiguous, " ");
  storage = Trim(text);
  return storage;
}

}  // namespace skein
