// The layout step as the diagram runs it with the sliders' constants: the worked numbers
// of two linked nodes, the balance distances, the oscillation of a stiff spring, anchors,
// Label2, and a bad position that must not spread.

#include <cmath>

#include "core/diagram/DiagramFixture.h"
#include "core/diagram/DiagramLayout.h"
#include "core/state/ForceLayout.h"

using namespace skein;
using namespace skein::test;

namespace {

class ForceLayoutTest : public DiagramTest {
 protected:
  // Two linked nodes at (0, 0) and (100, 0); sliders L, spring, repulsion.
  std::shared_ptr<NetworkClass> Pair(double distance = 100) {
    // Link(n, 0, 1, 1): A receives one message from B.
    auto n = AddNetwork({"A", "B"}, {{0, 0}, {distance, 0}});
    Link(*n, 0, 1, 1);
    return n;
  }
  void Sliders(int64_t l, int64_t spring, int64_t repulsion) {
    state.SliderL.SetValue(l);
    state.SliderSpring.SetValue(spring);
    state.SliderRepulsive.SetValue(repulsion);
  }
  void Steps(NetworkClass& n, int count) {
    // One call is one layout step over the node list, using the current sliders. It also rewrites
    // Label2.
    for (int s = 0; s < count; ++s) ComputeNetworkDiagramForces(state, n.nodes);
  }
  // Only x is measured, because a pair that starts on the x-axis stays on it.
  static double Distance(const NetworkClass& n) { return std::abs(n.nodes[1]->x - n.nodes[0]->x); }
};

TEST_F(ForceLayoutTest, OneStepOfTwoLinkedNodesGivesTheWorkedNumbers) {
  auto n = Pair();
  Sliders(50, 100, 150);
  Steps(*n, 1);
  // Each node moves about 0.0204 toward the other, by the same amount, since their forces are
  // equal and opposite.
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
    auto n = Pair();
    Sliders(c.l, c.spring, c.repulsion);
    Steps(*n, 20000);
    EXPECT_NEAR(Distance(*n), c.distance, 1e-9) << c.l << " " << c.spring << " " << c.repulsion;
    // The midpoint stays at 50: the pair pulls or pushes symmetrically and never drifts.
    EXPECT_NEAR((n->nodes[0]->x + n->nodes[1]->x) / 2, 50, 1e-9);
  }
}

TEST_F(ForceLayoutTest, TheSpringConstantRunsFromTwentyFifthToTwentyFive) {
  // The spring slider maps to K_s = 25^((spring - 1000) / 1000), giving 1/25, 1 and 25 here.
  // Spring 100 gives 25^-0.9, about 0.0552, as Label2 shows below. K_r is the repulsion slider
  // squared: 300^2 = 90000.
  EXPECT_EQ(LayoutConstants::FromSliders(50, 0, 150).K_s, std::pow(25.0, -1.0));
  EXPECT_EQ(LayoutConstants::FromSliders(50, 1000, 150).K_s, 1);
  EXPECT_EQ(LayoutConstants::FromSliders(50, 2000, 150).K_s, 25);
  EXPECT_EQ(LayoutConstants::FromSliders(350, 0, 300).K_r, 90000);
  EXPECT_EQ(LayoutConstants::FromSliders(350, 0, 300).L, 350);
}

TEST_F(ForceLayoutTest, AStiffSpringJumpsByTheLongestMoveAtEveryStep) {
  auto n = Pair(60);
  Sliders(50, 2000, 150);
  Steps(*n, 200);
  for (int s = 0; s < 6; ++s) {
    const double before = Distance(*n);
    Steps(*n, 1);
    // The distance changes by exactly 2√15, about 7.75, each step: both nodes move √15 in opposite
    // directions. So the pair keeps jumping across its balance and stays between 46 and 55.
    EXPECT_NEAR(std::abs(Distance(*n) - before), 2 * std::sqrt(15.0), 1e-9);
    EXPECT_GT(Distance(*n), 46);
    EXPECT_LT(Distance(*n), 55);
  }
}

TEST_F(ForceLayoutTest, AnAnchoredNodeStaysAndStillPushesAndPulls) {
  auto n = Pair();
  Node(*n, 0).anchored = 1;
  Node(*n, 1).highlight = -1;  // hidden nodes take part
  Sliders(50, 100, 150);
  Steps(*n, 20000);
  EXPECT_EQ(n->nodes[0]->x, 0);
  // With A pinned, B alone settles at the same balance distance the free pair reached.
  EXPECT_NEAR(n->nodes[1]->x, 95.08885943426974, 1e-9);
}

TEST_F(ForceLayoutTest, OneNodeDoesNotMoveAndLabel2CountsIt) {
  auto n = AddNetwork({"A"}, {{10, 20}});
  Sliders(50, 1000, 150);
  Steps(*n, 1);
  EXPECT_EQ(n->nodes[0]->x, 10);
  EXPECT_EQ(n->nodes[0]->y, 20);
  EXPECT_EQ(state.Label2.Text(), "L: 50   K_r: 22500   K_s: 1  N: 1");
  // With an empty list, N drops to 0 while the constants still show.
  ComputeNetworkDiagramForces(state, {});
  EXPECT_EQ(state.Label2.Text(), "L: 50   K_r: 22500   K_s: 1  N: 0");
  Sliders(350, 100, 300);
  ComputeNetworkDiagramForces(state, n->nodes);
  EXPECT_EQ(state.Label2.Text(), "L: 350   K_r: 90000   K_s: 0.05518919  N: 1");
}

TEST_F(ForceLayoutTest, ABadPositionSpreadsToNoOtherNode) {
  // B's x is NaN. A and C must still move, as A's change from 0 shows, yet stay finite.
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
  // Two linked nodes on the same point have no direction between them, so neither moves.
  EXPECT_EQ(same->nodes[0]->x, 7);
  EXPECT_EQ(same->nodes[1]->x, 7);
}

}  // namespace
