#pragma once
// The log formats, in the order in which recognition tries them: the formats known by
// their first line first, then the four layouts of the Tarnwick ALE decoder log, which
// are told apart by feature counts over the later lines.

#include <cstdint>
#include <span>
#include <string_view>

#include "core/import/RecordAdder.h"
#include "core/platform/LineReader.h"

namespace skein {

// Format codes.
inline constexpr int64_t kFormatUnknown = -1;
inline constexpr int64_t kFormatTKALESpace = 0;
inline constexpr int64_t kFormatTKALETab1 = 1;
inline constexpr int64_t kFormatTKALETab2 = 2;
inline constexpr int64_t kFormatTKALETab3 = 3;
inline constexpr int64_t kFormatTKGMDSS = 10;
inline constexpr int64_t kFormatKiwiSDR = 11;
inline constexpr int64_t kFormatPlainText = 12;

struct LogFormat {
  int64_t code;
  std::string_view name;  // as the changes log names it
  // Recognises the format from the file's first line; null when feature counts decide.
  bool (*isFirstLine)(std::string_view line);
  // Reads the whole file into the adder's project, line by line.
  void (*read)(LineReader& in, RecordAdder& adder);
};

std::span<const LogFormat> LogFormats();
// Null for a code that names no format.
const LogFormat* FindLogFormat(int64_t code);

}  // namespace skein
