// Tarnwick ALE tab-delimited log, layout (1): layout (2) in which " | " separates
// fields just as a TAB does, also inside one TAB field. One line per step, so that a
// log with a record on every line loses none of them.

#include <string>
#include <string_view>

#include "core/import/LogReaders.h"

namespace skein {

namespace {

void BarsToTabs(std::string_view line, std::string& out) {
  out.clear();
  size_t pos = 0;
  while (true) {
    const size_t at = line.find(" | ", pos);
    if (at == std::string_view::npos) break;
    out.append(line.substr(pos, at - pos)).push_back('\t');
    pos = at + 3;
  }
  out.append(line.substr(pos));
}

}  // namespace

void ReadTKALETab1(LineReader& in, RecordAdder& adder) {
  TabLineBuffers buffers;
  std::string tabbed;
  std::string_view line;
  while (in.NextLine(line)) {
    BarsToTabs(line, tabbed);
    AddTKALETab2Line(tabbed, buffers, adder);
  }
}

}  // namespace skein
