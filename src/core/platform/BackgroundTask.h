#pragma once
// One computation on a thread of its own, started at once, whose result the caller takes
// when it needs it. A thread per task rather than the shared WorkerPool: the pool's
// loops block their caller, and the work overlapped here runs while the calling thread
// uses that pool itself. The work allocates from the caller's heap arena (see HeapArena.h).

#include <exception>
#include <optional>
#include <thread>
#include <utility>

#include "core/platform/HeapArena.h"

namespace skein {

template <class T>
class BackgroundTask {
 public:
  template <class Work>
  explicit BackgroundTask(Work work)
      : thread_([this, work = std::move(work), arena = CurrentHeapArena()]() mutable {
          UseHeapArena(arena);
          try {
            result_.emplace(work());
          } catch (...) {
            error_ = std::current_exception();
          }
        }) {}

  // Waits: the work reads data that its owner may free right after.
  ~BackgroundTask() { Wait(); }
  BackgroundTask(const BackgroundTask&) = delete;
  BackgroundTask& operator=(const BackgroundTask&) = delete;

  // Waits for the work; its exception, if it threw, is thrown here. Once only.
  T Take() {
    Wait();
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
    return std::move(*result_);
  }

  void Wait() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::optional<T> result_;
  std::exception_ptr error_;
  std::thread thread_;  // last: the work starts once the members it writes exist
};

}  // namespace skein
