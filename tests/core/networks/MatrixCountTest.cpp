// All networks counted together (side by side on a few threads) against each network
// recounted alone in list order, on generated busy projects: the same dense matrices, the
// same sparse entries and wide counts, and the same neighbour lists, also where one node
// stands in several member lists.

#include <gtest/gtest.h>

#include <random>
#include <tuple>

#include "core/networks/NetworkBuildFixture.h"
#include "core/networks/NetworkMatrices.h"

namespace skein::test {
namespace {

struct SharingCase {
  const char* title;
  bool nodeInTwoNetworks;  // one node object in three networks
  bool nodeTwiceInOne;     // one node object at two positions of a large network
  bool nodeKeptAside;      // a node the set-aside list holds too
  bool networkTwice;       // the same network twice in the list
};

const SharingCase kSharingCases[] = {
    {"every node its own", false, false, false, false},
    {"a node in three networks", true, false, false, false},
    {"a node twice in one network", false, true, false, false},
    {"a node also kept aside", false, false, true, false},
    {"a network twice in the list", false, false, false, true},
    {"all of them", true, true, true, true},
};

// A project of dense and sparse networks with overlapping members, messages among them
// and a few strangers; the same seed makes the same project.
struct BusyProject {
  AppState app;
  WindowState state{app};
  std::shared_ptr<NetworkDiagramNodeClass> keptAside;

