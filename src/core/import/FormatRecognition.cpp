/*
 * Guesses a log's format. If a registered format claims the first line, it decides at once;
 * otherwise every later line is counted for four layout features, and the strictly largest count
 * wins. Large runs of lines are cut at line ends and counted on worker threads into separate
 * counts, which are then summed.
 */
#include "core/import/FormatRecognition.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/import/ImportText.h"
#include "core/import/LogFormat.h"
#include "core/platform/LineReader.h"
#include "core/platform/WorkerPool.h"

namespace skein {

namespace {

// line.find(" | ") != npos; a bar is rare in these logs, a blank is not.
bool HasBarBetweenBlanks(std::string_view line) {
  const char* const begin = line.data();
  const char* const end = begin + line.size();
  for (const char* p = begin; p < end;) {
    const void* bar = std::memchr(p, '|', static_cast<size_t>(end - p));
    if (!bar) return false;
    const char* at = static_cast<const char*>(bar);
    // A bar at the first or last byte cannot have a blank on both sides: "A | B" counts, while
    // "|B" and "A|B" do not.
    if (at > begin && at + 1 < end && at[-1] == ' ' && at[1] == ' ') return true;
    p = at + 1;
  }
  return false;
}

void CountTabField(std::string_view field, FormatCounts& counts) {
  // Every keyword begins with 'T'.
  if (field.size() < 2 || field[0] != 'T') return;
  // Example: the field "TO" adds to tab3, "TO X" adds to tab2, and "TOX" adds to neither.
  if (field == "TO" || field == "TIS" || field == "TWAS") {
    ++counts.tab3;
  } else if (StartsWith(field, "TO ") || StartsWith(field, "TIS ") || StartsWith(field, "TWAS ")) {
    ++counts.tab2;
  }
}

// LF and CR both end a line here: the empty line that splits a CR LF pair in two counts nothing.
void CountLinesOnOneThread(std::string_view lines, FormatCounts& counts) {
  const char* p = lines.data();
  const char* const end = p + lines.size();
  while (p < end) {
    const char* lineEnd = FindLineEnd(p, end);
    CountFormatFeatures(std::string_view(p, static_cast<size_t>(lineEnd - p)), counts);
    p = lineEnd + 1;
  }
}

// A run is cut into parts at line ends and counted on a few threads: the counts are sums.
constexpr int kCountThreads = 4;
constexpr size_t kMinPartBytes = 64 << 10;

}  // namespace

void CountFormatFeaturesOfLines(std::string_view lines, FormatCounts& counts) {
  // Each part needs at least 64 KiB: 200 KiB gives 3 parts, and anything under 128 KiB is counted
  // on a single thread.
  const int parts = static_cast<int>(std::min<size_t>(kCountThreads, lines.size() / kMinPartBytes));
  if (parts <= 1) {
    CountLinesOnOneThread(lines, counts);
    return;
  }
  const char* const begin = lines.data();
  const char* const end = begin + lines.size();
  std::vector<const char*> cuts{begin};
  for (int k = 1; k < parts; ++k) {
    const char* nominal = begin + lines.size() / static_cast<size_t>(parts) * static_cast<size_t>(k);
    // A long line may carry the previous cut past this nominal point; starting from that cut keeps
    // cuts in order, and equal cuts give an empty part that counts nothing.
    if (nominal < cuts.back()) nominal = cuts.back();
    const char* lineEnd = FindLineEnd(nominal, end);
    // Cutting just after a line end leaves every line whole in one part.
    cuts.push_back(lineEnd == end ? end : lineEnd + 1);
  }
  cuts.push_back(end);
  // Each part fills its own counts, so no two threads write the same one.
  std::vector<FormatCounts> partCounts(static_cast<size_t>(parts));
  WorkerPool::Shared().Run(parts, kCountThreads, [&](int part) {
    const auto k = static_cast<size_t>(part);
    CountLinesOnOneThread(std::string_view(cuts[k], static_cast<size_t>(cuts[k + 1] - cuts[k])), partCounts[k]);
  });
  for (const FormatCounts& c : partCounts) {
    counts.space += c.space;
    counts.tab1 += c.tab1;
    counts.tab2 += c.tab2;
    counts.tab3 += c.tab3;
  }
}

void CountFormatFeatures(std::string_view line, FormatCounts& counts) {
  if (StartsWith(line, "[")) {
    ++counts.space;
    return;
  }
  // The tests go in order, so a line adds at most one to space or tab1, but may add to tab2 and
  // tab3 once for each of several TAB fields.
  if (HasBarBetweenBlanks(line)) {
    ++counts.tab1;
    return;
  }
  const char* p = line.data();
  const char* const end = p + line.size();
  while (true) {
    const void* tab = std::memchr(p, '\t', static_cast<size_t>(end - p));
    const char* fieldEnd = tab ? static_cast<const char*>(tab) : end;
    CountTabField(std::string_view(p, static_cast<size_t>(fieldEnd - p)), counts);
    if (!tab) return;
    p = fieldEnd + 1;
  }
}

int64_t FormatFromCounts(const FormatCounts& c) {
  // Example: space 5 and tab1 6 give Tab1 through the second test; space 5 and tab1 5, with the
  // other counts 0, pass no test and give unknown.
  if (c.tab1 < c.space && c.tab2 < c.space && c.tab3 < c.space) return kFormatTKALESpace;
  if (c.space < c.tab1) return kFormatTKALETab1;
  if (c.space < c.tab2 && c.tab1 < c.tab2 && c.tab3 < c.tab2) return kFormatTKALETab2;
  if (c.space < c.tab3 && c.tab1 < c.tab3 && c.tab2 < c.tab3) return kFormatTKALETab3;
  return kFormatUnknown;
}

int64_t GuessFileFormat(const std::string& path) {
  if (path.empty()) return kFormatUnknown;
  LineReader in(path);
  std::string line;
  in.ReadLine(line);  // an empty file gives an empty first line
  for (const LogFormat& format : LogFormats()) {
    // Formats without a first-line test are skipped, and the first claiming format in list order
    // wins.
    if (format.isFirstLine && format.isFirstLine(line)) return format.code;
  }
  // The first line serves only the first-line tests; counting starts with the line after it.
  FormatCounts counts;
  std::string_view block;
  while (in.NextBlock(block)) CountFormatFeaturesOfLines(block, counts);
  return FormatFromCounts(counts);
}

}  // namespace skein
