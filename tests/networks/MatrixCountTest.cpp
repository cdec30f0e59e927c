// All networks counted together (side by side on a few threads) against each network
// recounted alone in list order, on generated busy projects: the same dense matrices, the
// same sparse entries and wide counts, and the same neighbour lists, also where one node
// stands in several member lists.

#include <gtest/gtest.h>

#include <random>
#include <tuple>

#include "networks/NetworkBuildFixture.h"
#include "networks/NetworkMatrices.h"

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
      m->toCallsign = pick(25) == 0 ? m->fromCallsign : "S" + std::to_string(pick(stations + 30));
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

}  // namespace
}  // namespace skein::test
