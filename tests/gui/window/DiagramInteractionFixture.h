#pragma once
// A window state with one shown network whose nodes sit where a test puts them, and
// messages between its members.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/model/Records.h"
#include "core/shell/AppState.h"
#include "core/state/WindowState.h"

namespace skein::test {

class DiagramInteractionFixture : public ::testing::Test {
 protected:
  DiagramInteractionFixture() : state(app) { state.theDataSet = MakeNewDataSet(); }

  DataSetClass& project() { return *state.theDataSet; }

  // A network of these members, node j at (x, y) of points[j]; selected in the menu.
  std::shared_ptr<NetworkClass> Network(std::vector<std::string> members, std::vector<PointD> points,
                                        std::vector<std::string> frequencyStrings = {}) {
    auto n = std::make_shared<NetworkClass>();
    n->name = "Network " + std::to_string(project().networks.size() + 1);
    n->number = static_cast<int64_t>(project().networks.size());
    n->members.assign(members.begin(), members.end());
    for (size_t j = 0; j < n->members.size(); ++j) {
      auto node = std::make_shared<NetworkDiagramNodeClass>();
      if (j < points.size()) {
        node->x = points[j].x;
        node->y = points[j].y;
      }
      n->nodes.push_back(node);
    }
    n->frequencyStrings = std::move(frequencyStrings);
    project().networks.push_back(n);
    state.PopupMenuNetworks.AddRow(n->name);
    if (state.PopupMenuNetworks.ListIndex() < 0) state.PopupMenuNetworks.SetListIndex(0);
    return n;
  }

  void Message(const std::string& to, const std::string& from, double frequency, const std::string& mode) {
    auto m = std::make_shared<MessageClass>();
    m->toCallsign = to;
    m->fromCallsign = from;
    m->frequency = frequency;
    m->mode = mode;
    project().messages.push_back(m);
  }

  // Edge records as a drawing of `network` leaves them: (to, from) member pairs.
  void Drawn(const std::shared_ptr<NetworkClass>& network, const std::vector<std::pair<int, int>>& edges) {
    state.lineCoordinates.edges.clear();
    for (const auto& [to, from] : edges) {
      const auto& a = *network->nodes[static_cast<size_t>(to)];
      const auto& b = *network->nodes[static_cast<size_t>(from)];
      state.lineCoordinates.edges.push_back({{a.x, a.y}, {b.x, b.y}, to, from});
    }
    state.lineCoordinates.network = network;
    state.lineCoordinates.project = state.theDataSet;
  }

  AppState app;
  WindowState state;
};

}  // namespace skein::test
