#pragma once
// A KiwiSDR log ("[date time freq] [From: x] [To: y]") of stations in networks of ten,
// each network on two of 2,000 frequencies: 60% messages within the network, 30%
// soundings, 10% lone TOs. The same generator gives the large log and the short one.

#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "core/shell/Timestamp.h"

namespace skein::kiwilog {

inline std::string Station(size_t i) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "K%06zu", i);
  return buf;
}

inline void WriteKiwiLine(std::ofstream& out, Timestamp t, double frequency, const std::string& to,
                          const std::string& from) {
  char freq[32];
  std::snprintf(freq, sizeof freq, "%.1f", frequency);
  out << '[' << StringFromTimestamp(t) << ' ' << freq << ']';
  if (!from.empty()) out << " [From: " << from << ']';
  if (!to.empty()) out << " [To: " << to << ']';
  out << '\n';
}

struct KiwiShape {
  size_t lines = 1000000;
  size_t networks = 30;  // of ten stations each
};

inline void WriteKiwiLog(const std::string& file, const KiwiShape& shape = {}) {
  std::ofstream out(file, std::ios::binary);
  std::mt19937_64 rng(4343);
  std::uniform_int_distribution<size_t> network(0, shape.networks - 1);
  std::uniform_int_distribution<size_t> member(0, 9);
  std::uniform_int_distribution<int> percent(0, 99);
  std::uniform_int_distribution<int> step(0, 2);
  Timestamp t = StringToTimestamp("2024-03-01 00:00:00");
  for (size_t i = 0; i < shape.lines; ++i) {
    t += step(rng);
    const size_t net = network(rng);
    const double f = 2000.0 + 7.5 * static_cast<double>((net * 2 + static_cast<size_t>(percent(rng) % 2)) % 2000);
    const std::string from = Station(net * 10 + member(rng));
    const int kind = percent(rng);
    if (kind < 60) {
      WriteKiwiLine(out, t, f, Station(net * 10 + member(rng)), from);
    } else if (kind < 90) {
      WriteKiwiLine(out, t, f, "", from);
    } else {
      WriteKiwiLine(out, t, f, from, "");
    }
  }
}

}  // namespace skein::kiwilog
