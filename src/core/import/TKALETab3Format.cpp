// Tarnwick ALE tab-delimited log, layout (3): [channel] freq, mode, date, time, -,
// then keyword and callsign in fields of their own: "TO", "x", "TIS", "y".

#include <span>
#include <string>
#include <string_view>

#include "core/import/ImportText.h"
#include "core/import/LogReaders.h"
#include "core/platform/Text.h"

namespace skein {

namespace {

void AddTab3Line(std::string_view line, TabLineBuffers& b, RecordAdder& adder) {
  SplitInto(line, '\t', b.fields);
  const std::span<const std::string_view> f = WithoutChannelField(b.fields);
  double frequency = 0;
  std::string_view mode;
  if (f.size() >= 2) {
    frequency = ToNumber(TrimView(f[0]));
    mode = TrimView(f[1]);
  }
  b.timeText.clear();
  if (f.size() >= 4) b.timeText.assign(f[2]).append(" ").append(f[3]);
  std::string_view to, from;
  // The last field is never a keyword, so a keyword always has its callsign field.
  for (size_t i = 5; i + 1 < f.size(); ++i) {
    if (f[i] == "TIS") from = f[i + 1];
    if (f[i] == "TWAS") from = f[i + 1];
    if (f[i] == "TO") to = f[i + 1];
  }
  const std::string_view toCallsign = TrimCallsignView(to, b.toStorage);
  const std::string_view fromCallsign = TrimCallsignView(from, b.fromStorage);
  adder.Queue(frequency, mode, ReadTimeText(b.timeText), toCallsign, fromCallsign);
}

}  // namespace

void ReadTKALETab3(LineReader& in, RecordAdder& adder) {
  TabLineBuffers buffers;
  std::string_view line;
  while (in.NextLine(line)) AddTab3Line(line, buffers, adder);
}

}  // namespace skein
