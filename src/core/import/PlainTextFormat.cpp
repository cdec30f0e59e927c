// Plain text form: the marker line "PLAIN TEXT FORMAT", then TAB-separated lines of
// FROM, TO, "freq mode" and time. Adds messages and soundings, never a lone TO.

#include <string>
#include <string_view>
#include <vector>

#include "core/import/ImportText.h"
#include "core/import/LogReaders.h"
#include "core/platform/Text.h"

namespace skein {

bool IsPlainTextFirstLine(std::string_view line) { return line == "PLAIN TEXT FORMAT"; }

void ReadPlainText(LineReader& in, RecordAdder& adder) {
  std::string_view line;
  std::vector<std::string_view> fields;
  std::vector<std::string_view> items;
  in.NextLine(line);  // the marker
  while (in.NextLine(line)) {
    SplitInto(line, '\t', fields);
    const std::string_view from = TrimView(fields[0]);
    if (from.empty()) continue;
    const std::string_view to = fields.size() >= 2 ? TrimView(fields[1]) : std::string_view();
    double frequency = 0;
    std::string_view mode;
    if (fields.size() >= 3) {
      SplitInto(TrimView(fields[2]), ' ', items);
      frequency = ToNumber(items[0]);
      if (items.size() >= 2) mode = items[1];
    }
    const Timestamp timestamp = fields.size() >= 4 ? ReadTimeText(TrimView(fields[3])) : 0.0;
    adder.Queue(frequency, mode, timestamp, to, from);
  }
}

}  // namespace skein
