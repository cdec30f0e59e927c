#pragma once
// Recognition of a log's format from its content (Window1.GuessFileFormat).

#include <cstdint>
#include <string>
#include <string_view>

namespace skein {

// Feature counts over the lines after the first; they tell the four Tarnwick ALE
// layouts apart.
struct FormatCounts {
  int64_t space = 0;
  int64_t tab1 = 0;
  int64_t tab2 = 0;
  int64_t tab3 = 0;
};

// Adds one line's features: a line that begins with "[" counts for `space`, else one
// that holds " | " for `tab1`, else each TAB field that is a bare keyword for `tab3`
// and each that begins with a keyword and a blank for `tab2`.
void CountFormatFeatures(std::string_view line, FormatCounts& counts);

// Adds the features of every line of a run of whole lines, each ended by LF, CR LF or a lone
// CR (the last may have no end); a large run is counted on a few threads.
void CountFormatFeaturesOfLines(std::string_view lines, FormatCounts& counts);

// The layout with the strictly highest count (tab1 needs only to beat space); -1 on a tie
// or when all are 0.
int64_t FormatFromCounts(const FormatCounts& counts);

// The format code of the file: a first-line format, else the layout the counts pick, else
// -1. An empty path (no file) gives -1. Throws FileError when the file cannot be read.
int64_t GuessFileFormat(const std::string& path);

}  // namespace skein
