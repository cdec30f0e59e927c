/*
 * Checks the network merge pass and the direct two-network combine, first on hand-built projects
 * and then against a plain reference walk. Each test builds networks and messages through the
 * fixture and runs LookForNetworksToCombine on the window state. It then reads the changes log,
 * the network list, members, diagram nodes, frequency strings and the to/from matrix. The Literal
 * functions redo the same walk step by step over a DataSetClass. Generate makes a seeded random
 * project, so the pass and the walk can run on twin copies and be compared field by field.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "core/maintenance/MaintenanceFixture.h"
#include "core/maintenance/MergeNetworks.h"
#include "core/tables/UpdateTables.h"

namespace skein::test {
namespace {

using MergeNetworks = MaintenanceFixture;

// Header that opens the changes log whenever at least one merge happened. Each merge line follows,
// and two extra line breaks close the block, which is why the expected texts end in three.
const std::string kMergedHeader = "The following networks were merged into other networks, and removed: \n";

// Returns each node's x in order. The fixture and Generate give every node a distinct x, so equal
// tag lists mean the same nodes in the same order.
std::vector<double> NodeTags(const NetworkClass& network) {
  std::vector<double> tags;
  for (const auto& node : network.nodes) tags.push_back(node->x);
  return tags;
}

// Message A>B folds network 1 into 0. The next message, B>C, then finds B already in network 0, so
// network 2 also goes into 0 in the same pass. The moved node objects keep their identity.
TEST_F(MergeNetworks, MergesCascadeWithinOnePassIntoTheLowestNumber) {
  auto n0 = Network(0, {"A"});
  auto n1 = Network(1, {"B"});
  auto n2 = Network(2, {"C"});
  const auto nodeB = n1->nodes[0], nodeC = n2->nodes[0];
  Message("A", "B");
  Message("B", "C");
  LookForNetworksToCombine(state);

  EXPECT_EQ(app.changes.Text(), kMergedHeader + "Network 1 merged with Network 0\nNetwork 2 merged with Network 0\n\n\n");
  ASSERT_EQ(project().networks.size(), 1u);
  EXPECT_EQ(project().networks[0], n0);
  EXPECT_EQ(n0->members, (std::vector<InternedText>{"A", "B", "C"}));
  ASSERT_EQ(n0->nodes.size(), 3u);
  EXPECT_EQ(n0->nodes[1], nodeB);  // the same node objects move over
  EXPECT_EQ(n0->nodes[2], nodeC);
}

// Each case joins F (network 7) and T (network 4), in either direction, by message or by pair, and
// 4 survives every time. The networks are rebuilt and Take clears the log, so each case is checked
// alone.
TEST_F(MergeNetworks, TheLowerNumberSurvivesWhicheverSideItIsOn) {
  struct Case {
    const char* from;
    const char* to;
    bool asPair;
  } cases[] = {{"F", "T", false}, {"T", "F", false}, {"F", "T", true}, {"T", "F", true}};
  for (const auto& c : cases) {
    project().networks.clear();
    project().messages.clear();
    project().callsignPairsToMerge.clear();
    auto n7 = Network(7, {"F", "G"}, "Seven");
    auto n4 = Network(4, {"T"}, "Four");
    auto n9 = Network(9, {"Z"}, "Nine");
    // The cast makes both branches of the conditional void, so Message's return value can be
    // dropped.
    c.asPair ? Pair(c.from, c.to) : (void)Message(c.from, c.to);
    LookForNetworksToCombine(state);
    EXPECT_EQ(app.changes.Take().Joined(), kMergedHeader + "Seven merged with Four\n\n\n") << c.from << c.asPair;
    // The survivor moves up into the removed network's place; the others keep their order.
    EXPECT_EQ(NetworkNames(), (std::vector<std::string>{"Four", "Nine"}));
    EXPECT_EQ(n4->members, (std::vector<InternedText>{"T", "F", "G"}));
  }
}

// Messages run first: A>B merges 1 into 0 and C>D merges 3 into 2. Only then is the pair B,D read;
// it finds networks 0 and 2, so the third merge line joins those two.
TEST_F(MergeNetworks, PairsAreLookedUpAfterAllMessageMerges) {
  Network(0, {"A"});
  Network(1, {"B"});
  Network(2, {"C"});
  Network(3, {"D"});
  Pair("B", "D");  // by then B is in network 0
  Message("A", "B");
  Message("C", "D");
  LookForNetworksToCombine(state);
  EXPECT_EQ(app.changes.Text(), kMergedHeader +
                                    "Network 1 merged with Network 0\n"
                                    "Network 3 merged with Network 2\n"
                                    "Network 2 merged with Network 0\n\n\n");
  EXPECT_EQ(project().networks[0]->members, (std::vector<InternedText>{"A", "B", "C", "D"}));
}

// B>A joins network 3 into 1. S is already in the survivor, so network 3's copy of S and its node
// are dropped, and only B is appended, with B's own node.
TEST_F(MergeNetworks, SharedMemberStaysOnceWithTheSurvivorsNode) {
  auto keep = Network(1, {"A", "S"});
  auto gone = Network(3, {"S", "B"});
  const auto keptS = keep->nodes[1];
  const auto goneB = gone->nodes[1];
  Message("B", "A");
  LookForNetworksToCombine(state);
  EXPECT_EQ(keep->members, (std::vector<InternedText>{"A", "S", "B"}));
  ASSERT_EQ(keep->nodes.size(), 3u);
  EXPECT_EQ(keep->nodes[1], keptS);
  EXPECT_EQ(keep->nodes[2], goneB);
}

// C>A first merges network 1, giving members A, B, C. The matrix is then counted over every
// message whose ends are both members: A>B adds to [B][A], the two C>A to [A][C], B>C to [C][B]
// and C>C to [C][C]. D>X is skipped because X is in no network.
TEST_F(MergeNetworks, TheSurvivorsMatrixCountsAllMessagesBetweenItsMembers) {
  auto keep = Network(0, {"A", "B"});
  Network(1, {"C"});
  Network(2, {"D"});
  keep->toFromArray = {{9, 9}, {9, 9}};  // stale counts go
  Message("A", "B");
  Message("C", "A");  // joins network 1
  Message("C", "A");
  Message("B", "C");
  Message("C", "C");
  Message("D", "X");  // network 2 stays apart and keeps its (empty) matrix
  LookForNetworksToCombine(state);
  // Rows are the TO member, columns the FROM member: A, B, C.
  EXPECT_EQ(keep->toFromArray, (std::vector<std::vector<int64_t>>{{0, 0, 2}, {1, 0, 0}, {0, 1, 1}}));
  // Neighbors come from the off-diagonal nonzero cells, scanned row by row, each cell adding both
  // ends once. Cell [0][2] gives node 0 the neighbor 2, then cell [1][0] adds 1, so node 0 ends as
  // {2, 1}.
  EXPECT_EQ(keep->nodes[0]->neighbors, (std::vector<int32_t>{2, 1}));
  EXPECT_EQ(keep->nodes[1]->neighbors, (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(keep->nodes[2]->neighbors, (std::vector<int32_t>{0, 1}));
  EXPECT_TRUE(project().networks[1]->toFromArray.empty());
}

// The messages carry network numbers. After the merge, all of them name the survivor 2, the menu
// holds only that network, and column 1 of its listbox row reads its four members.
TEST_F(MergeNetworks, TablesAndMenuFollowTheMergedNetworks) {
  Network(2, {"A", "B"});
  Network(5, {"C", "D"});
  Message("C", "D", 5);
  Message("A", "C", 2);
  UpdateTables(state);
  LookForNetworksToCombine(state);
  for (const auto& m : project().messages) EXPECT_EQ(m->networkNumber, 2);
  ASSERT_EQ(state.PopupMenuNetworks.RowCount(), 1);
  EXPECT_EQ(state.PopupMenuNetworks.Text(), "Network 2");
  EXPECT_EQ(state.ListboxNetworks.Cell(0, 1), "4");

  // Nothing to merge: the tables and the menu are refilled all the same.
  state.PopupMenuNetworks.DeleteAllRows();
  LookForNetworksToCombine(state);
  EXPECT_EQ(state.PopupMenuNetworks.RowCount(), 1);
  EXPECT_EQ(state.PopupMenuNetworks.ListIndex(), 0);
}

// The removed network's strings are appended in their own order, skipping any the survivor already
// holds, so 3000.0 USB appears once and nothing is sorted.
TEST_F(MergeNetworks, FrequenciesAreAddedOnceUnsorted) {
  auto keep = Network(0, {"A"});
  auto gone = Network(1, {"B"});
  keep->frequencyStrings = {" 7000.0 USB", " 3000.0 USB"};
  gone->frequencyStrings = {" 3000.0 USB", " 5000.0 LSB", " 2000.0 USB"};
  Message("A", "B");
  LookForNetworksToCombine(state);
  EXPECT_EQ(keep->frequencyStrings, (std::vector<std::string>{" 7000.0 USB", " 3000.0 USB", " 5000.0 LSB", " 2000.0 USB"}));
}

// The survivor keeps its own name, number and view fields, not the removed network's. Network 9 is
// not renumbered into the gap, lastNetworkNumber stays at 9, and the pass leaves the dirty flag
// unset.
TEST_F(MergeNetworks, SurvivorKeepsItsOwnFieldsAndNumbersKeepTheirGaps) {
  auto keep = Network(2, {"A"}, "Kept");
  keep->translateX = 11;
  keep->translateY = -12;
  keep->didAutoCenter = true;
  auto gone = Network(6, {"B"});
  gone->translateX = 99;
  Network(9, {"C"});
  Message("B", "A");
  LookForNetworksToCombine(state);
  EXPECT_EQ(keep->name, "Kept");
  EXPECT_EQ(keep->number, 2);
  EXPECT_EQ(keep->translateX, 11);
  EXPECT_EQ(keep->translateY, -12);
  EXPECT_TRUE(keep->didAutoCenter);
  EXPECT_EQ(project().networks[1]->number, 9);
  EXPECT_EQ(project().lastNetworkNumber, 9);
  EXPECT_FALSE(project().dirty);
}

// A join needs both callsigns to be in networks and those networks to differ. Each message and
// pair here fails one of those tests, and an empty network list also logs nothing.
TEST_F(MergeNetworks, NothingJoinedLogsNothing) {
  Network(0, {"A", "B"});
  Network(3, {"C"});
  Message("A", "B");   // same network
  Message("X", "C");   // X in no network
  Message("C", "Y");   // Y in no network
  Pair("A", "B");
  Pair("Q", "C");
  LookForNetworksToCombine(state);
  EXPECT_TRUE(app.changes.Empty());
  EXPECT_EQ(project().networks.size(), 2u);

  project().networks.clear();
  LookForNetworksToCombine(state);
  EXPECT_TRUE(app.changes.Empty());
}

// S sits in both Five and One. The lookup takes the first network in list order, so Five is joined
// with Three and, having the higher number, is removed, while One is untouched.
TEST_F(MergeNetworks, ACallsignInSeveralNetworksCountsForTheFirstOfThem) {
  Network(5, {"S"}, "Five");
  Network(1, {"S", "T"}, "One");
  Network(3, {"X"}, "Three");
  Message("S", "X");  // S counts as network 5, the first that holds it
  LookForNetworksToCombine(state);
  EXPECT_EQ(app.changes.Text(), kMergedHeader + "Five merged with Three\n\n\n");
  EXPECT_EQ(NetworkNames(), (std::vector<std::string>{"One", "Three"}));
  EXPECT_EQ(project().networks[1]->members, (std::vector<InternedText>{"X", "S"}));
}

// A negative number, a number no network has, or the same number twice leaves both networks as
// they were. A valid call keeps the first number even when it is the higher one, appends the
// second network's members, and writes nothing to the log.
TEST_F(MergeNetworks, CombineNetworksIgnoresCallsThatNameNoTwoNetworks) {
  struct Case {
    int64_t keep, remove;
  } cases[] = {{-1, 1}, {1, -1}, {1, 1}, {1, 99}, {99, 1}, {-1, -1}};
  Network(1, {"A"});
  Network(2, {"B"});
  for (const auto& c : cases) {
    CombineNetworks(state, c.keep, c.remove);
    EXPECT_EQ(project().networks.size(), 2u) << c.keep << " " << c.remove;
    EXPECT_EQ(project().networks[0]->members, std::vector<InternedText>{"A"});
  }
  CombineNetworks(state, 2, 1);
  EXPECT_EQ(NetworkNames(), std::vector<std::string>{"Network 2"});
  EXPECT_EQ(project().networks[0]->members, (std::vector<InternedText>{"B", "A"}));
  EXPECT_TRUE(app.changes.Empty());  // only the pass reports
}

// ---- against the plain walk on generated projects ----

int64_t LiteralNetworkOf(const DataSetClass& p, const std::string& cs) {
  // Number of the first network in list order whose members hold the callsign, or -1 when none
  // does. The pass is held to this first-match rule.
  for (const auto& n : p.networks)
    if (std::find(n->members.begin(), n->members.end(), cs) != n->members.end()) return n->number;
  return -1;
}

// Position of the network with this number in the list, or -1. A negative number short-cuts to -1,
// so a callsign in no network finds no network.
int64_t LiteralIndexOfNumber(const DataSetClass& p, int64_t number) {
  if (number < 0) return -1;
  for (size_t i = 0; i < p.networks.size(); ++i)
    if (p.networks[i]->number == number) return static_cast<int64_t>(i);
  return -1;
}

// Reference merge; both numbers must name networks in the list, which join checks before calling.
// The matrix and neighbor lists are rebuilt from scratch over all project messages. The removed
// network is erased last, so ki is never used after the list shifts.
void LiteralCombine(DataSetClass& p, int64_t keepNumber, int64_t removeNumber) {
  const int64_t ki = LiteralIndexOfNumber(p, keepNumber), ri = LiteralIndexOfNumber(p, removeNumber);
  auto& keep = *p.networks[ki];
  auto& gone = *p.networks[ri];
  for (const auto& f : gone.frequencyStrings)
    if (std::find(keep.frequencyStrings.begin(), keep.frequencyStrings.end(), f) == keep.frequencyStrings.end())
      keep.frequencyStrings.push_back(f);
  // Members and nodes share an index, so skipping a shared member also drops the removed network's
  // node for it.
  for (size_t k = 0; k < gone.members.size(); ++k) {
    if (std::find(keep.members.begin(), keep.members.end(), gone.members[k]) != keep.members.end()) continue;
    keep.members.push_back(gone.members[k]);
    keep.nodes.push_back(gone.nodes[k]);
  }
  const size_t size = keep.members.size();
  keep.toFromArray.assign(size, std::vector<int64_t>(size, 0));
  // Index of a callsign in the survivor's members. A callsign that is not found gives
  // members.size(), which the t < size and f < size check below filters out.
  auto at = [&](const std::string& cs) {
    return std::find(keep.members.begin(), keep.members.end(), cs) - keep.members.begin();
  };
  for (const auto& m : p.messages) {
    const size_t t = static_cast<size_t>(at(m->toCallsign)), f = static_cast<size_t>(at(m->fromCallsign));
    if (t < size && f < size) ++keep.toFromArray[t][f];
  }
  // The neighbor lists are cleared first because nodes moved in from the removed network keep
  // their old indices.
  for (auto& node : keep.nodes) node->neighbors.clear();
  auto addOnce = [](NeighborList& list, int32_t v) {
    if (std::find(list.begin(), list.end(), v) == list.end()) list.push_back(v);
  };
  // Scans rows (to) and then columns (from). Every nonzero off-diagonal cell links both members,
  // and addOnce keeps a pair linked by messages in both directions from appearing twice.
  for (size_t i = 0; i < size; ++i)
    for (size_t k = 0; k < size; ++k)
      if (keep.toFromArray[i][k] > 0 && i != k) {
        addOnce(keep.nodes[i]->neighbors, static_cast<int32_t>(k));
        addOnce(keep.nodes[k]->neighbors, static_cast<int32_t>(i));
      }
  p.networks.erase(p.networks.begin() + ri);
}

// Visits messages and then pairs in list order, looking up networks afresh each time, so earlier
// merges steer later ones. The network with the higher number is named first in the log and
// removed. Equal numbers, or a callsign in no network, skip the entry.
std::string LiteralLookForNetworksToCombine(DataSetClass& p) {
  std::string text;
  auto join = [&](const std::string& from, const std::string& to) {
    const int64_t nf = LiteralNetworkOf(p, from), nt = LiteralNetworkOf(p, to);
    const int64_t xf = LiteralIndexOfNumber(p, nf), xt = LiteralIndexOfNumber(p, nt);
    if (nf == nt || nf < 0 || nt < 0) return;
    if (nf < nt) {
      text += p.networks[xt]->name + " merged with " + p.networks[xf]->name + "\n";
      LiteralCombine(p, nf, nt);
    } else {
      text += p.networks[xf]->name + " merged with " + p.networks[xt]->name + "\n";
      LiteralCombine(p, nt, nf);
    }
  };
  for (const auto& m : p.messages) join(m->fromCallsign, m->toCallsign);
  for (const auto& c : p.callsignPairsToMerge) join(c->callsign1, c->callsign2);
  // The header and closing line breaks are added only when some merge was logged, so a project
  // without merges expects an empty log.
  return text.empty() ? "" : kMergedHeader + text + "\n\n";
}

// The same project every time for one seed; node x values tag the nodes.
void Generate(uint32_t seed, DataSetClass& p) {
  // A seeded mt19937 makes the same project for a given seed. It draws 4 to 33 callsigns and up to
  // 13 networks, with distinct numbers taken from a shuffled 0..59. Each network gets 1 to 5
  // distinct members in shuffled order, so a callsign can sit in several networks.
  std::mt19937 rng(seed);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
  const int pool = 4 + pick(30);
  auto cs = [&](int i) { return "K" + std::to_string(i); };
  std::vector<int64_t> numbers(60);
  for (int i = 0; i < 60; ++i) numbers[i] = i;
  std::shuffle(numbers.begin(), numbers.end(), rng);
  const int networks = pick(14);
  double tag = 0;
  for (int i = 0; i < networks; ++i) {
    auto n = std::make_shared<NetworkClass>();
    n->number = numbers[i];
    n->name = "N" + std::to_string(numbers[i]);
    std::set<int> chosen;
    const int size = 1 + pick(5);
    for (int j = 0; j < size; ++j) chosen.insert(pick(pool));
    std::vector<int> order(chosen.begin(), chosen.end());
    std::shuffle(order.begin(), order.end(), rng);
    for (int m : order) {
      n->members.push_back(cs(m));
      auto node = std::make_shared<NetworkDiagramNodeClass>();
      node->x = ++tag;
      n->nodes.push_back(node);
    }
    // Up to three frequency strings from six values, so duplicates occur both within and across
    // networks.
    for (int j = pick(4); j > 0; --j) n->frequencyStrings.push_back("F" + std::to_string(pick(6)));
    p.networks.push_back(n);
  }
  for (int i = pick(40); i > 0; --i) {
    auto m = std::make_shared<MessageClass>();
    // Drawing from pool + 3 leaves three callsigns that no network can hold, so some messages and
    // pairs name no network.
    m->fromCallsign = cs(pick(pool + 3));
    m->toCallsign = cs(pick(pool + 3));
    p.messages.push_back(m);
  }
  for (int i = pick(5); i > 0; --i) {
    auto c = std::make_shared<CallsignPairClass>();
    c->callsign1 = cs(pick(pool + 3));
    c->callsign2 = cs(pick(pool + 3));
    p.callsignPairsToMerge.push_back(c);
  }
}

// Each seed is generated into both the fixture's project and a separate fresh data set, and the
// reference walk runs on the copy. The log, network order, numbers, members, node tags,
// frequencies, matrix and neighbors must all match what the pass produced.
TEST_F(MergeNetworks, GivesExactlyThePlainWalksResults) {
  int projectsWithMerges = 0;
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    project().networks.clear();
    project().messages.clear();
    project().callsignPairsToMerge.clear();
    Generate(seed, project());
    auto expected = MakeNewDataSet();
    Generate(seed, *expected);
    const std::string expectedLog = LiteralLookForNetworksToCombine(*expected);
    projectsWithMerges += !expectedLog.empty();

    LookForNetworksToCombine(state);
    ASSERT_EQ(app.changes.Take().Joined(), expectedLog) << "seed " << seed;
    ASSERT_EQ(project().networks.size(), expected->networks.size()) << "seed " << seed;
    for (size_t i = 0; i < expected->networks.size(); ++i) {
      const auto& got = *project().networks[i];
      const auto& want = *expected->networks[i];
      ASSERT_EQ(got.number, want.number) << "seed " << seed;
      ASSERT_EQ(got.members, want.members) << "seed " << seed;
      ASSERT_EQ(NodeTags(got), NodeTags(want)) << "seed " << seed;
      ASSERT_EQ(got.frequencyStrings, want.frequencyStrings) << "seed " << seed;
      ASSERT_EQ(got.toFromArray, want.toFromArray) << "seed " << seed;
      for (size_t j = 0; j < want.nodes.size(); ++j)
        ASSERT_EQ(got.nodes[j]->neighbors, want.nodes[j]->neighbors) << "seed " << seed;
    }
  }
  // More than 150 of the 400 seeds must produce a merge, so the comparison does not pass mostly on
  // projects where nothing happens.
  EXPECT_GT(projectsWithMerges, 150);
}

}  // namespace
}  // namespace skein::test
