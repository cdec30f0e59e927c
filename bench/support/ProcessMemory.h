#pragma once
// The process's memory as the kernel counts it, for the benchmarks' peak and growth figures.

#include <dlfcn.h>

#include <cstddef>
#include <cstdint>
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

// The bytes the program holds in the heap now, in MB, where the heap says (jemalloc); 0
// elsewhere. Unlike the resident size it leaves out what the heap keeps for reuse.
inline double HeapAllocatedMegabytes() {
  using Mallctl = int (*)(const char*, void*, size_t*, void*, size_t);
  const auto control = reinterpret_cast<Mallctl>(dlsym(RTLD_DEFAULT, "mallctl"));
  if (!control) return 0;
  uint64_t epoch = 1;
  size_t size = sizeof(epoch);
  control("epoch", &epoch, &size, &epoch, size);  // the statistics as of now
  size_t allocated = 0;
  size = sizeof(allocated);
  if (control("stats.allocated", &allocated, &size, nullptr, 0) != 0) return 0;
  return static_cast<double>(allocated) / (1024.0 * 1024.0);
}

}  // namespace skein::bench
