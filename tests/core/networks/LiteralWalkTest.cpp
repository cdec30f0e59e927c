// The indexed builders against a plain walk of the same rules on generated projects: the
// same networks, numbers, names, member orders, node draws, log text, matrices and
// neighbour lists, and the same message network column and frequency lists.

#include <gtest/gtest.h>

#include <random>

#include "core/model/FrequencyTexts.h"
#include "core/networks/BuildNetworks.h"
#include "core/networks/BuildNetworksByFrequency.h"
#include "core/networks/NetworkBuildFixture.h"
#include "core/networks/NetworkLookups.h"
#include "core/networks/NetworkMatrices.h"
#include "core/networks/NodePlacement.h"
#include "core/tables/FinalizeTables.h"

namespace skein::test {
namespace {

// Plain membership test by linear search, used throughout the walk.
bool Holds(const NetworkClass& n, const std::string& c) {
  return std::find(n.members.begin(), n.members.end(), c) != n.members.end();
}

// Appends a member and its node side by side. A given node, such as one from the set-aside map, is
// used as it is; otherwise MakeRandomNode draws a fresh one for the network.
void LiteralAdd(WindowState& s, NetworkClass& n, const std::string& c, std::shared_ptr<NetworkDiagramNodeClass> node = {}) {
  n.members.push_back(c);
  n.nodes.push_back(node ? node : MakeRandomNode(s, n.number));
}

// Plain matrix pass. For each network it adds a menu row and counts every message whose callsigns
// are both members, at row to, column from. It then lists neighbours by scanning the matrix.
// std::find takes the first position of a repeated member, so that member's later slots stay zero.
void LiteralMatrices(WindowState& s) {
  for (const auto& net : s.theDataSet->networks) {
    s.PopupMenuNetworks.AddRow(net->name);
    const size_t n = net->members.size();
    std::vector<std::vector<int64_t>> a(n, std::vector<int64_t>(n, 0));
    for (const auto& m : s.theDataSet->messages) {
      const auto t = std::find(net->members.begin(), net->members.end(), m->toCallsign) - net->members.begin();
      const auto f = std::find(net->members.begin(), net->members.end(), m->fromCallsign) - net->members.begin();
      // A callsign that is not found gives n, which fails the bound check, so a message with a
      // non-member counts nowhere.
      if (static_cast<size_t>(t) < n && static_cast<size_t>(f) < n) ++a[static_cast<size_t>(t)][static_cast<size_t>(f)];
    }
    net->toFromArray = a;
    // Old neighbour lists are cleared first so a rerun keeps no stale entries.
    for (auto& node : net->nodes) node->neighbors.clear();
    auto addOnce = [](NeighborList& list, int32_t v) {
      if (std::find(list.begin(), list.end(), v) == list.end()) list.push_back(v);
    };
    // Neighbours come in scan order, row k then column l, each added once and both ways. The
    // diagonal is skipped, so a message to oneself adds none.
    for (size_t k = 0; k < n; ++k)
      for (size_t l = 0; l < n; ++l)
        if (a[k][l] > 0 && k != l) {
          addOnce(net->nodes[k]->neighbors, static_cast<int32_t>(l));
          addOnce(net->nodes[l]->neighbors, static_cast<int32_t>(k));
        }
  }
  s.app.changes.AddEndOfLineIfNeeded();
}

// Plain form of the connectivity rules. Callsigns in no network are taken in list order. Each
// joins every network holding its first partner that has one; otherwise it starts a new network,
// which is grown until no message links a member to a callsign outside all networks. Merge pairs
// come next, then the matrices.
void LiteralBuildNetworks(WindowState& s) {
  DataSetClass& p = *s.theDataSet;
  auto& log = s.app.changes;
  std::vector<std::string> unconnected;
  // The waiting list is built once; callsigns taken while a new network grows are removed from it
  // in the growing loop.
  for (const auto& c : p.callsignsInDataSet)
    if (NetworkOfCallsign(p, c) < 0) unconnected.push_back(c);
  while (!unconnected.empty()) {
    const std::string c = unconnected.front();
    unconnected.erase(unconnected.begin());
    bool joined = false;
    // Only the first partner that lies in any network counts: every network holding that partner
    // receives c, and later partners are ignored.
    auto attach = [&](const std::string& partner) {
      if (joined) return;
      for (size_t i = 0; i < p.networks.size(); ++i) {
        NetworkClass& n = *p.networks[i];
        if (!Holds(n, partner)) continue;
        LiteralAdd(s, n, c);
        log.Add(c + " added to network " + n.name);
        joined = true;
      }
    };
    for (const auto& m : p.messages) {
      if (m->fromCallsign == c) attach(m->toCallsign);
      if (m->toCallsign == c) attach(m->fromCallsign);
    }
    if (joined) continue;
    auto net = std::make_shared<NetworkClass>();
    net->number = TakeNextNetworkNumber(p);
    p.networks.push_back(net);
    // Names count from 1, so number 0 is named Network 1.
    net->name = "Network " + std::to_string(net->number + 1);
    LiteralAdd(s, *net, c);
    log.Add("Created new network " + net->name + " with member " + c);
    bool added = true;
    // Repeats full sweeps over the members, which grow during a sweep, until a sweep adds nobody.
    // A callsign is taken only while it is in no network, so none is added twice.
    while (added) {
      added = false;
      for (size_t j = 0; j < net->members.size(); ++j) {
        const std::string member = net->members[j];
        for (const auto& m : p.messages) {
          for (int side = 0; side < 2; ++side) {
            const std::string& self = side == 0 ? m->fromCallsign : m->toCallsign;
            const std::string& other = side == 0 ? m->toCallsign : m->fromCallsign;
            if (self != member || NetworkOfCallsign(p, other) != -1) continue;
            LiteralAdd(s, *net, other);
            log.Add(other + " added to network " + net->name);
            // Taking the newcomer off the waiting list keeps it from starting a network of its own
            // later.
            std::erase(unconnected, other);
            added = true;
          }
        }
      }
    }
  }
  // Each pair is read against the networks as they stand at that moment, so a callsign placed by
  // an earlier pair counts as placed.
  for (const auto& pair : p.callsignPairsToMerge) {
    // The index says where a callsign is placed; the number only tells whether the callsign is in
    // any network.
    const int64_t num1 = NetworkOfCallsign(p, pair->callsign1), num2 = NetworkOfCallsign(p, pair->callsign2);
    const int64_t pos1 = NetworkIndexOfCallsign(p, pair->callsign1), pos2 = NetworkIndexOfCallsign(p, pair->callsign2);
    auto place = [&](const std::string& c, int64_t pos) {
      NetworkClass& n = *p.networks[static_cast<size_t>(pos)];
      const auto it = s.removeUnusedNodesDict->find(c);
      // A callsign with a node in the set-aside map gets that node back instead of a new draw.
      LiteralAdd(s, n, c, it != s.removeUnusedNodesDict->end() ? it->second : nullptr);
      log.Add("Unconnected callsign " + c + " added to network " + n.name);
    };
    if (num1 == -1 && pos2 >= 0) place(pair->callsign1, pos2);
    if (num2 == -1 && pos1 >= 0) place(pair->callsign2, pos1);
  }
  LiteralMatrices(s);
}

// Plain form of the frequency rules. It collects keys from messages, lone TOs and soundings in
// that order and creates a network for each key no network has. It then gives each network, at
// most once each, the callsigns of every record sharing its key, and finishes with the matrices.
void LiteralBuildNetworksByFrequency(WindowState& s) {
  DataSetClass& p = *s.theDataSet;
  // Unlike the connectivity walk, this one empties the menu first.
  s.PopupMenuNetworks.DeleteAllRows();
  std::vector<std::string> keys;
  auto note = [&](double f, const std::string& mode) {
    const std::string k = FrequencyString(f, mode);
    if (std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);
  };
  for (const auto& m : p.messages) note(m->frequency, m->mode);
  for (const auto& l : p.loneTos) note(l->frequency, l->mode);
  for (const auto& so : p.soundings) note(so->frequency, so->mode);
  for (const auto& k : keys) {
    bool found = false;
    // A key already served by any network creates nothing; FrequencyKeyOfNetwork decides which key
    // a network has.
    for (const auto& n : p.networks) found = found || FrequencyKeyOfNetwork(*n) == k;
    if (found) continue;
    auto n = std::make_shared<NetworkClass>();
    n->number = TakeNextNetworkNumber(p);
    p.networks.push_back(n);
    n->frequencyStrings.push_back(k);
    n->frequencyKey = k;
    n->name = "Network " + k;
    s.app.changes.Add("Created new network " + n->name);
  }
  auto receive = [&](NetworkClass& n, const std::string& c) {
    if (Holds(n, c)) return;
    LiteralAdd(s, n, c);
    s.app.changes.Add(c + " added to network " + n.name);
  };
  // Messages add from, then to; soundings and then lone TOs follow, which gives the log order
  // checked in the frequency tests.
  for (const auto& m : p.messages)
    for (const auto& n : p.networks)
      if (FrequencyKeyOfNetwork(*n) == FrequencyString(m->frequency, m->mode)) {
        receive(*n, m->fromCallsign);
        receive(*n, m->toCallsign);
      }
  for (const auto& so : p.soundings)
    for (const auto& n : p.networks)
      if (FrequencyKeyOfNetwork(*n) == FrequencyString(so->frequency, so->mode)) receive(*n, so->fromCallsign);
  for (const auto& l : p.loneTos)
    for (const auto& n : p.networks)
      if (FrequencyKeyOfNetwork(*n) == FrequencyString(l->frequency, l->mode)) receive(*n, l->toCallsign);
  LiteralMatrices(s);
}

// Plain form of the message network column. For each row it looks up the network of the to
// callsign in column 2 and writes that network's name into column 4. When no network holds it, the
// row gets "Network ?" and its tagged message gets -1. The row's frequency text in column 0 joins
// that network's list once, and the list is sorted after every row.
void LiteralMessageNetworkColumn(WindowState& s) {
  ListBox& t = s.ListboxInput;
  for (int64_t r = 0; r < t.RowCount(); ++r) {
    const std::string to(t.Cell(r, 2));
    const int64_t i = NetworkIndexOfCallsign(s, to);
    // A row without a message tag still gets its column text.
    auto m = std::static_pointer_cast<MessageClass>(t.RowTagAt(r));
    if (i < 0) {
      t.SetCell(r, 4, "Network ?");
      if (m) m->networkNumber = -1;
      continue;
    }
    NetworkClass& n = *s.theDataSet->networks[static_cast<size_t>(i)];
    t.SetCell(r, 4, n.name);
    // The message keeps the holder's number, while the name and frequency list come from the
    // network at the looked-up index, which with repeated numbers is the first network bearing
    // that number.
    if (m) m->networkNumber = NetworkOfCallsign(s, to);
    const std::string f(t.Cell(r, 0));
    if (std::find(n.frequencyStrings.begin(), n.frequencyStrings.end(), f) == n.frequencyStrings.end())
      n.frequencyStrings.push_back(f);
    SortFrequencyStrings(n.frequencyStrings);
  }
}

// One generated project, made twice alike: once for the indexed code, once for the walk.
struct Twin {
  // Each twin owns its own app, window state and scripted source, so the same seed builds two
  // identical projects, one for each builder.
  AppState app;
  WindowState state{app};
  std::shared_ptr<ScriptedRandom> random = std::make_shared<ScriptedRandom>();

