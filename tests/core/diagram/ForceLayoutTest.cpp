// The layout step: the worked numbers of two linked nodes, the balance distances, the
// oscillation of a stiff spring, anchors, Label2, and bit-identity of the fast step with
// the plain pair loops on random networks.

#include <atomic>
#include <bit>
#include <cmath>
#include <random>
#include <utility>

#include "core/diagram/DiagramFixture.h"
#include "core/diagram/DiagramLayout.h"
#include "core/diagram/ForceLayout.h"
#include "core/diagram/PlainLayoutStep.h"

using namespace skein;
using namespace skein::test;

namespace {

// Each test works through the fixture's state, so ComputeNetworkDiagramForces reads the slider
// values set by Sliders and moves the nodes of the network built here.
class ForceLayoutTest : public DiagramTest {
 protected:
  // Two linked nodes at (0, 0) and (100, 0); sliders L, spring, repulsion.
  std::shared_ptr<NetworkClass> Pair(double distance = 100) {
    auto n = AddNetwork({"A", "B"}, {{0, 0}, {distance, 0}});
    Link(*n, 0, 1, 1);
    return n;
  }
  void Sliders(int64_t l, int64_t spring, int64_t repulsion) {
    state.SliderL.SetValue(l);
    state.SliderSpring.SetValue(spring);
    state.SliderRepulsive.SetValue(repulsion);
  }
  // Each call is one layout step over every node; the balance tests run 20000 of them so the pair
  // has settled within their 1e-9 tolerance.
  void Steps(NetworkClass& n, int count) {
    for (int s = 0; s < count; ++s) ComputeNetworkDiagramForces(state, n.nodes);
  }
  // Only x is compared because both nodes start on y = 0 and the force between them lies along
  // that line, so y stays 0, as the first test checks.
  static double Distance(const NetworkClass& n) { return std::abs(n.nodes[1]->x - n.nodes[0]->x); }
};

// The exact doubles pin the arithmetic of one step: with the nodes 100 apart, L at 50 and
// repulsion at 150, each node moves about 0.0204 inward by the same amount, since the two forces
// are equal and opposite.
TEST_F(ForceLayoutTest, OneStepOfTwoLinkedNodesGivesTheWorkedNumbers) {
  auto n = Pair();
  Sliders(50, 100, 150);
  Steps(*n, 1);
  EXPECT_EQ(n->nodes[0]->x, 0.020378372916897192);
  EXPECT_EQ(n->nodes[1]->x, 99.9796216270831);
  EXPECT_EQ(n->nodes[0]->y, 0);
  EXPECT_EQ(n->nodes[0]->force_x, -n->nodes[1]->force_x);
}

TEST_F(ForceLayoutTest, TheBalanceDistanceFollowsTheSliders) {
  struct Case {
    int64_t l, spring, repulsion;
    double distance;
  };
  // Repulsion and spring balance near 95.09; without repulsion the spring's length wins.
  for (const Case& c : {Case{50, 100, 150, 95.08885943426974}, Case{50, 100, 0, 50}, Case{120, 1000, 0, 120}}) {
    // With repulsion 0 the pair settles at the slider L itself (50, then 120), whatever the
    // spring; with repulsion 150 it rests farther out. The midpoint stays at 50 because the forces
    // on the two nodes cancel.
    auto n = Pair();
    Sliders(c.l, c.spring, c.repulsion);
    Steps(*n, 20000);
    EXPECT_NEAR(Distance(*n), c.distance, 1e-9) << c.l << " " << c.spring << " " << c.repulsion;
    EXPECT_NEAR((n->nodes[0]->x + n->nodes[1]->x) / 2, 50, 1e-9);
  }
}

// The three spring cases fit K_s = 25 raised to (spring − 1000) / 1000, giving 1/25 at 0, 1 at
// 1000 and 25 at 2000; K_r is the repulsion slider squared (300 gives 90000), and L is the slider
// unchanged.
TEST_F(ForceLayoutTest, TheSpringConstantRunsFromTwentyFifthToTwentyFive) {
  EXPECT_EQ(LayoutConstants::FromSliders(50, 0, 150).K_s, std::pow(25.0, -1.0));
  EXPECT_EQ(LayoutConstants::FromSliders(50, 1000, 150).K_s, 1);
  EXPECT_EQ(LayoutConstants::FromSliders(50, 2000, 150).K_s, 25);
  EXPECT_EQ(LayoutConstants::FromSliders(350, 0, 300).K_r, 90000);
  EXPECT_EQ(LayoutConstants::FromSliders(350, 0, 300).L, 350);
}

// After 200 steps the stiff pair still does not settle: at each step both nodes move the same
// longest distance in opposite directions, so the gap changes by twice it, about 7.75, while
// staying between 46 and 55.
TEST_F(ForceLayoutTest, AStiffSpringJumpsByTheLongestMoveAtEveryStep) {
  auto n = Pair(60);
  Sliders(50, 2000, 150);
  Steps(*n, 200);
  for (int s = 0; s < 6; ++s) {
    const double before = Distance(*n);
    Steps(*n, 1);
    EXPECT_NEAR(std::abs(Distance(*n) - before), 2 * std::sqrt(15.0), 1e-9);
    EXPECT_GT(Distance(*n), 46);
    EXPECT_LT(Distance(*n), 55);
  }
}

// The anchored node never leaves x = 0, yet the free node still stops at the balance distance of
// the free pair, so the anchored node keeps acting on it; the hidden node moves like any other.
TEST_F(ForceLayoutTest, AnAnchoredNodeStaysAndStillPushesAndPulls) {
  auto n = Pair();
  Node(*n, 0).anchored = 1;
  Node(*n, 1).highlight = -1;  // hidden nodes take part
  Sliders(50, 100, 150);
  Steps(*n, 20000);
  EXPECT_EQ(n->nodes[0]->x, 0);
  EXPECT_NEAR(n->nodes[1]->x, 95.08885943426974, 1e-9);
}

// A lone node has no partner to push or pull it, so it stays put; Label2 reports the constants and
// N, the count of nodes passed, which the empty list sets to 0.
TEST_F(ForceLayoutTest, OneNodeDoesNotMoveAndLabel2CountsIt) {
  auto n = AddNetwork({"A"}, {{10, 20}});
  Sliders(50, 1000, 150);
  Steps(*n, 1);
  EXPECT_EQ(n->nodes[0]->x, 10);
  EXPECT_EQ(n->nodes[0]->y, 20);
  EXPECT_EQ(state.Label2.Text(), "L: 50   K_r: 22500   K_s: 1  N: 1");
  ComputeNetworkDiagramForces(state, {});
  EXPECT_EQ(state.Label2.Text(), "L: 50   K_r: 22500   K_s: 1  N: 0");
  Sliders(350, 100, 300);
  ComputeNetworkDiagramForces(state, n->nodes);
  EXPECT_EQ(state.Label2.Text(), "L: 350   K_r: 90000   K_s: 0.05518919  N: 1");
}

// Node B's x is NaN; after ten steps A and C are still finite and A has moved, through its link to
// C. Two nodes on the same point have no direction between them, and neither moves.
TEST_F(ForceLayoutTest, ABadPositionSpreadsToNoOtherNode) {
  auto n = AddNetwork({"A", "B", "C"}, {{0, 0}, {std::nan(""), 5}, {100, 0}});
  Link(*n, 0, 1, 1);
  Link(*n, 2, 1, 1);
  Link(*n, 0, 2, 1);
  Steps(*n, 10);
  EXPECT_TRUE(std::isfinite(n->nodes[0]->x));
  EXPECT_TRUE(std::isfinite(n->nodes[2]->x));
  EXPECT_NE(n->nodes[0]->x, 0);
  auto same = AddNetwork({"D", "E"}, {{7, 7}, {7, 7}});
  Link(*same, 0, 1, 1);
  Steps(*same, 5);
  EXPECT_EQ(same->nodes[0]->x, 7);
  EXPECT_EQ(same->nodes[1]->x, 7);
}

// Random networks with coincident pairs, anchors and unsorted, repeated neighbour entries.
std::vector<std::shared_ptr<NetworkDiagramNodeClass>> RandomNodes(std::mt19937_64& rng, int n) {
  std::uniform_real_distribution<double> pos(-500, 4500);
  std::uniform_int_distribution<int> pick(0, n - 1);
  std::vector<std::shared_ptr<NetworkDiagramNodeClass>> nodes;
  for (int i = 0; i < n; ++i) {
    auto node = std::make_shared<NetworkDiagramNodeClass>();
    node->x = pos(rng);
    node->y = pos(rng);
    node->anchored = rng() % 10 == 0;
    nodes.push_back(node);
  }
  // Assigning the whole node copies its anchored flag too; the neighbour lists are still empty
  // here, so only the position and the flag are shared.
  if (n > 3) *nodes[3] = *nodes[1];  // two at the same point
  // About 2n tries with self pairs skipped; each link goes onto both nodes' lists, and a repeated
  // pair leaves duplicate entries in no sorted order.
  for (int e = 0; e < n * 2; ++e) {
    const int a = pick(rng), b = pick(rng);
    if (a == b) continue;
    nodes[static_cast<size_t>(a)]->neighbors.push_back(b);
    nodes[static_cast<size_t>(b)]->neighbors.push_back(a);
  }
  return nodes;
}

// Each node is copied into a new object so the plain run and the fast run never write to the same
// node.
std::vector<std::shared_ptr<NetworkDiagramNodeClass>> Copy(const std::vector<std::shared_ptr<NetworkDiagramNodeClass>>& a) {
  std::vector<std::shared_ptr<NetworkDiagramNodeClass>> b;
  for (const auto& node : a) b.push_back(std::make_shared<NetworkDiagramNodeClass>(*node));
  return b;
}

// Comparing bit patterns makes 0.0 and -0.0 differ and lets NaNs of the same bits match, unlike
// ==.
bool SameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

TEST(ForceLayoutIdentityTest, TheFastStepMatchesThePlainLoopsBitForBit) {
  std::mt19937_64 rng(20261212);
  // One lane, four in the plain build, four in the AVX2 build where the processor has it,
  // and the processor's best (eight with 512-bit vectors).
  const std::pair<int, bool> choices[] = {{1, false}, {4, false}, {4, true}, {0, true}};
  for (const auto& [lanes, avx2] : choices) {
  // The lane setting holds for every later LayoutStep until it is reset after the loops.
  SetLayoutLanesForTesting(lanes, avx2);
  for (int n : {2, 3, 4, 5, 7, 9, 31, 64, 129, 257, 300, 600}) {
    for (int threads : {1, 3, 8}) {
      const auto plain = RandomNodes(rng, n);
      const auto fast = Copy(plain);
      const LayoutConstants c = LayoutConstants::FromSliders(1 + static_cast<int64_t>(rng() % 350),
                                                             static_cast<int64_t>(rng() % 2001),
                                                             static_cast<int64_t>(rng() % 301));
      LayoutArrays arrays;
      // Gather copies the nodes into the arrays once; all five steps run on the arrays, and
      // Scatter writes positions and forces back only before the comparison.
      arrays.Gather(fast);
      for (int step = 0; step < 5; ++step) {
        PlainLayoutStep(plain, c);
        LayoutStep(arrays, c, threads);
      }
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
  // Passing 0 returns to the processor's best, so later tests do not run with the last lane
  // setting chosen here.
  SetLayoutLanesForTesting(0);
}

TEST(ForceLayoutIdentityTest, ACancelledStepMovesNoNodeAndTheNextStepIsTheSame) {
  std::mt19937_64 rng(42);
  const auto nodes = RandomNodes(rng, 300);
  const LayoutConstants c = LayoutConstants::FromSliders(50, 100, 150);
  LayoutArrays arrays;
  arrays.Gather(nodes);
  // The copy keeps the starting arrays so the cancelled steps can be shown to leave x and y
  // untouched.
  const LayoutArrays before = arrays;
  std::atomic<bool> cancel{true};
  for (int threads : {1, 3}) {
    // The cancel flag is already set, so the step returns false for one thread and for three and
    // leaves every position as it was.
    EXPECT_FALSE(LayoutStep(arrays, c, StepControl{threads, nullptr, &cancel}));
    EXPECT_EQ(arrays.x, before.x);
    EXPECT_EQ(arrays.y, before.y);
  }
  cancel = false;
  EXPECT_TRUE(LayoutStep(arrays, c, StepControl{3, nullptr, &cancel}));
  // One plain step on the untouched nodes matching the arrays bit for bit shows that the cancelled
  // calls left no trace.
  PlainLayoutStep(nodes, c);
  for (size_t i = 0; i < nodes.size(); ++i) ASSERT_TRUE(SameBits(nodes[i]->x, arrays.x[i])) << i;
}

}  // namespace
