#pragma once
// The layout of a large network while "Auto Arrange" is ticked, run by a LayoutWorker and
// seen from the window's thread, which alone touches the nodes. Each tick hands the latest
// finished step over to the nodes and lets the worker run a tick's steps beyond it, so the
// steps keep the pace of the timer where the worker keeps up, and the window never waits.
//
// The worker started from the nodes as they were. When a tick finds a finished step, what
// the window's thread did to the nodes since the last hand-over wins, and the worker then
// starts again from the nodes as they are:
// - a node moved meanwhile (dragged, replotted, placed) keeps its new position while the
//   others take the finished step, as if the move came just after that step; so a large
//   network goes on moving around a dragged node, step by step;
// - a node anchored or freed meanwhile takes the step like the others;
// - another node list or other links drop the step; a tick on another network, or on none,
//   drops the worker, finished step or not.
// So after N steps without such changes the nodes hold exactly what N plain steps give.

#include <cstdint>
#include <memory>
#include <optional>

#include "core/model/Records.h"
#include "core/state/ForceLayout.h"

namespace skein {

class WorkerPool;
struct WindowState;

class BackgroundLayout {
 public:
  BackgroundLayout();
  ~BackgroundLayout();
  BackgroundLayout(const BackgroundLayout&) = delete;
  BackgroundLayout& operator=(const BackgroundLayout&) = delete;

  // One tick on `network`: hands the latest finished step over to its nodes, and lets the
  // worker finish `steps` steps beyond it with `constants`. Gives the constants of the
  // step handed over, or nothing when no new step was finished. A failure of the worker
  // is thrown once, and the worker is dropped: the next tick starts a fresh one.
  std::optional<LayoutConstants> Tick(const std::shared_ptr<NetworkClass>& network, const LayoutConstants& constants,
                                      int steps);

  // Cancels the worker and waits for it (a group of nodes); steps not yet shown are dropped.
  void Stop();
  bool Running() const;
  // The steps handed over since the worker last started from the nodes.
  uint64_t StepsShown() const;

  // Blocks until the worker has finished the steps allowed so far (tests, benchmarks).
  void WaitForAllowedSteps();

 private:
  struct Job;
  bool TakeLatest();
  void Start(const std::shared_ptr<NetworkClass>& network);

  // The steps' own: the shared pool serves one caller at a time, and the window's thread
  // uses it meanwhile.
  std::unique_ptr<WorkerPool> pool_;
  std::unique_ptr<Job> job_;  // declared after the pool, so it goes first
};

// The window's background layout, made on first use.
BackgroundLayout& BackgroundLayoutOf(WindowState& state);

}  // namespace skein
