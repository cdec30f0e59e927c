#pragma once
// A log that Update Networks joins into one wide network: every station talks on its own
// frequencies, and each message runs to the next station, so the networks by frequency
// are chained into one of all the stations, heard on every frequency of the log.
//  - Shape 1: 40,000 stations on 20,000 frequencies (two a frequency), 200,000 lines.
//  - Shape 2: 40,000 stations on 40,000 frequencies (one each), 300,000 lines.

#include <cstdio>
#include <fstream>
#include <string>

#include "core/shell/Timestamp.h"
#include "support/BusyBandLog.h"

namespace skein::chained {

struct Shape {
  size_t stations;
  size_t frequencies;
  size_t lines;
};

inline constexpr Shape kTwentyThousand{40000, 20000, 200000};
inline constexpr Shape kFortyThousand{40000, 40000, 300000};

inline std::string Station(size_t i) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "C%06zu", i);
  return buf;
}

// Station i's frequency; every one is its own "#####.0" text.
inline double FrequencyOf(const Shape& shape, size_t station) {
  const size_t perFrequency = shape.stations / shape.frequencies;
  return 1600.0 + 0.5 * static_cast<double>(station / perFrequency);
}

// Line k: station k mod stations calls the next one on its own frequency, round after round.
inline void WriteChainedLog(const std::string& file, const Shape& shape) {
  std::ofstream out(file, std::ios::binary);
  Timestamp t = StringToTimestamp("2024-03-01 00:00:00");
  for (size_t k = 0; k < shape.lines; ++k) {
    const size_t from = k % shape.stations;
    const size_t to = (from + 1) % shape.stations;
    t += 1;
    busyband::WriteTab2(out, t, FrequencyOf(shape, from), Station(to), Station(from));
  }
}

}  // namespace skein::chained
