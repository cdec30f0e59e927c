/*
 * Guesses a log file's format code: each known format's first-line test sees the first line, and
 * when none claims it, the remaining lines are tallied by feature and FormatFromCounts decides.
 */
#include "import/FormatRecognition.h"

#include "import/ImportText.h"
#include "import/LogFormat.h"
#include "platform/LineReader.h"

namespace skein {

// A line adds one to space or to tab1 and stops; otherwise each tab-separated field is checked, so
// "a\tTO\tTIS b" adds one to tab3 and one to tab2.
void CountFormatFeatures(std::string_view line, FormatCounts& counts) {
  if (StartsWith(line, "[")) {
    ++counts.space;
    return;
  }
  if (line.find(" | ") != std::string_view::npos) {
    ++counts.tab1;
    return;
  }
  size_t from = 0;
  // The <= also visits the empty field after a trailing tab; an empty line gives one empty field
  // and counts nothing.
  while (from <= line.size()) {
    size_t at = line.find('\t', from);
    if (at == std::string_view::npos) at = line.size();
    const std::string_view field = line.substr(from, at - from);
    if (field == "TO" || field == "TIS" || field == "TWAS") {
      ++counts.tab3;
    } else if (StartsWith(field, "TO ") || StartsWith(field, "TIS ") || StartsWith(field, "TWAS ")) {
      ++counts.tab2;
    }
    from = at + 1;
  }
}

int64_t FormatFromCounts(const FormatCounts& c) {
  if (c.tab1 < c.space && c.tab2 < c.space && c.tab3 < c.space) return kFormatTKALESpace;
  // Here tab1 only has to exceed space, not tab2 or tab3.
  if (c.space < c.tab1) return kFormatTKALETab1;
  if (c.space < c.tab2 && c.tab1 < c.tab2 && c.tab3 < c.tab2) return kFormatTKALETab2;
  if (c.space < c.tab3 && c.tab1 < c.tab3 && c.tab2 < c.tab3) return kFormatTKALETab3;
  // Ties end here, including all counts zero.
  return kFormatUnknown;
}

int64_t GuessFileFormat(const std::string& path) {
  if (path.empty()) return kFormatUnknown;
  LineReader in(path);
  std::string line;
  in.ReadLine(line);  // an empty file gives an empty first line
  for (const LogFormat& format : LogFormats()) {
    if (format.isFirstLine && format.isFirstLine(line)) return format.code;
  }
  FormatCounts counts;
  while (in.ReadLine(line)) CountFormatFeatures(line, counts);
  return FormatFromCounts(counts);
}

}  // namespace skein
