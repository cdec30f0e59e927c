// "Auto Arrange" on a network too large for the window's thread: the timer's ticks hand
// over the steps that the background layout finished, and the nodes then hold exactly
// what as many plain steps give; changes made between ticks win over the steps; another
// network or other links drop the steps not yet shown; unticking stops the worker; a
// failed worker is dropped and unticks the box.
// The tests wait for the worker's allowed steps before each tick, so that every tick
// hands over a known number of steps.

#include <bit>
#include <functional>
#include <new>
#include <random>
#include <string>

#include "core/diagram/DiagramFixture.h"
#include "core/diagram/DiagramLayout.h"
#include "core/diagram/DiagramPick.h"
#include "core/state/BackgroundLayout.h"
#include "core/state/LayoutWorker.h"
#include "core/state/PlainLayoutStep.h"

using namespace skein;
using namespace skein::test;

namespace {

using Nodes = std::vector<std::shared_ptr<NetworkDiagramNodeClass>>;

constexpr int kLarge = static_cast<int>(kLayoutInlineNodes) + 88;

Nodes Copy(const Nodes& nodes) {
  Nodes copy;
  for (const auto& node : nodes) copy.push_back(std::make_shared<NetworkDiagramNodeClass>(*node));
  return copy;
}

bool SameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

class BackgroundLayoutTest : public DiagramTest {
 protected:
  // n members thrown near the middle, about two links each, every tenth anchored. The
  // counts are left out (as for a network too large for a matrix): the layout reads none.
  std::shared_ptr<NetworkClass> AddRandomNetwork(int n, uint64_t seed) {
    auto network = AddNetwork({}, {});
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> near(1898, 2198);
    for (int i = 0; i < n; ++i) {
      network->members.push_back("N" + std::to_string(i));
      auto node = std::make_shared<NetworkDiagramNodeClass>();
      node->x = near(rng);
      node->y = near(rng);
      node->anchored = i % 10 == 3;
      network->nodes.push_back(node);
    }
    for (int e = 0; e < 2 * n; ++e) {
      const auto a = static_cast<int32_t>(rng() % static_cast<uint64_t>(n));
      const auto b = static_cast<int32_t>(rng() % static_cast<uint64_t>(n));
      if (a != b) LinkNodes(*network, a, b);
    }
    return network;
  }
  static void LinkNodes(NetworkClass& network, int32_t a, int32_t b) {
    network.nodes[static_cast<size_t>(a)]->neighbors.push_back(b);
    network.nodes[static_cast<size_t>(b)]->neighbors.push_back(a);
  }

