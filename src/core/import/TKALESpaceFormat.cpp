// Tarnwick ALE space-delimited log: "[freq mode date time ...] TO x | TIS y".
// No first-line test: recognition counts lines that begin with "[".

#include <string>
#include <string_view>
#include <vector>

#include "core/import/ImportText.h"
#include "core/import/LogReaders.h"
#include "core/platform/Text.h"

namespace skein {

namespace {

struct SpaceLineBuffers {
  std::string normal;
  std::string timeText;
  std::string toStorage, fromStorage;  // callsigns that TrimCallsignView had to change
  std::vector<std::string_view> parts;
  std::vector<std::string_view> items;
  std::vector<std::string_view> segments;
};

// Drops the opening bracket and the blanks after it, makes every run of blanks one
// blank, then drops a leading item of exactly two characters.
std::string_view Normalise(std::string_view line, std::string& out) {
  line.remove_prefix(1);
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  out.clear();
  for (char c : line) {
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out.push_back(c);
  }
  std::string_view text = out;
  const size_t twoChars = LeadingCharBytes(text, 2);
  if (twoChars < text.size() && text[twoChars] == ' ') {
    text.remove_prefix(twoChars + 1);
  }
  return text;
}

// A segment's callsign goes to FROM after "TIS " or "TWAS ", to TO after "TO " where allowed.
void TakeSegment(std::string_view segment, bool allowTo, std::string_view& to, std::string_view& from) {
  if (StartsWith(segment, "TIS ")) from = segment.substr(4);
  if (StartsWith(segment, "TWAS ")) from = segment.substr(5);
  if (allowTo && StartsWith(segment, "TO ")) to = segment.substr(3);
}

void AddSpaceLine(std::string_view line, SpaceLineBuffers& b, RecordAdder& adder) {
  if (line.empty() || line.front() != '[') return;
  const std::string_view text = Normalise(line, b.normal);
  SplitInto(text, "] ", b.parts);
  if (b.parts.size() != 2) return;
  SplitInto(b.parts[0], ' ', b.items);
  if (b.items.size() < 5) return;
  const double frequency = ToNumber(b.items[0]);
  const std::string_view mode = b.items[1];
  b.timeText.assign(b.items[2]).append(" ").append(b.items[3]);
  const Timestamp timestamp = ReadTimeText(b.timeText);

  SplitInto(b.parts[1], " | ", b.segments);
  if (b.segments.size() == 3) b.segments.erase(b.segments.begin() + 1);
  std::string_view to, from;
  if (!b.segments.empty()) TakeSegment(b.segments[0], true, to, from);
  if (b.segments.size() >= 2) TakeSegment(b.segments[1], false, to, from);
  const std::string_view toCallsign = TrimCallsignView(to, b.toStorage);
  const std::string_view fromCallsign = TrimCallsignView(from, b.fromStorage);
  adder.Queue(frequency, mode, timestamp, toCallsign, fromCallsign);
}

}  // namespace

void ReadTKALESpace(LineReader& in, RecordAdder& adder) {
  SpaceLineBuffers buffers;
  std::string_view line;
  while (in.NextLine(line)) AddSpaceLine(line, buffers, adder);
}

}  // namespace skein
