#pragma once
// A window state with an empty project, the network view and the diagram's handlers bound, and builders
// for small networks: members with node positions, and message counts between them.

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/diagram/DiagramBindings.h"
#include "core/model/Records.h"
#include "core/networkview/NetworkView.h"
#include "core/shell/AppState.h"
#include "core/state/WindowState.h"

namespace skein::test {

class DiagramTest : public ::testing::Test {
 protected:
  DiagramTest() {
    state.theDataSet = MakeNewDataSet();
    ConnectNetworkView(state);
    BindDiagramHandlers(state);
  }

  DataSetClass& project() { return *state.theDataSet; }

  // A network of these members with nodes at these positions; counts all 0.
  std::shared_ptr<NetworkClass> AddNetwork(std::vector<std::string> members, std::vector<PointD> at) {
    auto network = std::make_shared<NetworkClass>();
    network->name = "Network " + std::to_string(project().networks.size() + 1);
    network->number = static_cast<int64_t>(project().networks.size());
    network->members.assign(members.begin(), members.end());
    const size_t n = members.size();
    network->toFromArray.assign(n, std::vector<int64_t>(n, 0));
    for (size_t i = 0; i < n; ++i) {
      auto node = std::make_shared<NetworkDiagramNodeClass>();
      if (i < at.size()) {
        node->x = at[i].x;
        node->y = at[i].y;
      }
      network->nodes.push_back(node);
    }
    project().networks.push_back(network);
    state.PopupMenuNetworks.AddRow(network->name);
    return network;
  }

  // `count` messages to member `to` from member `from`; the nodes become neighbours.
  static void Link(NetworkClass& network, int64_t to, int64_t from, int64_t count) {
    network.toFromArray[static_cast<size_t>(to)][static_cast<size_t>(from)] = count;
    auto& a = network.nodes[static_cast<size_t>(to)]->neighbors;
    auto& b = network.nodes[static_cast<size_t>(from)]->neighbors;
    if (to != from && std::find(a.begin(), a.end(), from) == a.end()) {
      a.push_back(from);
      b.push_back(to);
    }
  }

  NetworkDiagramNodeClass& Node(NetworkClass& network, size_t i) { return *network.nodes[i]; }

  AppState app;
  WindowState state{app};
};

}  // namespace skein::test