  Twin(uint64_t seed, bool byFrequency) {
    state.theDataSet = MakeNewDataSet();
    state.rand = random;
    state.removeUnusedNodesDict =
        std::make_shared<std::unordered_map<std::string, std::shared_ptr<NetworkDiagramNodeClass>>>();
    DataSetClass& p = *state.theDataSet;
    std::mt19937_64 rng(seed);
    // Every draw comes from one mt19937_64 stream, so the twins match only because each makes its
    // draws in the same order.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); };
    auto call = [&](int pool) { return "C" + std::to_string(pick(pool)); };
    // The frequencies mix 0, a negative value and values just apart, and the modes include an
    // empty one.
    const double freqs[] = {7000, 7000.04, 14100, 3500, 0, -20, 10000.25};
    const char* modes[] = {"USB", "LSB", ""};
    auto freq = [&] { return freqs[pick(7)]; };
    auto mode = [&] { return std::string(modes[pick(3)]); };
    // Existing networks; a callsign may stand in two of them, and numbers may sit above
    // lastNetworkNumber.
    const int existing = pick(4);
    for (int i = 0; i < existing; ++i) {
      auto n = std::make_shared<NetworkClass>();
      n->number = pick(12);
      // In frequency runs some networks carry a frequency name and about one in three a stored
      // key, so matching by key and by name are both exercised.
      if (byFrequency && pick(2)) {
        n->name = "Network " + FrequencyString(freq(), mode());
      } else {
        n->name = "Old " + std::to_string(i);
      }
      if (byFrequency && pick(3) == 0) n->frequencyKey = FrequencyString(freq(), mode());
      for (int k = pick(4); k > 0; --k) {
        n->members.push_back(call(70));
        n->nodes.push_back(std::make_shared<NetworkDiagramNodeClass>());
      }
      p.networks.push_back(n);
    }
    // lastNetworkNumber runs from -1 to 6 while numbers in use reach 11, so it can lag behind
    // them.
    p.lastNetworkNumber = pick(8) - 1;
    const int messages = 40 + pick(160);
    for (int i = 0; i < messages; ++i) {
      auto m = std::make_shared<MessageClass>();
      m->fromCallsign = call(60);
      // About one message in fifteen goes to its own sender.
      m->toCallsign = pick(15) == 0 ? m->fromCallsign.str() : call(60);
      m->frequency = freq();
      m->mode = mode();
      p.messages.push_back(m);
    }
    for (int i = pick(20); i > 0; --i) {
      auto so = std::make_shared<SoundingClass>();
      so->fromCallsign = call(80);
      so->frequency = freq();
      so->mode = mode();
      p.soundings.push_back(so);
    }
    for (int i = pick(20); i > 0; --i) {
      auto l = std::make_shared<LoneToClass>();
      l->toCallsign = call(80);
      l->frequency = freq();
      l->mode = mode();
      p.loneTos.push_back(l);
    }
    // Pairs draw from a pool of 90, wider than the message pool of 60, so many pair callsigns
    // appear in no message.
    for (int i = pick(25); i > 0; --i) {
      auto pair = std::make_shared<CallsignPairClass>();
      pair->callsign1 = call(90);
      pair->callsign2 = call(90);
      p.callsignPairsToMerge.push_back(pair);
    }
    // Set-aside nodes for C60 to C79, callsigns outside the message pool, give pair placement
    // nodes to reuse.
    for (int i = 0; i < 20; ++i) {
      auto node = std::make_shared<NetworkDiagramNodeClass>();
      node->x = 7 + i;
      node->anchored = 1;
      (*state.removeUnusedNodesDict)["C" + std::to_string(60 + i)] = node;
    }
    // The callsign list holds each message callsign once, in message order, to side before from
    // side.
    for (const auto& m : p.messages)
      for (const std::string* c : {&m->toCallsign.str(), &m->fromCallsign.str()})
        if (std::find(p.callsignsInDataSet.begin(), p.callsignsInDataSet.end(), *c) == p.callsignsInDataSet.end())
          p.callsignsInDataSet.push_back(*c);
    // One list row per message: frequency text in column 0, to callsign in column 2, from callsign
    // in column 3, tagged with the message.
    for (const auto& m : p.messages)
      state.ListboxInput.AddRow({FrequencyCellText(m->frequency, m->mode), "", m->toCallsign, m->fromCallsign, ""}, m);
  }
};

// Compares the twins on network count, last number, log text, recorded ranges and menu rows. It
// then checks each network's fields, nodes and matrix cells, the network column text and each
// message's network number.
void ExpectSame(Twin& indexed, Twin& literal, uint64_t seed) {
  SCOPED_TRACE("seed " + std::to_string(seed));
  const auto& a = indexed.state.theDataSet->networks;
  const auto& b = literal.state.theDataSet->networks;
  ASSERT_EQ(a.size(), b.size());
  EXPECT_EQ(indexed.state.theDataSet->lastNetworkNumber, literal.state.theDataSet->lastNetworkNumber);
  EXPECT_EQ(indexed.app.changes.Text(), literal.app.changes.Text());
  EXPECT_EQ(indexed.random->ranges, literal.random->ranges);
  EXPECT_EQ(indexed.state.PopupMenuNetworks.RowCount(), literal.state.PopupMenuNetworks.RowCount());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i]->number, b[i]->number);
    EXPECT_EQ(a[i]->name, b[i]->name);
    EXPECT_EQ(a[i]->members, b[i]->members);
    EXPECT_EQ(a[i]->frequencyStrings, b[i]->frequencyStrings);
    ASSERT_EQ(a[i]->nodes.size(), b[i]->nodes.size());
    for (size_t j = 0; j < a[i]->nodes.size(); ++j) {
      EXPECT_EQ(a[i]->nodes[j]->x, b[i]->nodes[j]->x);
      EXPECT_EQ(a[i]->nodes[j]->y, b[i]->nodes[j]->y);
      EXPECT_EQ(a[i]->nodes[j]->anchored, b[i]->nodes[j]->anchored);
      EXPECT_EQ(a[i]->nodes[j]->neighbors, b[i]->nodes[j]->neighbors);
      // The indexed side is read through ToFromCount, so dense and sparse storage are both checked
      // against the walk's dense matrix.
      for (size_t k = 0; k < a[i]->members.size(); ++k)
        EXPECT_EQ(ToFromCount(*a[i], static_cast<int64_t>(j), static_cast<int64_t>(k)),
                  b[i]->toFromArray[j][k]);
    }
  }
  for (int64_t r = 0; r < indexed.state.ListboxInput.RowCount(); ++r)
    EXPECT_EQ(indexed.state.ListboxInput.Cell(r, 4), literal.state.ListboxInput.Cell(r, 4));
  for (size_t m = 0; m < indexed.state.theDataSet->messages.size(); ++m)
    EXPECT_EQ(indexed.state.theDataSet->messages[m]->networkNumber, literal.state.theDataSet->messages[m]->networkNumber);
}

