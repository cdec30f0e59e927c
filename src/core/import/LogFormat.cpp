/*
 * Keeps the fixed table of log formats, each pairing a code and name with its first-line test and
 * reader, and finds an entry by its code, which the importer then uses to log the name and call
 * the reader.
 */
#include "core/import/LogFormat.h"

#include "core/import/LogReaders.h"

namespace skein {

namespace {

constexpr LogFormat kFormats[] = {
    {kFormatTKGMDSS, "Tarnwick GMDSS CSV", IsTKGMDSSFirstLine, ReadTKGMDSS},
    {kFormatPlainText, "Plain Text", IsPlainTextFirstLine, ReadPlainText},
    {kFormatKiwiSDR, "KiwiSDR", IsKiwiSDRFirstLine, ReadKiwiSDR},
    {kFormatTKALESpace, "Tarnwick ALE Space Delimited", nullptr, ReadTKALESpace},
    {kFormatTKALETab1, "Tarnwick ALE Tab (1) Delimited", nullptr, ReadTKALETab1},
    {kFormatTKALETab2, "Tarnwick ALE Tab (2) Delimited", nullptr, ReadTKALETab2},
    {kFormatTKALETab3, "Tarnwick ALE Tab (3) Delimited", nullptr, ReadTKALETab3},
};

}  // namespace

std::span<const LogFormat> LogFormats() { return kFormats; }

// A linear walk over the seven entries; kFormatUnknown (-1) matches none, so it gives null.
const LogFormat* FindLogFormat(int64_t code) {
  for (const LogFormat& format : kFormats) {
    if (format.code == code) return &format;
  }
  return nullptr;
}

}  // namespace skein