  void Select(int64_t index) { state.PopupMenuNetworks.SetListIndex(index); }
  LayoutConstants Constants() const {
    return LayoutConstants::FromSliders(state.SliderL.Value(), state.SliderSpring.Value(), state.SliderRepulsive.Value());
  }
  // A tick after the worker finished every step allowed so far.
  void SettledTick() {
    BackgroundLayoutOf(state).WaitForAllowedSteps();
    state.TimerComputeForces.Fire();
  }
  static void PlainSteps(const Nodes& nodes, const LayoutConstants& c, int steps) {
    for (int s = 0; s < steps; ++s) PlainLayoutStep(nodes, c);
  }
  static void ExpectSame(const Nodes& expected, const Nodes& actual, const std::string& what) {
    ASSERT_EQ(expected.size(), actual.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i) {
      const auto& e = *expected[i];
      const auto& a = *actual[i];
      ASSERT_TRUE(SameBits(e.x, a.x) && SameBits(e.y, a.y) && SameBits(e.force_x, a.force_x) &&
                  SameBits(e.force_y, a.force_y))
          << what << ": node " << i << " at (" << a.x << ", " << a.y << "), expected (" << e.x << ", " << e.y << ")";
    }
  }
};

TEST_F(BackgroundLayoutTest, EachTickShowsExactlyThePlainStepsFinishedSoFar) {
  auto network = AddRandomNetwork(kLarge, 7);
  Select(0);
  const Nodes expected = Copy(network->nodes);
  state.CheckBoxAutoArrange.SetValue(true);

  // The first tick only starts the worker: nothing is finished yet.
  state.TimerComputeForces.Fire();
  EXPECT_TRUE(BackgroundLayoutOf(state).Running());
  ExpectSame(expected, network->nodes, "before any step");
  EXPECT_EQ(state.Label2.Text(), "-");

  const LayoutConstants before = Constants();
  project().dirty = false;
  for (int tick = 1; tick <= 3; ++tick) {
    SettledTick();
    PlainSteps(expected, before, kLayoutStepsPerTick);
    ExpectSame(expected, network->nodes, "tick " + std::to_string(tick));
  }
  EXPECT_EQ(state.Label2.Text(), LayoutStatusText(before, kLarge));

  // A slider moved between ticks: the steps allowed before keep the old constants, the
  // ones after take the new.
  state.SliderL.SetValue(120);
  state.SliderRepulsive.SetValue(40);
  SettledTick();
  PlainSteps(expected, before, kLayoutStepsPerTick);
  ExpectSame(expected, network->nodes, "steps allowed before the slider moved");
  SettledTick();
  PlainSteps(expected, Constants(), kLayoutStepsPerTick);
  ExpectSame(expected, network->nodes, "steps after the slider moved");
  EXPECT_EQ(state.Label2.Text(), LayoutStatusText(Constants(), kLarge));
  EXPECT_FALSE(project().dirty);
}

TEST_F(BackgroundLayoutTest, ChangesBetweenTicksCountAsMadeJustAfterTheFinishedSteps) {
  struct Case {
    std::string name;
    std::function<void(const Nodes&)> change;
  };
  const std::vector<Case> cases = {
      {"a free node dragged", [](const Nodes& n) { n[5]->x = 1234, n[5]->y = 987; }},
      {"an anchored node dragged", [](const Nodes& n) { n[3]->x = 1500, n[3]->y = 1500; }},
      {"a node anchored", [](const Nodes& n) { n[7]->anchored = 1; }},
      {"a node freed", [](const Nodes& n) { n[13]->anchored = 0; }},
      {"every node replotted",
       [](const Nodes& n) {
         for (size_t i = 0; i < n.size(); ++i) n[i]->x = 1900 + static_cast<double>(i % 300), n[i]->y = 1400;
       }},
  };
  for (const Case& c : cases) {
    auto network = AddRandomNetwork(kLarge, 11);
    Select(static_cast<int64_t>(project().networks.size()) - 1);
    const Nodes expected = Copy(network->nodes);
    state.CheckBoxAutoArrange.SetValue(true);
    state.TimerComputeForces.Fire();
    BackgroundLayoutOf(state).WaitForAllowedSteps();

    // Made while the worker's steps were finished but not yet shown.
    c.change(network->nodes);
    state.TimerComputeForces.Fire();
    PlainSteps(expected, Constants(), kLayoutStepsPerTick);
    c.change(expected);
    ExpectSame(expected, network->nodes, c.name + ", the tick after it");

    // The worker went on from the nodes as they were then.
    SettledTick();
    PlainSteps(expected, Constants(), kLayoutStepsPerTick);
    ExpectSame(expected, network->nodes, c.name + ", the steps after it");
    state.CheckBoxAutoArrange.SetValue(false);
  }
}

TEST_F(BackgroundLayoutTest, TheDraggedNodeKeepsThePointerAndTheLayoutGoesOnAround) {
  auto network = AddRandomNetwork(kLarge, 5);
  Select(0);
  const Nodes expected = Copy(network->nodes);
  state.CheckBoxAutoArrange.SetValue(true);
  state.TimerComputeForces.Fire();
  SettledTick();
  PlainSteps(expected, Constants(), kLayoutStepsPerTick);

  // The press picks node 0 through the window's own handlers; the drag puts it under the pointer.
  BackgroundLayoutOf(state).WaitForAllowedSteps();
  state.clickedNode = network->nodes[0];
  Canvas1_MouseDrag(state, 30, 40);
  const PointD pointer{30.0 + static_cast<double>(network->translateX), 40.0 + static_cast<double>(network->translateY)};
  EXPECT_TRUE(project().dirty);
  state.TimerComputeForces.Fire();
  PlainSteps(expected, Constants(), kLayoutStepsPerTick);
  expected[0]->x = pointer.x;
  expected[0]->y = pointer.y;
  ExpectSame(expected, network->nodes, "the tick during the drag");
  EXPECT_EQ(network->nodes[0]->x, pointer.x);

  // After the release the free node moves with the layout again.
  Canvas1_MouseUp(state);
  SettledTick();
  PlainSteps(expected, Constants(), kLayoutStepsPerTick);
  ExpectSame(expected, network->nodes, "the tick after the release");
  EXPECT_NE(network->nodes[0]->x, pointer.x);
}

TEST_F(BackgroundLayoutTest, AnotherNetworkOrOtherLinksDropTheStepsNotYetShown) {
  struct Case {
    std::string name;
    std::function<void(NetworkClass&)> change;
    std::function<void()> undo;
  };
  const std::vector<Case> cases = {
      {"another network selected", [this](NetworkClass&) { Select(1); }, [this] { Select(0); }},
      {"no network selected", [this](NetworkClass&) { Select(-1); }, [this] { Select(0); }},
      {"a link added", [](NetworkClass& n) { LinkNodes(n, 1, kLarge - 1); }, nullptr},
      {"a node added", [](NetworkClass& n) { n.nodes.push_back(std::make_shared<NetworkDiagramNodeClass>()); },
       nullptr},
  };
  for (const Case& c : cases) {
    project().networks.clear();
    state.PopupMenuNetworks.DeleteAllRows();
    auto network = AddRandomNetwork(kLarge, 3);
    AddRandomNetwork(kLarge + 1, 4);
    Select(0);
    const Nodes start = Copy(network->nodes);
    state.CheckBoxAutoArrange.SetValue(true);
    state.TimerComputeForces.Fire();
    BackgroundLayoutOf(state).WaitForAllowedSteps();

    c.change(*network);
    state.TimerComputeForces.Fire();
    for (size_t i = 0; i < start.size(); ++i) {
      ASSERT_TRUE(SameBits(start[i]->x, network->nodes[i]->x)) << c.name << ": node " << i << " moved";
    }
    // The worker starts again from the nodes as they are.
    if (c.undo) {
      c.undo();
      state.TimerComputeForces.Fire();
    }
    const Nodes expected = Copy(network->nodes);
    SettledTick();
    PlainSteps(expected, Constants(), kLayoutStepsPerTick);
    ExpectSame(expected, network->nodes, c.name);
    state.CheckBoxAutoArrange.SetValue(false);
  }
}

TEST_F(BackgroundLayoutTest, UntickingOrASmallNetworkStopsTheWorkerAndNothingMovesAfter) {
  auto large = AddRandomNetwork(3000, 9);
  auto small = AddRandomNetwork(40, 10);
  Select(0);
  state.CheckBoxAutoArrange.SetValue(true);
  state.TimerComputeForces.Fire();
  SettledTick();  // 75 steps of 3,000 nodes shown, the worker busy with the next ones
  ASSERT_TRUE(BackgroundLayoutOf(state).Running());

  state.CheckBoxAutoArrange.SetValue(false);
  EXPECT_FALSE(BackgroundLayoutOf(state).Running());
  EXPECT_FALSE(state.TimerComputeForces.Running());
  const Nodes shown = Copy(large->nodes);
  BackgroundLayoutOf(state).WaitForAllowedSteps();
  ExpectSame(shown, large->nodes, "after unticking");

  // A small network's tick runs its steps at once, and stops the worker of a large one.
  state.CheckBoxAutoArrange.SetValue(true);
  state.TimerComputeForces.Fire();
  ASSERT_TRUE(BackgroundLayoutOf(state).Running());
  Select(1);
  const Nodes expected = Copy(small->nodes);
  state.TimerComputeForces.Fire();
  EXPECT_FALSE(BackgroundLayoutOf(state).Running());
  PlainSteps(expected, Constants(), kLayoutStepsPerTick);
  ExpectSame(expected, small->nodes, "the small network's tick");
}

// The worker's first hand-over fails, as when memory runs out in it.
TEST_F(BackgroundLayoutTest, AFailedWorkerIsReportedOnceAndDroppedAndTheNextTickStartsAfresh) {
  auto network = AddRandomNetwork(kLarge, 14);
  const Nodes expected = Copy(network->nodes);
  BackgroundLayout layout;
  LayoutWorker::FailHandOversForTests(1);
  layout.Tick(network, Constants(), kLayoutStepsPerTick);
  layout.WaitForAllowedSteps();
  EXPECT_THROW(layout.Tick(network, Constants(), kLayoutStepsPerTick), std::bad_alloc);
  EXPECT_FALSE(layout.Running());
  ExpectSame(expected, network->nodes, "after the failure");

  // A fresh worker from the nodes as they are.
  EXPECT_FALSE(layout.Tick(network, Constants(), kLayoutStepsPerTick).has_value());
  layout.WaitForAllowedSteps();
  EXPECT_TRUE(layout.Tick(network, Constants(), kLayoutStepsPerTick).has_value());
  PlainSteps(expected, Constants(), kLayoutStepsPerTick);
  ExpectSame(expected, network->nodes, "the tick after the fresh start");
}

TEST_F(BackgroundLayoutTest, AFailedLayoutUnticksAutoArrangeAndTickingAgainMovesTheNodes) {
  auto network = AddRandomNetwork(kLarge, 15);
  Select(0);
  const Nodes expected = Copy(network->nodes);
  state.CheckBoxAutoArrange.SetValue(true);
  project().dirty = false;
  LayoutWorker::FailHandOversForTests(1);
  state.TimerComputeForces.Fire();
  BackgroundLayoutOf(state).WaitForAllowedSteps();
  EXPECT_THROW(state.TimerComputeForces.Fire(), std::bad_alloc);
  EXPECT_FALSE(state.CheckBoxAutoArrange.Value());
  EXPECT_FALSE(state.TimerComputeForces.Running());
  EXPECT_FALSE(BackgroundLayoutOf(state).Running());
  EXPECT_FALSE(project().dirty);  // the program stopped it; the project is as it was
  ExpectSame(expected, network->nodes, "after the failure");

  state.CheckBoxAutoArrange.SetValue(true);
  state.TimerComputeForces.Fire();
  SettledTick();
  PlainSteps(expected, Constants(), kLayoutStepsPerTick);
  ExpectSame(expected, network->nodes, "ticked again");
}

TEST_F(BackgroundLayoutTest, AWindowClosedWhileTheWorkerRunsWaitsForIt) {
  AppState otherApp;
  auto closing = std::make_unique<WindowState>(otherApp);
  closing->theDataSet = MakeNewDataSet();
  BindDiagramHandlers(*closing);
  auto network = AddRandomNetwork(4000, 12);
  closing->theDataSet->networks.push_back(network);
  closing->PopupMenuNetworks.AddRow(network->name);
  closing->PopupMenuNetworks.SetListIndex(0);
  closing->CheckBoxAutoArrange.SetValue(true);
  closing->TimerComputeForces.Fire();
  closing->TimerComputeForces.Fire();
  ASSERT_TRUE(BackgroundLayoutOf(*closing).Running());
  const Nodes before = Copy(network->nodes);
  closing.reset();  // the worker is joined here; its arrays go with it
  ExpectSame(before, network->nodes, "after the window went");
}

}  // namespace
