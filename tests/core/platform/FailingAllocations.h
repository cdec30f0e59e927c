#pragma once
// Makes one chosen allocation of this thread fail, as when memory runs out, so a test can
// check what a structure is left holding at every place where it may allocate. Linked into
// a test binary, it replaces the global operator new of the whole binary.

#include <cstddef>
#include <new>

namespace skein::test {

// While alive, the allocation after `succeeding` more ones on this thread throws
// std::bad_alloc; the allocations after it succeed again.
class FailingAllocation {
 public:
  explicit FailingAllocation(long succeeding);
  ~FailingAllocation();
  FailingAllocation(const FailingAllocation&) = delete;
  FailingAllocation& operator=(const FailingAllocation&) = delete;
  // Whether the chosen allocation came (and failed).
  bool Failed() const;
};

// Runs `attempt` with the first allocation failing, then the second, and so on, until an
// attempt completes; after each attempt that threw std::bad_alloc it runs `check`. Gives
// the number of attempts that threw.
template <class Setup, class Attempt, class Check>
int FailEachAllocationInTurn(Setup setup, Attempt attempt, Check check) {
  for (long n = 0;; ++n) {
    auto subject = setup();
    bool threw = false;
    {
      FailingAllocation failing(n);
      try {
        attempt(subject);
      } catch (const std::bad_alloc&) {
        threw = true;
      }
    }
    if (!threw) return static_cast<int>(n);
    check(subject);
  }
}

}  // namespace skein::test
