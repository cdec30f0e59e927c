/*
 * Runs layout steps on a thread of its own over a private copy of the arrays, and each step waits
 * for an allowance that the window's thread raises. After every step the worker copies positions
 * and forces into a spare frame and swaps it with the shared latest frame under the mutex; the
 * window's thread then swaps it out. A cancelled step or a thrown exception ends the loop, and the
 * exception is kept for TakeLatest.
 */
#include "core/state/LayoutWorker.h"

#include <new>
#include <utility>

#include "core/platform/FailurePoint.h"

namespace skein {

namespace {

FailurePoint failingHandOvers;

}  // namespace

void LayoutWorker::FailHandOversForTests(int count) { failingHandOvers.FailNext(count); }

LayoutWorker::LayoutWorker(LayoutArrays start, WorkerPool* pool, int threads)
    : arrays_(std::move(start)), control_{threads, pool, &cancel_}, thread_([this] { Run(); }) {}

LayoutWorker::~LayoutWorker() {
  {
    // Under the lock, so that the thread cannot miss it between its test and its wait.
    std::lock_guard<std::mutex> lock(mutex_);
    cancel_.store(true, std::memory_order_relaxed);
  }
  wake_.notify_all();
  thread_.join();
}

void LayoutWorker::Allow(uint64_t steps, const LayoutConstants& constants) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Allowances only grow, so a smaller count never takes back steps already allowed.
    if (steps > allowed_) allowed_ = steps;
    constants_ = constants;
  }
  wake_.notify_all();
}

bool LayoutWorker::TakeLatest(LayoutFrame& frame) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
  if (latest_.steps <= frame.steps) return false;
  std::swap(latest_, frame);
  // The frame swapped in is stale, and zero makes later calls return false until the next
  // hand-over.
  latest_.steps = 0;
  return true;
}

void LayoutWorker::WaitForAllowedSteps() {
  std::unique_lock<std::mutex> lock(mutex_);
  finished_.wait(lock, [this] { return ended_ || done_ >= allowed_; });
}

void LayoutWorker::Run() {
  try {
    for (;;) {
      LayoutConstants constants;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return cancel_.load(std::memory_order_relaxed) || done_ < allowed_; });
        if (cancel_.load(std::memory_order_relaxed)) break;
        constants = constants_;
      }
      // A cancelled step has moved no node and is not published.
      if (!LayoutStep(arrays_, constants, control_)) break;
      Publish(constants);
    }
  } catch (...) {
    std::lock_guard<std::mutex> lock(mutex_);
    error_ = std::current_exception();
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ended_ = true;
  }
  finished_.notify_all();
}

// The copy is made outside the lock; only the swap is under it.
void LayoutWorker::Publish(const LayoutConstants& constants) {
  if (failingHandOvers.Fails()) throw std::bad_alloc();
  building_.x.assign(arrays_.x.begin(), arrays_.x.end());
  building_.y.assign(arrays_.y.begin(), arrays_.y.end());
  building_.force_x.assign(arrays_.force_x.begin(), arrays_.force_x.end());
  building_.force_y.assign(arrays_.force_y.begin(), arrays_.force_y.end());
  building_.constants = constants;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // done_ counts a step only once its copy succeeded, because a failing hand-over throws before
    // this point.
    building_.steps = ++done_;
    std::swap(building_, latest_);
  }
  finished_.notify_all();
}

}  // namespace skein
