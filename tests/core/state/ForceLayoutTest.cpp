// The fast layout step against the plain pair loops: bit-identity on random networks, and
// a cancelled step.

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <random>
#include <utility>

#include "core/state/ForceLayout.h"
#include "core/state/PlainLayoutStep.h"

using namespace skein;
using namespace skein::test;

namespace {

// Random networks with coincident pairs, anchors and unsorted, repeated neighbour entries.
std::vector<std::shared_ptr<NetworkDiagramNodeClass>> RandomNodes(std::mt19937_64& rng, int n) {
  // Positions run past both ends of the diagram so that some forces are large enough to hit the
  // step's move cap.
  std::uniform_real_distribution<double> pos(-500, 4500);
  std::uniform_int_distribution<int> pick(0, n - 1);
  std::vector<std::shared_ptr<NetworkDiagramNodeClass>> nodes;
  for (int i = 0; i < n; ++i) {
    auto node = std::make_shared<NetworkDiagramNodeClass>();
    node->x = pos(rng);
    node->y = pos(rng);
    // Roughly one node in ten is anchored and must never move.
    node->anchored = rng() % 10 == 0;
    nodes.push_back(node);
  }
  // Copies all of node 1 into node 3 before any edges exist, giving a coincident pair that the
  // zero-distance guard must skip.
  if (n > 3) *nodes[3] = *nodes[1];  // two at the same point
  // Each try adds the edge in both directions, self-edges are skipped, and repeats are kept, so
  // neighbour lists are unsorted and may hold duplicates.
  for (int e = 0; e < n * 2; ++e) {
    const int a = pick(rng), b = pick(rng);
    if (a == b) continue;
    nodes[static_cast<size_t>(a)]->neighbors.push_back(b);
    nodes[static_cast<size_t>(b)]->neighbors.push_back(a);
  }
  return nodes;
}

// Deep copy, so the plain and fast runs never share a node.
std::vector<std::shared_ptr<NetworkDiagramNodeClass>> Copy(const std::vector<std::shared_ptr<NetworkDiagramNodeClass>>& a) {
  std::vector<std::shared_ptr<NetworkDiagramNodeClass>> b;
  for (const auto& node : a) b.push_back(std::make_shared<NetworkDiagramNodeClass>(*node));
  return b;
}

// Compares raw bits, so +0 and -0 differ and two NaNs can still match, unlike ==.
bool SameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

TEST(ForceLayoutIdentityTest, TheFastStepMatchesThePlainLoopsBitForBit) {
  std::mt19937_64 rng(20261212);
  // One lane, four in the plain build, four in the AVX2 build where the processor has it,
  // and the processor's best (eight with 512-bit vectors).
  const std::pair<int, bool> choices[] = {{1, false}, {4, false}, {4, true}, {0, true}};
  for (const auto& [lanes, avx2] : choices) {
  SetLayoutLanesForTesting(lanes, avx2);
  // Sizes around and between the lane widths leave partial final vectors, e.g. 129 is sixteen
  // groups of eight plus one.
  for (int n : {2, 3, 4, 5, 7, 9, 31, 64, 129, 257, 300, 600}) {
    for (int threads : {1, 3, 8}) {
      const auto plain = RandomNodes(rng, n);
      const auto fast = Copy(plain);
      // Random sliders in 1..350, 0..2000 and 0..300 vary the constants for each case.
      const LayoutConstants c = LayoutConstants::FromSliders(1 + static_cast<int64_t>(rng() % 350),
                                                             static_cast<int64_t>(rng() % 2001),
                                                             static_cast<int64_t>(rng() % 301));
      LayoutArrays arrays;
      arrays.Gather(fast);
      // Five steps let any rounding difference feed into later positions and grow.
      for (int step = 0; step < 5; ++step) {
        PlainLayoutStep(plain, c);
        LayoutStep(arrays, c, threads);
      }
      // The fast step works on the gathered arrays; writing them back lets both runs be compared
      // on node objects.
      arrays.Scatter(fast);
      for (int i = 0; i < n; ++i) {
        const auto& p = *plain[static_cast<size_t>(i)];
        const auto& f = *fast[static_cast<size_t>(i)];
        ASSERT_TRUE(SameBits(p.x, f.x) && SameBits(p.y, f.y) && SameBits(p.force_x, f.force_x) &&
                    SameBits(p.force_y, f.force_y))
            << "lanes " << lanes << (avx2 ? " avx2" : "") << " n " << n << " threads " << threads << " node " << i;
      }
    }
  }
  }
  // Restores the processor's best lane choice for later tests.
  SetLayoutLanesForTesting(0);
}

TEST(ForceLayoutIdentityTest, ACancelledStepMovesNoNodeAndTheNextStepIsTheSame) {
  std::mt19937_64 rng(42);
  const auto nodes = RandomNodes(rng, 300);
  const LayoutConstants c = LayoutConstants::FromSliders(50, 100, 150);
  LayoutArrays arrays;
  arrays.Gather(nodes);
  // Snapshot taken to show that a cancelled step writes no position.
  const LayoutArrays before = arrays;
  std::atomic<bool> cancel{true};
  for (int threads : {1, 3}) {
    // A cancel flag already set makes the step return false for both one and three threads.
    EXPECT_FALSE(LayoutStep(arrays, c, StepControl{threads, nullptr, &cancel}));
    EXPECT_EQ(arrays.x, before.x);
    EXPECT_EQ(arrays.y, before.y);
  }
  cancel = false;
  // After cancelled steps, one real step still equals one plain step, so cancellation left nothing
  // half done.
  EXPECT_TRUE(LayoutStep(arrays, c, StepControl{3, nullptr, &cancel}));
  PlainLayoutStep(nodes, c);
  for (size_t i = 0; i < nodes.size(); ++i) ASSERT_TRUE(SameBits(nodes[i]->x, arrays.x[i])) << i;
}

}  // namespace
