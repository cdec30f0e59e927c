#pragma once
// The one random generator: seeded from the clock at start-up, injectable in tests.

#include <cstdint>
#include <random>

namespace skein {

class RandomSource {
 public:
  explicit RandomSource(uint64_t seed = 0) : engine_(seed) {}
  virtual ~RandomSource() = default;
  void Seed(uint64_t seed) { engine_.seed(seed); }
  // A whole number from lo to hi, both included, without bias; lo when hi < lo.
  virtual int64_t InRange(int64_t lo, int64_t hi);

 private:
  std::mt19937_64 engine_;
};

uint64_t ClockSeed();

}  // namespace skein