TEST(LiteralWalkTest, ConnectivityMatchesThePlainWalk) {
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    Twin indexed(seed, false), literal(seed, false);
    BuildNetworks(indexed.state);
    FillMessageNetworkColumn(indexed.state);
    LiteralBuildNetworks(literal.state);
    LiteralMessageNetworkColumn(literal.state);
    ExpectSame(indexed, literal, seed);
  }
}

TEST(LiteralWalkTest, ByFrequencyMatchesThePlainWalkTwice) {
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    Twin indexed(seed, true), literal(seed, true);
    // Running twice checks that a second run finds the networks the first one made, in both forms.
    for (int run = 0; run < 2; ++run) {
      BuildNetworksByFrequency(indexed.state);
      FillMessageNetworkColumn(indexed.state);
      LiteralBuildNetworksByFrequency(literal.state);
      LiteralMessageNetworkColumn(literal.state);
    }
    ExpectSame(indexed, literal, seed);
  }
}


// Networks past the dense limit count row by row into sparse entries: the same counts and
// neighbour lists as the plain walk, with repeated members, members shared between
// networks, messages to oneself and callsigns in no network.
TEST(LiteralWalkTest, LargeNetworkMatricesMatchThePlainWalk) {
  for (uint64_t seed = 1; seed <= 3; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Twin indexed(seed, false), literal(seed, false);
    std::mt19937_64 rng(seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); };
    for (Twin* twin : {&indexed, &literal}) {
      // The generated networks and messages are dropped so only the large networks set up below
      // are measured.
      twin->state.theDataSet->networks.clear();
      twin->state.theDataSet->messages.clear();
    }
    // Past the dense limit, the first and third networks must use sparse counts; the third lists
    // the same callsigns in reverse order.
    const int size = static_cast<int>(kDenseMatrixMemberLimit) + 80;
    std::vector<std::vector<std::string>> memberLists(3);
    for (int i = 0; i < size; ++i) memberLists[0].push_back("L" + std::to_string(i));
    for (int i = 0; i < 5; ++i) memberLists[0].push_back("L" + std::to_string(pick(size)));  // repeated members
    for (int i = 0; i < 40; ++i) memberLists[1].push_back("L" + std::to_string(pick(size)));
    for (int i = 0; i < size; ++i) memberLists[2].push_back("L" + std::to_string(size - 1 - i));
    std::vector<std::pair<std::string, std::string>> messages;
    for (int i = 0; i < 20000; ++i) {
      // Callsigns run 50 past the member range so some messages name a non-member, and about one
      // in twenty is sent to oneself.
      const std::string from = "L" + std::to_string(pick(size + 50));
      messages.emplace_back(pick(20) == 0 ? from : "L" + std::to_string(pick(size + 50)), from);
    }
    for (Twin* twin : {&indexed, &literal}) {
      DataSetClass& p = *twin->state.theDataSet;
      for (size_t k = 0; k < memberLists.size(); ++k) {
        auto n = std::make_shared<NetworkClass>();
        n->number = static_cast<int64_t>(k);
        n->name = "N" + std::to_string(k);
        n->members.assign(memberLists[k].begin(), memberLists[k].end());
        for (size_t j = 0; j < n->members.size(); ++j) n->nodes.push_back(std::make_shared<NetworkDiagramNodeClass>());
        p.networks.push_back(n);
      }
      for (const auto& [to, from] : messages) {
        auto m = std::make_shared<MessageClass>();
        m->toCallsign = to;
        m->fromCallsign = from;
        p.messages.push_back(m);
      }
    }
    BuildMatricesAndNeighbors(indexed.state);
    LiteralMatrices(literal.state);
    const auto& a = indexed.state.theDataSet->networks;
    const auto& b = literal.state.theDataSet->networks;
    for (size_t k = 0; k < a.size(); ++k) {
      const size_t n = a[k]->members.size();
      // Dense storage is used exactly when the member count is within the limit.
      EXPECT_EQ(a[k]->toFromArray.empty(), static_cast<int64_t>(n) > kDenseMatrixMemberLimit);
      int64_t mismatches = 0;
      for (size_t t = 0; t < n; ++t)
        for (size_t f = 0; f < n; ++f)
          mismatches += ToFromCount(*a[k], static_cast<int64_t>(t), static_cast<int64_t>(f)) != b[k]->toFromArray[t][f];
      EXPECT_EQ(mismatches, 0) << "network " << k;
      // Sparse entries never hold a zero count.
      for (const auto& e : a[k]->toFromSparse) EXPECT_GT(e.count, 0);
      for (size_t j = 0; j < n; ++j) EXPECT_EQ(a[k]->nodes[j]->neighbors, b[k]->nodes[j]->neighbors) << k << " " << j;
    }
  }
}

}  // namespace
}  // namespace skein::test
