/*
 * Sets up a fresh project inside a window state for network-building tests, with a random source
 * whose output is scripted. The fixture's helpers each append one record (message, sounding,
 * lone-to, network or merge pair) to the project and return it so a test can adjust it further.
 * Shapes and MenuRows read the networks and the popup menu back as plain values to compare against
 * expectations. Every helper reaches the project through project(), which depends on the
 * constructor having already installed theDataSet.
 */
#pragma once
// A project to build networks on, with a random source that hands out a known sequence
// and remembers each range it was asked for.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <unordered_map>
#include <string>
#include <utility>
#include <vector>

#include "core/model/Records.h"
#include "core/platform/Random.h"
#include "core/shell/AppState.h"
#include "core/state/WindowState.h"

namespace skein::test {

// Returns lo + the number of the call, clamped into the range, so each node's position
// tells in which order it was drawn.
class ScriptedRandom : public RandomSource {
 public:
  // The range is recorded before the value is computed, so the first call yields lo. For example,
  // a first call InRange(5, 10) returns 5, and a third call InRange(0, 1) computes 0 + 2 = 2,
  // which exceeds hi and becomes 1. Values can never fall below lo.
  int64_t InRange(int64_t lo, int64_t hi) override {
    ranges.emplace_back(lo, hi);
    const int64_t value = lo + static_cast<int64_t>(ranges.size() - 1);
    return value > hi ? hi : value;
  }
  // Holds every requested (lo, hi) in call order; its size is also the call counter that InRange
  // offsets from.
  std::vector<std::pair<int64_t, int64_t>> ranges;
};

// Holds a value copy of a network's number, name and members, so EXPECT_EQ can compare whole
// networks through the defaulted equality.
struct NetworkShape {
  int64_t number;
  std::string name;
  std::vector<std::string> members;
  bool operator==(const NetworkShape&) const = default;
};

// Googletest finds this overload to print a NetworkShape readably when an assertion fails.
inline void PrintTo(const NetworkShape& n, std::ostream* os) {
  *os << "{" << n.number << ", \"" << n.name << "\", [";
  for (const auto& m : n.members) *os << m << " ";
  *os << "]}";
}

class NetworkBuildFixture : public ::testing::Test {
 protected:
  // Members initialise in declaration order, and app is declared before state, so app already
  // exists when state is built from it.
  NetworkBuildFixture() : state(app) {
    state.theDataSet = MakeNewDataSet();
    random = std::make_shared<ScriptedRandom>();
    // The fixture keeps its own pointer to the scripted source so tests can inspect ranges after
    // the code under test has drawn from it.
    state.rand = random;
    state.removeUnusedNodesDict =
        std::make_shared<std::unordered_map<std::string, std::shared_ptr<NetworkDiagramNodeClass>>>();
  }

  DataSetClass& project() { return *state.theDataSet; }

  // Defaults to 7000, USB and timestamp 0, so tests only state the fields that matter to them.
  std::shared_ptr<MessageClass> Message(const std::string& from, const std::string& to, double frequency = 7000,
                                        const std::string& mode = "USB", double timestamp = 0) {
    auto m = std::make_shared<MessageClass>();
    m->fromCallsign = from;
    m->toCallsign = to;
    m->frequency = frequency;
    m->mode = mode;
    m->timestamp = timestamp;
    project().messages.push_back(m);
    return m;
  }

  std::shared_ptr<SoundingClass> Sounding(const std::string& from, double frequency, const std::string& mode,
                                          std::vector<double> timestamps = {1}) {
    auto s = std::make_shared<SoundingClass>();
    s->fromCallsign = from;
    s->frequency = frequency;
    s->mode = mode;
    // The count must be taken before the vector is moved into the record.
    s->count = static_cast<int64_t>(timestamps.size());
    s->timestamps = std::move(timestamps);
    project().soundings.push_back(s);
    return s;
  }

  std::shared_ptr<LoneToClass> LoneTo(const std::string& to, double frequency, const std::string& mode,
                                      std::vector<double> timestamps = {1}) {
    auto l = std::make_shared<LoneToClass>();
    l->toCallsign = to;
    l->frequency = frequency;
    l->mode = mode;
    l->count = static_cast<int64_t>(timestamps.size());
    l->timestamps = std::move(timestamps);
    project().loneTos.push_back(l);
    return l;
  }

  // A network as a project file leaves it: members with nodes, no matrix.
  std::shared_ptr<NetworkClass> Network(int64_t number, const std::string& name, std::vector<std::string> members) {
    auto n = std::make_shared<NetworkClass>();
    n->number = number;
    n->name = name;
    // Creates one fresh node per member, so nodes and members line up by index.
    for (size_t j = 0; j < members.size(); ++j) n->nodes.push_back(std::make_shared<NetworkDiagramNodeClass>());
    n->members.assign(members.begin(), members.end());
    project().networks.push_back(n);
    return n;
  }

  void Pair(const std::string& a, const std::string& b) {
    auto p = std::make_shared<CallsignPairClass>();
    p->callsign1 = a;
    p->callsign2 = b;
    project().callsignPairsToMerge.push_back(p);
  }

  // The callsign list as the table rebuild leaves it: first appearance, TO before FROM.
  void ListCallsigns() {
    auto& list = project().callsignsInDataSet;
    list.clear();
    // For messages A→B then B→C, the list becomes B, A, C; a message from X to X adds X only once.
    for (const auto& m : project().messages) {
      for (const std::string* c : {&m->toCallsign.str(), &m->fromCallsign.str()}) {
        if (std::find(list.begin(), list.end(), *c) == list.end()) list.push_back(*c);
      }
    }
  }

  std::vector<NetworkShape> Shapes() {
    std::vector<NetworkShape> shapes;
    for (const auto& n : project().networks) {
      shapes.push_back({n->number, n->name, std::vector<std::string>(n->members.begin(), n->members.end())});
    }
    return shapes;
  }

  std::vector<std::string> MenuRows() {
    std::vector<std::string> rows;
    // Reads the rows in menu order, from 0 to RowCount() - 1.
    for (int64_t i = 0; i < state.PopupMenuNetworks.RowCount(); ++i) rows.push_back(state.PopupMenuNetworks.RowText(i));
    return rows;
  }

  AppState app;
  WindowState state;
  std::shared_ptr<ScriptedRandom> random;
};

}  // namespace skein::test
