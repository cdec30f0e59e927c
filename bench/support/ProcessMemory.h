#pragma once
// The process's memory as the kernel counts it, for the benchmarks' peak and growth figures.

#include <fstream>
#include <string>

namespace skein::bench {

// A "Vm...:" field of /proc/self/status in MB; 0 where it cannot be read.
inline double StatusMegabytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == field) {
      double kb = 0;
      status >> kb;
      return kb / 1024.0;
    }
    status.ignore(4096, '\n');
  }
  return 0;
}

inline double PeakMegabytes() { return StatusMegabytes("VmHWM:"); }
inline double ResidentMegabytes() { return StatusMegabytes("VmRSS:"); }

}  // namespace skein::bench
