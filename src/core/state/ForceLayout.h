#pragma once
// The force-directed layout step on plain arrays. Every pair of nodes repels with
// K_r / d^2, every linked pair is a spring (d - L) * K_s, and each free node then moves
// by 0.04 times its force, at most sqrt(15) long. Each node's force is summed in exactly
// the order of the plain pair loops (repulsion pairs j < k by j then k, then the springs
// by lower node and list order), so the results are bit-identical to them, also when the
// sums are spread over threads.
//
// A pair whose squared distance is 0 or not finite adds no force, and a move that is not
// finite is not made, so that one bad position cannot spread to the whole network.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/model/Records.h"

namespace skein {

class WorkerPool;

struct LayoutConstants {
  double L = 50;       // spring length
  double K_r = 22500;  // repulsion constant
  double K_s = 0;      // spring constant
  // From the sliders' values: L as a real, K_r the integer square, K_s = 25^((v - 1000) / 1000).
  static LayoutConstants FromSliders(int64_t springLength, int64_t springConstant, int64_t repulsion);
};

// "L: 50   K_r: 22500   K_s: 0.05518919  N: 2": the text of Label2 after a step.
std::string LayoutStatusText(const LayoutConstants& constants, int64_t nodeCount);

// One network's nodes as parallel arrays; the springs keep, per node, only the
// neighbour entries above it (in list order), which are the ones that act.
struct LayoutArrays {
  std::vector<double> x, y, force_x, force_y;
  std::vector<uint8_t> free;  // anchored == 0
  std::vector<int64_t> springStart;  // node k's springs: springTo[springStart[k] .. springStart[k + 1])
  std::vector<int64_t> springTo;

  int64_t Size() const { return static_cast<int64_t>(x.size()); }
  void Gather(const std::vector<std::shared_ptr<NetworkDiagramNodeClass>>& nodes);
  // Writes positions and the last step's forces back into the nodes.
  void Scatter(const std::vector<std::shared_ptr<NetworkDiagramNodeClass>>& nodes) const;
};

// How one step runs. `threads` above 1 lets the repulsion sums of disjoint node ranges run
// at the same time on `pool`, the shared pool when null (each node's sum keeps its order).
// Once `cancel` is set the step stops within a group of nodes and moves no node.
struct StepControl {
  int threads = 1;
  WorkerPool* pool = nullptr;
  const std::atomic<bool>* cancel = nullptr;
};

// One layout step; false when it was cancelled (the positions are then as before it).
bool LayoutStep(LayoutArrays& nodes, const LayoutConstants& constants, const StepControl& control);
void LayoutStep(LayoutArrays& nodes, const LayoutConstants& constants, int threads = 1);

// The most threads one step uses.
inline constexpr int kMaxLayoutThreads = 4;

// The number of threads worth using for a network of n nodes.
int LayoutThreadsFor(int64_t nodeCount);

// Tests: the widest group of nodes summed side by side (8, 4 or 1; 0 for the processor's best),
// and whether four lanes may take the AVX2 build where the processor has it.
void SetLayoutLanesForTesting(int lanes, bool avx2 = true);

}  // namespace skein
