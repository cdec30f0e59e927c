#pragma once
// The busy-band log, shared by the core and the through-the-window benchmarks so both
// measure the same input: 1,000,000 message lines (tab layout 2) between any two of
// 20,000 stations on any of 200 frequencies. Built by frequency, every station is heard
// on about 80 frequencies, so each frequency network has thousands of members.
// Other shapes of busy band (more stations, more or fewer frequencies, a short log of the
// same kind) come from the same generator through BusyBandShape.

#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "core/shell/Timestamp.h"

namespace skein::busyband {

inline std::string Station(size_t i) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "B%06zu", i);
  return buf;
}

// Tab layout (2): channel, frequency and mode, date, time, quality, then TO and TIS.
inline void WriteTab2(std::ofstream& out, Timestamp t, double frequency, const std::string& to,
                      const std::string& from) {
  const std::string time = StringFromTimestamp(t);
  char freq[32];
  std::snprintf(freq, sizeof freq, "%.1f", frequency);
  out << "3\t" << freq << " ALE\t" << time.substr(0, 10) << '\t' << time.substr(11) << "\t27";
  if (!to.empty()) out << "\tTO " << to;
  if (!from.empty()) out << "\tTIS " << from;
  out << '\n';
}

// Message lines between any two of `stations` on any of `frequencies`, spread evenly over
// 2 to 29.1 MHz. The defaults are the busy-band log itself.
struct BusyBandShape {
  size_t lines = 1000000;
  size_t stations = 20000;
  size_t frequencies = 200;
};

inline void WriteBusyBandLog(const std::string& file, const BusyBandShape& shape = {}) {
  std::ofstream out(file, std::ios::binary);
  std::mt19937_64 rng(1717);
  std::uniform_int_distribution<size_t> station(0, shape.stations - 1);
  std::uniform_int_distribution<size_t> channel(0, shape.frequencies - 1);
  std::uniform_int_distribution<int> step(0, 2);
  const double spacing = 27100.0 / static_cast<double>(shape.frequencies);
  Timestamp t = StringToTimestamp("2024-03-01 00:00:00");
  for (size_t i = 0; i < shape.lines; ++i) {
    t += step(rng);
    const double f = 2000.0 + spacing * static_cast<double>(channel(rng));
    WriteTab2(out, t, f, Station(station(rng)), Station(station(rng)));
  }
}

}  // namespace skein::busyband
