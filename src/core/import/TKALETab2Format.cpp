// Tarnwick ALE tab-delimited log, layout (2): [channel] "freq mode", date, time, -,
// then keyword fields such as "TO x", "TIS y", "TWAS y".

#include <span>
#include <string>
#include <string_view>

#include "core/import/ImportText.h"
#include "core/import/LogReaders.h"
#include "core/platform/Text.h"

namespace skein {

// The first field is skipped as a channel when its number, saturated to int64, lies in 0..99. "12"
// is skipped; a first field "14109.0 USB" reads 14109 and stays. The span points into `fields` and
// is valid only until the next split into it.
std::span<const std::string_view> WithoutChannelField(const std::vector<std::string_view>& fields) {
  std::span<const std::string_view> rest(fields);
  if (rest.empty()) return rest;
  const int64_t channel = SaturatingToInt64(ToNumber(rest[0]));
  if (channel >= 0 && channel <= 99) rest = rest.subspan(1);
  return rest;
}

// Every line queues exactly one record. Missing fields leave frequency 0, an empty mode and empty
// time text.
void AddTKALETab2Line(std::string_view line, TabLineBuffers& b, RecordAdder& adder) {
  SplitInto(line, '\t', b.fields);
  const std::span<const std::string_view> f = WithoutChannelField(b.fields);
  double frequency = 0;
  std::string_view mode;
  if (f.size() >= 2) {
    SplitInto(TrimView(f[0]), ' ', b.parts);
    frequency = ToNumber(b.parts[0]);
    if (b.parts.size() >= 2) mode = b.parts[1];
  }
  // The time text is cleared so that a short line cannot reuse the previous line's date and time.
  b.timeText.clear();
  if (f.size() >= 4) b.timeText.assign(f[1]).append(" ").append(f[2]);
  std::string_view to, from;
  // Keyword fields begin after "freq mode", date, time and the dash, at index 4.
  for (size_t i = 4; i < f.size(); ++i) {
    // Independent tests; a later field overwrites an earlier one.
    if (StartsWith(f[i], "TIS ")) from = f[i].substr(4);
    if (StartsWith(f[i], "TWAS ")) from = f[i].substr(5);
    if (StartsWith(f[i], "TO ")) to = f[i].substr(3);
  }
  // Separate storage for TO and FROM keeps both returned views alive until Queue has taken them.
  const std::string_view toCallsign = TrimCallsignView(to, b.toStorage);
  const std::string_view fromCallsign = TrimCallsignView(from, b.fromStorage);
  adder.Queue(frequency, mode, ReadTimeText(b.timeText), toCallsign, fromCallsign);
}

void ReadTKALETab2(LineReader& in, RecordAdder& adder) {
  TabLineBuffers buffers;
  std::string_view line;
  while (in.NextLine(line)) AddTKALETab2Line(line, buffers, adder);
}

}  // namespace skein
