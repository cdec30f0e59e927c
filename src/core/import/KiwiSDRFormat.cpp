// KiwiSDR ALE log: "[date time freq] [From: x] [To: y]", groups in any order.

#include <string>
#include <string_view>
#include <vector>

#include "core/import/ImportText.h"
#include "core/import/LogReaders.h"
#include "core/platform/Text.h"

namespace skein {

namespace {

// Character `position` (from 1) is `expected`; a position past the end fails.
bool CharIs(std::string_view line, int64_t position, std::string_view expected) {
  return Mid(line, position, 1) == expected;
}

std::string_view WithoutTrailingBlanks(std::string_view line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  return line;
}

struct KiwiLineBuffers {
  std::string timeText;
  std::vector<std::string_view> parts;
  std::vector<std::string_view> items;
};

void AddKiwiLine(std::string_view line, KiwiLineBuffers& b, RecordAdder& adder) {
  // Blanks after the closing bracket would otherwise leave the bracket on the last group.
  line = WithoutTrailingBlanks(line);
  line.remove_prefix(LeadingCharBytes(line, 1));
  line.remove_suffix(LastCharBytes(line));
  SplitInto(line, "] [", b.parts);
  if (b.parts.size() < 2) return;
  SplitInto(b.parts[0], ' ', b.items);
  if (b.items.size() != 3) return;
  std::string_view to, from;
  for (std::string_view part : b.parts) {
    if (StartsWith(part, "From: ")) from = part.substr(6);
    if (StartsWith(part, "To: ")) to = part.substr(4);
  }
  b.timeText.assign(b.items[0]).append(" ").append(b.items[1]);
  adder.Queue(ToNumber(b.items[2]), "", ReadTimeText(b.timeText), to, from);
}

}  // namespace

bool IsKiwiSDRFirstLine(std::string_view line) {
  line = WithoutTrailingBlanks(line);
  return StartsWith(line, "[20") && !line.empty() && line.back() == ']' && CharIs(line, 6, "-") &&
         CharIs(line, 9, "-") && CharIs(line, 12, " ") && CharIs(line, 15, ":") && CharIs(line, 18, ":") &&
         CharIs(line, 21, " ");
}

void ReadKiwiSDR(LineReader& in, RecordAdder& adder) {
  KiwiLineBuffers buffers;
  std::string_view line;
  while (in.NextLine(line)) AddKiwiLine(line, buffers, adder);
}

}  // namespace skein