  BusyProject(uint64_t seed, const SharingCase& c) {
    state.theDataSet = MakeNewDataSet();
    DataSetClass& p = *state.theDataSet;
    std::mt19937_64 rng(seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); };
    const int stations = static_cast<int>(kDenseMatrixMemberLimit) * 2;
    const int sizes[] = {static_cast<int>(kDenseMatrixMemberLimit) + 60, 30, static_cast<int>(kDenseMatrixMemberLimit) + 200,
                         1, 0, 400, static_cast<int>(kDenseMatrixMemberLimit) + 1};
    for (int size : sizes) {
      auto n = std::make_shared<NetworkClass>();
      n->number = static_cast<int64_t>(p.networks.size());
      n->name = "N" + std::to_string(n->number);
      for (int j = 0; j < size; ++j) {
        n->members.push_back("S" + std::to_string(pick(stations)));
        n->nodes.push_back(std::make_shared<NetworkDiagramNodeClass>());
      }
      p.networks.push_back(n);
    }
    auto& nets = p.networks;
    if (c.nodeInTwoNetworks) nets[1]->nodes[3] = nets[5]->nodes[3] = nets[0]->nodes[5];
    if (c.nodeTwiceInOne) nets[2]->nodes[40] = nets[2]->nodes[7];
    if (c.nodeKeptAside) keptAside = nets[6]->nodes[9];
    if (c.networkTwice) nets.push_back(nets[2]);
    for (int i = 0; i < 60000; ++i) {
      auto m = std::make_shared<MessageClass>();
      m->fromCallsign = "S" + std::to_string(pick(stations + 30));
      m->toCallsign = pick(25) == 0 ? m->fromCallsign.str() : "S" + std::to_string(pick(stations + 30));
      p.messages.push_back(m);
    }
  }
};

std::vector<std::tuple<int32_t, int32_t, uint32_t>> Cells(const NetworkClass& network) {
  std::vector<std::tuple<int32_t, int32_t, uint32_t>> cells;
  for (const auto& e : network.toFromSparse) cells.emplace_back(e.to, e.from, e.count);
  return cells;
}

TEST(MatrixCountTest, CountingAllNetworksTogetherEqualsCountingEachAloneInOrder) {
  for (const auto& c : kSharingCases) {
    for (uint64_t seed = 1; seed <= 3; ++seed) {
      SCOPED_TRACE(std::string(c.title) + ", seed " + std::to_string(seed));
      BusyProject together(seed, c), alone(seed, c);
      BuildMatricesAndNeighbors(together.state);
      for (const auto& network : alone.state.theDataSet->networks)
        RecountNetworkMatrix(*network, alone.state.theDataSet->messages);
      const auto& a = together.state.theDataSet->networks;
      const auto& b = alone.state.theDataSet->networks;
      ASSERT_EQ(a.size(), b.size());
      for (size_t k = 0; k < a.size(); ++k) {
        SCOPED_TRACE("network " + std::to_string(k));
        EXPECT_EQ(a[k]->toFromArray, b[k]->toFromArray);
        EXPECT_EQ(Cells(*a[k]), Cells(*b[k]));
        EXPECT_EQ(a[k]->toFromWideCounts, b[k]->toFromWideCounts);
        ASSERT_EQ(a[k]->nodes.size(), b[k]->nodes.size());
        for (size_t j = 0; j < a[k]->nodes.size(); ++j)
          ASSERT_EQ(a[k]->nodes[j]->neighbors, b[k]->nodes[j]->neighbors) << "node " << j;
      }
      EXPECT_EQ(a[0]->toFromArray.empty(), true);
      EXPECT_FALSE(a[0]->toFromSparse.empty());
    }
  }
}

// Every node of the project held by a second pointer as well: each count then fills every
// list at once, in one pass in list order.
std::vector<std::shared_ptr<NetworkDiagramNodeClass>> HoldEveryNode(const DataSetClass& p) {
  std::vector<std::shared_ptr<NetworkDiagramNodeClass>> held;
  for (const auto& network : p.networks) held.insert(held.end(), network->nodes.begin(), network->nodes.end());
  return held;
}

std::vector<std::vector<int32_t>> Lists(const NetworkClass& network) {
  std::vector<std::vector<int32_t>> lists;
  for (const auto& node : network.nodes) lists.emplace_back(node->neighbors);
  return lists;
}

// A large network's lists wait for their first read unless a node is held elsewhere too;
// read, they equal the lists of the same project counted with every list filled at once.
TEST(MatrixCountTest, ListsLeftForTheirFirstReadEqualListsFilledAtOnce) {
  for (const auto& c : {kSharingCases[0], kSharingCases[5]}) {
    for (uint64_t seed = 1; seed <= 2; ++seed) {
      SCOPED_TRACE(std::string(c.title) + ", seed " + std::to_string(seed));
      BusyProject later(seed, c), atOnce(seed, c);
      const auto held = HoldEveryNode(*atOnce.state.theDataSet);
      BuildMatricesAndNeighbors(later.state);
      BuildMatricesAndNeighbors(atOnce.state);
      const auto& a = later.state.theDataSet->networks;
      const auto& b = atOnce.state.theDataSet->networks;
      EXPECT_TRUE(a[0]->nodes[0]->neighbors.IsPending());
      EXPECT_FALSE(b[0]->nodes[0]->neighbors.IsPending());
      for (size_t k = 0; k < a.size(); ++k) {
        SCOPED_TRACE("network " + std::to_string(k));
        const bool large = a[k]->toFromArray.empty();
        for (size_t j = 0; j < a[k]->nodes.size(); ++j) {
          EXPECT_FALSE(!large && a[k]->nodes[j]->neighbors.IsPending());
          ASSERT_EQ(a[k]->nodes[j]->neighbors, b[k]->nodes[j]->neighbors) << "node " << j;
        }
      }
      // A network recounted alone does the same.
      for (const auto& network : a) RecountNetworkMatrix(*network, later.state.theDataSet->messages);
      for (const auto& network : b) RecountNetworkMatrix(*network, atOnce.state.theDataSet->messages);
      EXPECT_TRUE(a[2]->nodes[0]->neighbors.IsPending());
      for (size_t k = 0; k < a.size(); ++k) ASSERT_EQ(Lists(*a[k]), Lists(*b[k])) << "network " << k;
    }
  }
}

// A list left for its first read keeps meaning what it meant at its count: a copy of it after
// a recount of its network, and the nodes kept aside after the network is gone.
TEST(MatrixCountTest, AListLeftForItsFirstReadKeepsTheMeaningOfItsCount) {
  BusyProject later(4, kSharingCases[0]), atOnce(4, kSharingCases[0]);
  const auto held = HoldEveryNode(*atOnce.state.theDataSet);
  BuildMatricesAndNeighbors(later.state);
  BuildMatricesAndNeighbors(atOnce.state);
  auto& a = later.state.theDataSet->networks;
  const auto& b = atOnce.state.theDataSet->networks;
  const auto counted = Lists(*b[0]);
  std::vector<NeighborList> copies;
  for (const auto& node : a[0]->nodes) copies.push_back(node->neighbors);
  ASSERT_TRUE(copies[0].IsPending());

  // More messages among the network's members, then a recount of the network.
  for (BusyProject* project : {&later, &atOnce}) {
    auto& p = *project->state.theDataSet;
    const auto& members = p.networks[0]->members;
    for (size_t j = 0; j + 100 < members.size(); j += 3) {
      auto m = std::make_shared<MessageClass>();
      m->toCallsign = members[j];
      m->fromCallsign = members[j + 100];
      p.messages.push_back(m);
    }
    RecountNetworkMatrix(*p.networks[0], p.messages);
  }
  const auto recounted = Lists(*b[0]);
  ASSERT_NE(recounted, counted);
  EXPECT_EQ(Lists(*a[0]), recounted);
  for (size_t j = 0; j < copies.size(); ++j) ASSERT_EQ(copies[j], counted[j]) << "node " << j;

  // The network goes; its nodes are kept aside.
  const std::vector<std::shared_ptr<NetworkDiagramNodeClass>> aside = a[0]->nodes;
  const std::weak_ptr<NetworkClass> gone = a[0];
  a.erase(a.begin());
  later.state.PopupMenuNetworks.DeleteAllRows();
  ASSERT_TRUE(gone.expired());
  for (size_t j = 0; j < aside.size(); ++j) {
    ASSERT_EQ(aside[j]->neighbors, recounted[j]) << "node " << j;
    ASSERT_EQ(copies[j], counted[j]) << "node " << j;
  }
}

}  // namespace
}  // namespace skein::test
