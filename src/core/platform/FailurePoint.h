#pragma once
// A place where tests make a failure happen that cannot be had on demand: memory or a
// thread that the system would not give. Off the tests it costs one relaxed load.

#include <atomic>

namespace skein {

class FailurePoint {
 public:
  // The next `count` passes fail.
  void FailNext(int count) { left_.store(count, std::memory_order_relaxed); }

  // Whether this pass is one of those asked to fail; each is taken once, by one thread.
  bool Fails() {
    int left = left_.load(std::memory_order_relaxed);
    while (left > 0) {
      if (left_.compare_exchange_weak(left, left - 1, std::memory_order_relaxed)) return true;
    }
    return false;
  }

 private:
  std::atomic<int> left_{0};
};

}  // namespace skein
