#pragma once
// A small project to run the maintenance steps on: messages, networks with one node
// per member, and the changes log they write to.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/model/Records.h"
#include "core/shell/AppState.h"
#include "core/state/WindowState.h"

namespace skein::test {

class MaintenanceFixture : public ::testing::Test {
 protected:
  MaintenanceFixture() : state(app) { state.theDataSet = MakeNewDataSet(); }

  DataSetClass& project() { return *state.theDataSet; }

  std::shared_ptr<MessageClass> Message(const std::string& from, const std::string& to, int64_t networkNumber = 0,
                                        double frequency = 7000) {
    auto m = std::make_shared<MessageClass>();
    m->fromCallsign = from;
    m->toCallsign = to;
    m->frequency = frequency;
    m->mode = "USB";
    m->networkNumber = networkNumber;
    project().messages.push_back(m);
    return m;
  }

  // A network with one fresh node per member; x of node j is j, so nodes are told apart.
  std::shared_ptr<NetworkClass> Network(int64_t number, std::vector<std::string> members, std::string name = {}) {
    auto n = std::make_shared<NetworkClass>();
    n->number = number;
    n->name = name.empty() ? "Network " + std::to_string(number) : name;
    for (size_t j = 0; j < members.size(); ++j) {
      auto node = std::make_shared<NetworkDiagramNodeClass>();
      node->x = static_cast<double>(j);
      n->nodes.push_back(node);
    }
    n->members.assign(members.begin(), members.end());
    project().networks.push_back(n);
    if (number > project().lastNetworkNumber) project().lastNetworkNumber = number;
    return n;
  }

  void Pair(const std::string& a, const std::string& b) {
    auto p = std::make_shared<CallsignPairClass>();
    p->callsign1 = a;
    p->callsign2 = b;
    project().callsignPairsToMerge.push_back(p);
  }

  std::vector<std::string> NetworkNames() {
    std::vector<std::string> names;
    for (const auto& n : project().networks) names.push_back(n->name);
    return names;
  }

  std::vector<std::string> MessagePairs() {
    std::vector<std::string> texts;
    for (const auto& m : project().messages) texts.push_back(m->fromCallsign + ">" + m->toCallsign);
    return texts;
  }

  AppState app;
  WindowState state;
};

}  // namespace skein::test
