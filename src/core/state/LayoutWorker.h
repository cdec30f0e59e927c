#pragma once
// Layout steps on a thread of their own, over the worker's own copy of one network's
// arrays: the window's thread never waits for a step, and the worker never touches a
// record. The window's thread allows steps, sets the constants that the next step reads,
// and takes the latest finished step; a cancel ends the step under way within a group of
// nodes. A plain thread rather than a BackgroundTask: the work is a loop that waits for
// steps and hands over results while it runs, not one result at the end.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "core/state/ForceLayout.h"

namespace skein {

class WorkerPool;

// The result of a run of steps: positions and the last step's forces, node by node.
struct LayoutFrame {
  uint64_t steps = 0;  // steps finished since the worker started; 0 for none
  LayoutConstants constants;  // those of the last of them
  std::vector<double> x, y, force_x, force_y;
};

class LayoutWorker {
 public:
  // Starts the thread, which waits until steps are allowed. With `threads` above 1 each
  // step spreads over `pool`, which must outlive the worker and serve no one else meanwhile.
  LayoutWorker(LayoutArrays start, WorkerPool* pool, int threads);
  // Cancels and waits for the thread: the step under way ends within a group of nodes.
  ~LayoutWorker();
  LayoutWorker(const LayoutWorker&) = delete;
  LayoutWorker& operator=(const LayoutWorker&) = delete;

  // Lets the worker run until `steps` steps are finished in all (never fewer than allowed
  // before); the steps that begin from now on use `constants`.
  void Allow(uint64_t steps, const LayoutConstants& constants);

  // When a step finished after the one `frame` holds, swaps the latest one into `frame`.
  // A failure of the worker (memory) is thrown here, once.
  bool TakeLatest(LayoutFrame& frame);

  // Blocks until every allowed step is finished, or the thread ended (for tests and benchmarks).
  void WaitForAllowedSteps();

  // Tests: the next `count` hand-overs, of any worker, fail as when memory runs out.
  static void FailHandOversForTests(int count);

 private:
  void Run();
  void Publish(const LayoutConstants& constants);

  LayoutArrays arrays_;
  StepControl control_;
  std::atomic<bool> cancel_{false};
  std::mutex mutex_;
  std::condition_variable wake_;      // steps allowed, or cancel
  std::condition_variable finished_;  // a step finished, or the thread ended
  uint64_t allowed_ = 0;
  uint64_t done_ = 0;
  bool ended_ = false;
  std::exception_ptr error_;
  LayoutConstants constants_;
  LayoutFrame latest_;    // under mutex_
  LayoutFrame building_;  // the worker's own
  std::thread thread_;    // last: starts once the members it uses exist
};

}  // namespace skein
