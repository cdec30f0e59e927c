#include "core/state/BackgroundLayout.h"

#include <bit>
#include <utility>
#include <vector>

#include "core/platform/WorkerPool.h"
#include "core/state/LayoutWorker.h"
#include "core/state/WindowState.h"

namespace skein {

struct BackgroundLayout::Job {
  std::shared_ptr<NetworkClass> network;
  std::vector<std::shared_ptr<NetworkDiagramNodeClass>> nodes;
  // The positions the nodes hold since the start or the last hand-over, and the anchors
  // and springs of the start.
  LayoutArrays shown;
  LayoutFrame frame;  // the step handed over last
  std::unique_ptr<LayoutWorker> worker;
};

namespace {

// NaN positions compare too: the nodes hold exactly what was handed over, or they were changed.
bool SameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

struct Changes {
  bool structure = false;  // another node list or other springs
  bool moved = false;      // a node's position
  bool anchors = false;    // a node anchored or freed
};

// Node k's springs as gathered: its neighbour entries above k and within the list, in order.
bool SameSprings(const LayoutArrays& shown, const NetworkDiagramNodeClass& node, int64_t k) {
  const int64_t n = shown.Size();
  int64_t at = shown.springStart[static_cast<size_t>(k)];
  const int64_t end = shown.springStart[static_cast<size_t>(k) + 1];
  for (int64_t m : node.neighbors) {
    if (m <= k || m >= n) continue;
    if (at == end || shown.springTo[static_cast<size_t>(at)] != m) return false;
    ++at;
  }
  return at == end;
}

// One pass over the nodes: what the window's thread changed since the job last looked.
Changes Compare(const std::vector<std::shared_ptr<NetworkDiagramNodeClass>>& was, const LayoutArrays& shown,
                const std::vector<std::shared_ptr<NetworkDiagramNodeClass>>& now) {
  Changes c;
  if (now.size() != was.size()) {
    c.structure = true;
    return c;
  }
  for (size_t k = 0; k < now.size(); ++k) {
    const NetworkDiagramNodeClass* node = now[k].get();
    if (node != was[k].get()) {
      c.structure = true;
      return c;
    }
    if (!node) continue;
    if (!SameSprings(shown, *node, static_cast<int64_t>(k))) {
      c.structure = true;
      return c;
    }
    c.moved = c.moved || !SameBits(node->x, shown.x[k]) || !SameBits(node->y, shown.y[k]);
    c.anchors = c.anchors || (node->anchored == 0) != (shown.free[k] != 0);
  }
  return c;
}

// Writes the frame into the nodes; a node moved meanwhile keeps its position.
void HandOver(const LayoutFrame& frame, const std::vector<std::shared_ptr<NetworkDiagramNodeClass>>& nodes,
              LayoutArrays& shown) {
  for (size_t k = 0; k < nodes.size(); ++k) {
    NetworkDiagramNodeClass* node = nodes[k].get();
    if (!node) continue;
    node->force_x = frame.force_x[k];
    node->force_y = frame.force_y[k];
    if (!SameBits(node->x, shown.x[k]) || !SameBits(node->y, shown.y[k])) continue;
    node->x = shown.x[k] = frame.x[k];
    node->y = shown.y[k] = frame.y[k];
  }
}

}  // namespace

BackgroundLayout::BackgroundLayout() = default;

BackgroundLayout::~BackgroundLayout() { Stop(); }

std::optional<LayoutConstants> BackgroundLayout::Tick(const std::shared_ptr<NetworkClass>& network,
                                                      const LayoutConstants& constants, int steps) {
  if (!network) {
    Stop();
    return std::nullopt;
  }
  std::optional<LayoutConstants> handed;
  if (job_ && job_->network != network) Stop();
  // The nodes are looked at only when there is a step to hand over: a change made before
  // then counts as made after the step, however long the step took.
  if (job_ && TakeLatest()) {
    const Changes changes = Compare(job_->nodes, job_->shown, network->nodes);
    if (changes.structure) {
      Stop();
    } else {
      HandOver(job_->frame, job_->nodes, job_->shown);
      handed = job_->frame.constants;
      // The worker's own arrays no longer match the nodes: it starts again from them.
      if (changes.moved || changes.anchors) Stop();
    }
  }
  if (!job_) Start(network);
  job_->worker->Allow(job_->frame.steps + static_cast<uint64_t>(steps > 0 ? steps : 0), constants);
  return handed;
}

// A failed worker's thread has ended: it is dropped before its failure goes on, so that
// the next tick starts afresh rather than allow steps that no one will take.
bool BackgroundLayout::TakeLatest() {
  try {
    return job_->worker->TakeLatest(job_->frame);
  } catch (...) {
    Stop();
    throw;
  }
}

void BackgroundLayout::Start(const std::shared_ptr<NetworkClass>& network) {
  auto job = std::make_unique<Job>();
  job->network = network;
  job->nodes = network->nodes;
  job->shown.Gather(job->nodes);
  const int threads = LayoutThreadsFor(job->shown.Size());
  if (threads > 1 && !pool_) pool_ = std::make_unique<WorkerPool>(threads - 1);
  job->worker = std::make_unique<LayoutWorker>(job->shown, threads > 1 ? pool_.get() : nullptr, threads);
  job_ = std::move(job);
}

void BackgroundLayout::Stop() { job_.reset(); }

bool BackgroundLayout::Running() const { return job_ != nullptr; }

uint64_t BackgroundLayout::StepsShown() const { return job_ ? job_->frame.steps : 0; }

void BackgroundLayout::WaitForAllowedSteps() {
  if (job_) job_->worker->WaitForAllowedSteps();
}

BackgroundLayout& BackgroundLayoutOf(WindowState& state) {
  if (!state.backgroundLayout) state.backgroundLayout = std::make_shared<BackgroundLayout>();
  return *state.backgroundLayout;
}

}  // namespace skein
