// Tarnwick GMDSS CSV log: a header line of column titles, then rows of quoted fields
// separated by commas. Stations are MMSI numbers standing in for callsigns.

#include <string>
#include <string_view>
#include <vector>

#include "core/import/ImportText.h"
#include "core/import/LogReaders.h"
#include "core/platform/Text.h"

namespace skein {

bool IsTKGMDSSFirstLine(std::string_view line) {
  for (std::string_view title : {"MMSI Country", "Address Country", "FirstTelecom", "SecondTelecom"}) {
    if (line.find(title) == std::string_view::npos) return false;
  }
  return true;
}

void ReadTKGMDSS(LineReader& in, RecordAdder& adder) {
  std::string_view line;
  std::vector<std::string_view> parts;
  in.NextLine(line);  // the header
  while (in.NextLine(line)) {
    SplitInto(line, "\",\"", parts);
    if (parts.size() < 6) continue;
    // The split leaves the row's opening and closing quotes on the outer fields; an
    // identifier in the last field must not keep one.
    if (StartsWith(parts.front(), "\"")) parts.front().remove_prefix(1);
    if (!parts.back().empty() && parts.back().back() == '"') parts.back().remove_suffix(1);
    const std::string_view to = parts[4];
    const std::string_view from = parts[5];
    // Coast stations (MMSI beginning with 00) are left out.
    if (StartsWith(to, "00") || StartsWith(from, "00")) continue;
    adder.Queue(ToNumber(parts[2]), "", ReadTimeText(parts[1]), to, from);
  }
}

}  // namespace skein
