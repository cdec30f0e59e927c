/*
 * Tests the connectivity builder BuildNetworks, the callsign lookups, node placement ranges, and
 * count matrices with neighbour lists, all on the shared network fixture. A table of cases sets up
 * earlier networks, lastNetworkNumber, messages and merge pairs. Each case runs BuildNetworks once
 * and compares networks, numbers, log text and node counts. Separate tests cover node draws,
 * set-aside nodes, menu rows, the lookup index, the callsign table, dense and sparse matrices, and
 * wide sparse counts.
 */
#include <gtest/gtest.h>

#include "core/networks/BuildNetworks.h"
#include "core/networks/NetworkBuildFixture.h"
#include "core/networks/NetworkLookups.h"
#include "core/networks/NetworkMatrices.h"
#include "core/networks/NodePlacement.h"

namespace skein::test {
namespace {

using Matrix = std::vector<std::vector<int64_t>>;
using Neighbors = std::vector<std::vector<int32_t>>;

// One row of the connectivity table: the networks before, the messages and merge pairs fed in, and
// the networks, last number and log expected after the build.
struct ConnectivityCase {
  const char* title;
  std::vector<NetworkShape> before;
  int64_t lastNumberBefore;
  std::vector<std::pair<std::string, std::string>> messages;  // from, to
  std::vector<std::pair<std::string, std::string>> pairs;
  std::vector<NetworkShape> after;
  int64_t lastNumberAfter;
  std::string log;
};

// Numbers count from 0 while names count from 1, so number 0 is named "Network 1". In the partner
// cases, a callsign takes the first message partner that already has a network, and it joins every
// network holding that partner.
const ConnectivityCase kConnectivityCases[] = {
    {"two separate pairs make two networks",
     {},
     -1,
     {{"A", "B"}, {"C", "D"}},
     {},
     {{0, "Network 1", {"B", "A"}}, {1, "Network 2", {"D", "C"}}},
     1,
     "Created new network Network 1 with member B\nA added to network Network 1\n"
     "Created new network Network 2 with member D\nC added to network Network 2\n\n"},
    {"a chain is filled in one pass, members in order of adding",
     {},
     -1,
     {{"A", "B"}, {"B", "C"}, {"C", "D"}},
     {},
     {{0, "Network 1", {"B", "A", "C", "D"}}},
     0,
     "Created new network Network 1 with member B\nA added to network Network 1\n"
     "C added to network Network 1\nD added to network Network 1\n\n"},
    {"the first message whose partner has a network decides",
     {{0, "W", {"A", "B"}}},
     0,
     {{"A", "B"}, {"E", "X"}, {"X", "A"}},
     {},
     {{0, "W", {"A", "B", "X", "E"}}},
     0,
     "X added to network W\nE added to network W\n\n"},
    {"the callsign list order decides: Y starts a network that takes X",
     {{0, "W", {"A", "B"}}},
     0,
     {{"A", "B"}, {"X", "Y"}, {"X", "A"}},
     {},
     {{0, "W", {"A", "B"}}, {1, "Network 2", {"Y", "X"}}},
     1,
     "Created new network Network 2 with member Y\nX added to network Network 2\n\n"},
    {"a station that only calls itself is alone in its network",
     {},
     -1,
     {{"Z", "Z"}},
     {},
     {{0, "Network 1", {"Z"}}},
     0,
     "Created new network Network 1 with member Z\n\n"},
    {"a callsign joins every network that holds its partner",
     {{0, "P0", {"P"}}, {1, "P1", {"P"}}},
     1,
     {{"Q", "P"}},
     {},
     {{0, "P0", {"P", "Q"}}, {1, "P1", {"P", "Q"}}},
     1,
     "Q added to network P0\nQ added to network P1\n\n"},
    {"numbers go on from lastNetworkNumber",
     {},
     5,
     {{"A", "B"}},
     {},
     {{6, "Network 7", {"B", "A"}}},
     6,
     "Created new network Network 7 with member B\nA added to network Network 7\n\n"},
    {"numbers go on above a number in use that lastNetworkNumber fell behind",
     {{9, "Old", {"K"}}},
     2,
     {{"A", "B"}},
     {},
     {{9, "Old", {"K"}}, {10, "Network 11", {"B", "A"}}},
     10,
     "Created new network Network 11 with member B\nA added to network Network 11\n\n"},
    {"pairs place unconnected callsigns in their partner's network, both ways, one pass",
     {},
     -1,
     {{"A", "B"}},
     {{"X", "A"}, {"B", "Y"}, {"W", "V"}, {"V", "X"}, {"A", "B"}, {"S", "S"}},
     {{0, "Network 1", {"B", "A", "X", "Y", "V"}}},
     0,
     "Created new network Network 1 with member B\nA added to network Network 1\n"
     "Unconnected callsign X added to network Network 1\nUnconnected callsign Y added to network Network 1\n"
     "Unconnected callsign V added to network Network 1\n\n"},
    {"every callsign already placed: nothing but the closing line end",
     {{3, "Net", {"A", "B"}}},
     3,
     {{"A", "B"}},
     {},
     {{3, "Net", {"A", "B"}}},
     3,
     ""},
};

// Lets gtest print the case title instead of raw bytes when a case fails.
void PrintTo(const ConnectivityCase& c, std::ostream* os) { *os << c.title; }

class ConnectivityTest : public NetworkBuildFixture, public ::testing::WithParamInterface<ConnectivityCase> {};

TEST_P(ConnectivityTest, BuildsTheNetworksNumbersNamesAndLog) {
  const ConnectivityCase& c = GetParam();
  for (const auto& n : c.before) Network(n.number, n.name, n.members);
  project().lastNetworkNumber = c.lastNumberBefore;
  for (const auto& [from, to] : c.messages) Message(from, to);
  for (const auto& [a, b] : c.pairs) Pair(a, b);
  // ListCallsigns runs after the messages are in, filling the callsign list whose order the
  // builder follows.
  ListCallsigns();

  BuildNetworks(state);

  EXPECT_EQ(Shapes(), c.after);
  EXPECT_EQ(project().lastNetworkNumber, c.lastNumberAfter);
  EXPECT_EQ(app.changes.Text(), c.log);
  // Every member must have exactly one node, including members added from pairs.
  for (const auto& n : project().networks) EXPECT_EQ(n->nodes.size(), n->members.size()) << n->name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ConnectivityTest, ::testing::ValuesIn(kConnectivityCases));

TEST_F(NetworkBuildFixture, NewNodesDrawXThenYInTheMiddleOfTheArea) {
  Message("A", "B");
  Message("C", "D");
  ListCallsigns();
  BuildNetworks(state);
  // Four nodes, each an x from 1898..2198 and then a y from 1386..1686.
  const std::vector<std::pair<int64_t, int64_t>> expected = {{1898, 2198}, {1386, 1686}, {1898, 2198}, {1386, 1686},
                                                             {1898, 2198}, {1386, 1686}, {1898, 2198}, {1386, 1686}};
  // Each range is 300 wide around half the side: 2048 for width 4096 and 1536 for height 3072.
  EXPECT_EQ(random->ranges, expected);
  // B, A, D, C were made in this order: the scripted source gives lo + call number.
  const auto& first = project().networks[0]->nodes;
  const auto& second = project().networks[1]->nodes;
  // B, made first, drew calls 0 and 1 and A drew 2 and 3; C, the second member of the second
  // network, drew 6 and 7.
  EXPECT_EQ(first[0]->x, 1898 + 0);
  EXPECT_EQ(first[0]->y, 1386 + 1);
  EXPECT_EQ(first[1]->x, 1898 + 2);
  EXPECT_EQ(second[1]->y, 1386 + 7);
}

TEST_F(NetworkBuildFixture, APairMemberGetsBackItsSetAsideNode) {
  Network(0, "W", {"A", "B"});
  project().lastNetworkNumber = 0;
  Message("A", "B");
  Pair("A", "X");
  auto kept = std::make_shared<NetworkDiagramNodeClass>();
  kept->x = 11;
  kept->y = 22;
  kept->anchored = 1;
  kept->highlight = 4;
  kept->neighbors = {7, 8};
  (*state.removeUnusedNodesDict)["X"] = kept;
  ListCallsigns();

  BuildNetworks(state);

  const auto& w = *project().networks[0];
  ASSERT_EQ(w.members, (std::vector<InternedText>{"A", "B", "X"}));
  EXPECT_EQ(w.nodes[2], kept);  // the same object, where it stood
  EXPECT_EQ(kept->x, 11);
  EXPECT_EQ(kept->anchored, 1);
  EXPECT_EQ(kept->highlight, 4);
  EXPECT_TRUE(kept->neighbors.empty());  // rebuilt for its new network
  EXPECT_TRUE(random->ranges.empty());
  EXPECT_EQ(state.removeUnusedNodesDict->count("X"), 1u);
  EXPECT_EQ(app.changes.Text(), "Unconnected callsign X added to network W\n\n");
}

TEST_F(NetworkBuildFixture, PairsGoToTheFirstNetworkHoldingThePartner) {
  Network(4, "First", {"Y"});
  Network(2, "Second", {"Y", "Z"});
  project().lastNetworkNumber = 4;
  // Both pairs name X. The first finds Y in First, the earlier network in the list, and places X
  // there. The second pair then finds X already in a network and does nothing.
  Pair("X", "Y");
  Pair("X", "Z");
  BuildNetworks(state);
  EXPECT_EQ(project().networks[0]->members, (std::vector<InternedText>{"Y", "X"}));
  EXPECT_EQ(project().networks[1]->members, (std::vector<InternedText>{"Y", "Z"}));
}

TEST_F(NetworkBuildFixture, MenuRowsFollowTheRowsAlreadyThere) {
  // Rows already in the menu stay in front and the builder appends one row per network after them.
  // The new network takes number 1, after Kept's 0, and is named "Network 2".
  state.PopupMenuNetworks.AddRow("earlier");
  Network(0, "Kept", {"K"});
  project().lastNetworkNumber = 0;
  Message("A", "B");
  ListCallsigns();
  BuildNetworks(state);
  EXPECT_EQ(MenuRows(), (std::vector<std::string>{"earlier", "Kept", "Network 2"}));
}

TEST_F(NetworkBuildFixture, AProjectWithoutMessagesOrNetworksLogsNothing) {
  // With no callsigns and no networks, not even the closing line end is written, and the last
  // number stays at -1.
  BuildNetworks(state);
  EXPECT_TRUE(project().networks.empty());
  EXPECT_EQ(app.changes.Text(), "");
  EXPECT_EQ(project().lastNetworkNumber, -1);
}

// ---- lookups ----

TEST_F(NetworkBuildFixture, LookupsAnswerForTheFirstHolder) {
  // Numbers and positions differ here: Seven is number 7 at index 0 and Three is number 3 at index
  // 1, so each lookup shows which of the two it returns.
  Network(7, "Seven", {"A", "B"});
  Network(3, "Three", {"C", "A"});
  Network(5, "Empty", {});
  EXPECT_EQ(NetworkOfCallsign(state, "C"), 3);
  EXPECT_EQ(NetworkIndexOfCallsign(state, "C"), 1);
  // A is in both Seven and Three; the first network in list order answers.
  EXPECT_EQ(NetworkOfCallsign(state, "A"), 7);
  EXPECT_EQ(NetworkIndexOfCallsign(state, "A"), 0);
  EXPECT_EQ(NetworkOfCallsign(state, "D"), -1);
  EXPECT_EQ(NetworkIndexOfCallsign(state, "D"), -1);
  EXPECT_EQ(NetworkOfCallsign(state, ""), -1);
  // Once D joins Empty, the index lookup finds it there, at 2.
  project().networks[2]->members.push_back("D");
  EXPECT_EQ(NetworkIndexOfCallsign(state, "D"), 2);

  // NetworkWorkspace answers for interned ids and must agree with the plain lookups for every
  // callsign, including E, which is in no network.
  NetworkWorkspace ws(project());
  for (const char* c : {"A", "B", "C", "D", "E"}) {
    const int32_t id = ws.callsigns.Intern(c);
    EXPECT_EQ(ws.NetworkOf(id), NetworkOfCallsign(state, c)) << c;
    EXPECT_EQ(ws.IndexOf(id), NetworkIndexOfCallsign(state, c)) << c;
  }
}

// Ids go by first appearance whether a text comes as a record's handle or as plain text, and
// either way finds the same id.
TEST(CallsignTableTest, IdsFollowFirstAppearanceHoweverTheTextComes) {
  // "TABLE-B" is in the pool before "TABLE-A", so pool numbers run against first appearance.
  const InternedText b("TABLE-B");
  const InternedText a("TABLE-A");
  CallsignTable table;
  EXPECT_EQ(table.Find(a), -1);
  EXPECT_EQ(table.Find("TABLE-A"), -1);
  // A gets 0 although its handle was made after B's, so ids follow this table's first sight of a
  // text, not the pool's order.
  EXPECT_EQ(table.Intern(a), 0);
  EXPECT_EQ(table.Intern(std::string("TABLE-C")), 1);
  EXPECT_EQ(table.Intern("TABLE-B"), 2);
  EXPECT_EQ(table.Intern(b), 2);
  EXPECT_EQ(table.Intern(InternedText("TABLE-C")), 1);
  EXPECT_EQ(table.Intern(std::string_view("TABLE-A")), 0);
  // An empty handle and the empty string are the same text and share id 3.
  EXPECT_EQ(table.Intern(InternedText()), 3);
  EXPECT_EQ(table.Intern(""), 3);
  ASSERT_EQ(table.Size(), 4);
  const std::vector<std::string> texts = {"TABLE-A", "TABLE-C", "TABLE-B", ""};
  for (int32_t id = 0; id < table.Size(); ++id) {
    const std::string& text = texts[static_cast<size_t>(id)];
    EXPECT_EQ(table.Text(id), text);
    EXPECT_EQ(table.Find(text), id) << text;
    EXPECT_EQ(table.Find(InternedText(text)), id) << text;
  }
  EXPECT_EQ(table.Find(InternedText("TABLE-D")), -1);
  EXPECT_EQ(table.Find("TABLE-E"), -1);
}

// The index answers as the plain walks also where numbers repeat or are damaged: the
// position is that of the first network with the holder's number, not the holder's own.
TEST_F(NetworkBuildFixture, IndexAnswersAsThePlainWalks) {
  // Number 4 appears twice and -2 is damaged. C's holder is Four again at index 2, yet C answers
  // index 0, the first network numbered 4.
  Network(4, "Four", {"A"});
  Network(9, "Nine", {"B", "A"});
  Network(4, "Four again", {"C", "B"});
  Network(-2, "Damaged", {"D", "C"});
  Network(6, "Six", {"E"});
  const CallsignNetworkIndex index(project());
  for (const char* c : {"A", "B", "C", "D", "E", "F", ""}) {
    EXPECT_EQ(index.NetworkOf(c), NetworkOfCallsign(state, c)) << c;
    EXPECT_EQ(index.IndexOf(c), NetworkIndexOfCallsign(state, c)) << c;
  }
  EXPECT_EQ(index.IndexOf("C"), 0);
  // D lies only in the network numbered -2, and there the index answers -1.
  EXPECT_EQ(index.IndexOf("D"), -1);
}

// ---- node positions ----

TEST(NodePlacementTest, RangesFollowTheAreaSize) {
  struct Case {
    int64_t size, lo, hi;
  };
  // Each side is measured on its own. Large sizes give 300 wide around half the side, such as
  // 1898..2198 for 4096 and again for 4097. Small areas are pulled in, as 300 gives 50..250 and
  // 100 gives 50..50.
  const Case cases[] = {{100, 50, 50},  {101, 50, 50},     {300, 50, 250},    {400, 50, 350},
                        {500, 100, 400}, {3072, 1386, 1686}, {4096, 1898, 2198}, {4097, 1898, 2198}};
  for (const Case& c : cases) {
    AppState app;
    WindowState state(app);
    state.theDataSet = MakeNewDataSet();
    auto random = std::make_shared<ScriptedRandom>();
    state.rand = random;
    state.theDataSet->width = c.size;
    state.theDataSet->height = c.size;
    // The network numbers passed in, 12 and -3, leave the range unchanged.
    RandomXForNetwork(state, 12);
    RandomYForNetwork(state, -3);
    const std::pair<int64_t, int64_t> range{c.lo, c.hi};
    EXPECT_EQ(random->ranges, (std::vector<std::pair<int64_t, int64_t>>{range, range})) << c.size;
  }
}

TEST(NodePlacementTest, SameSeedSameSequenceWhateverTheNetwork) {
  AppState app;
  WindowState a(app), b(app);
  a.theDataSet = MakeNewDataSet();
  b.theDataSet = MakeNewDataSet();
  // Two states with the same seed give the same x values while the network numbers differ, so the
  // network number does not change what the source draws.
  a.rand = std::make_shared<RandomSource>(42);
  b.rand = std::make_shared<RandomSource>(42);
  for (int i = 0; i < 50; ++i) {
    const int64_t x = RandomXForNetwork(a, i);
    EXPECT_EQ(x, RandomXForNetwork(b, 1000 - i));
    EXPECT_GE(x, 1898);
    EXPECT_LE(x, 2198);
  }
}

// ---- matrices and neighbours ----

struct MatrixCase {
  const char* title;
  std::vector<std::string> members;
  std::vector<std::pair<std::string, std::string>> messages;  // from, to
  Matrix matrix;
  Neighbors neighbors;
};

// Rows are to members and columns are from members, so three A to B messages put 3 at row 1,
// column 0. A neighbour is listed once for either direction and never for a message to oneself.
// Lists follow the row-by-row scan of the matrix.
const MatrixCase kMatrixCases[] = {
    {"three one way, one back", {"A", "B"}, {{"A", "B"}, {"A", "B"}, {"A", "B"}, {"B", "A"}}, {{0, 1}, {3, 0}}, {{1}, {0}}},
    {"one direction makes both neighbours", {"A", "B"}, {{"B", "A"}}, {{0, 1}, {0, 0}}, {{1}, {0}}},
    {"to itself: the diagonal, no neighbour", {"A", "B"}, {{"A", "A"}}, {{1, 0}, {0, 0}}, {{}, {}}},
    {"a non-member counts nowhere", {"A", "B"}, {{"A", "Q"}, {"Q", "B"}}, {{0, 0}, {0, 0}}, {{}, {}}},
    {"scan order, not sorted", {"A", "B", "C"}, {{"C", "A"}, {"A", "B"}}, {{0, 0, 1}, {1, 0, 0}, {0, 0, 0}}, {{2, 1}, {0}, {0}}},
    {"incoming below, outgoing, then incoming above",
     {"A", "B", "C", "D", "E"},
     {{"C", "A"}, {"C", "E"}, {"E", "C"}, {"A", "C"}, {"D", "C"}, {"C", "B"}},
     {{0, 0, 1, 0, 0}, {0, 0, 1, 0, 0}, {1, 0, 0, 1, 1}, {0, 0, 0, 0, 0}, {0, 0, 1, 0, 0}},
     {{2}, {2}, {0, 1, 3, 4}, {2}, {2}}},
    {"no members", {}, {{"A", "B"}}, {}, {}},
};

void PrintTo(const MatrixCase& c, std::ostream* os) { *os << c.title; }

class MatrixTest : public NetworkBuildFixture, public ::testing::WithParamInterface<MatrixCase> {};

TEST_P(MatrixTest, CountsAndNeighbourLists) {
  const MatrixCase& c = GetParam();
  auto n = Network(0, "N", c.members);
  if (!n->nodes.empty()) n->nodes[0]->neighbors = {99};  // left over from an earlier build
  for (const auto& [from, to] : c.messages) Message(from, to);
  // The stale 99 must be gone after the build, not kept beside the new entries.
  BuildMatricesAndNeighbors(state);
  EXPECT_EQ(n->toFromArray, c.matrix);
  Neighbors lists;
  for (const auto& node : n->nodes) lists.push_back(node->neighbors);
  EXPECT_EQ(lists, c.neighbors);
  // The matrix pass also fills the menu with one row per network.
  EXPECT_EQ(MenuRows(), (std::vector<std::string>{"N"}));

  // The single-network recount gives the same.
  n->toFromArray.clear();
  // RecountNetworkMatrix rebuilds one network's matrix from the message list alone and must match
  // the full pass.
  RecountNetworkMatrix(*n, project().messages);
  EXPECT_EQ(n->toFromArray, c.matrix);
}

INSTANTIATE_TEST_SUITE_P(Cases, MatrixTest, ::testing::ValuesIn(kMatrixCases));

TEST_F(NetworkBuildFixture, MessagesCountInEveryNetworkHoldingBothCallsigns) {
  auto a = Network(0, "N0", {"A", "B"});
  auto b = Network(1, "N1", {"B", "C", "A"});
  Message("A", "B", 7000);
  Message("A", "B", 14000, "LSB");
  BuildMatricesAndNeighbors(state);
  EXPECT_EQ(ToFromCount(*a, 1, 0), 2);
  // In N1, A is index 2 and B is index 0, so A to B lands at row 0, column 2; index 5 lies outside
  // the members and reads 0.
  EXPECT_EQ(ToFromCount(*b, 0, 2), 2);
  EXPECT_EQ(ToFromCount(*b, 2, 0), 0);
  EXPECT_EQ(ToFromCount(*b, 5, 0), 0);
}

TEST_F(NetworkBuildFixture, ALargeNetworkKeepsItsCountsSparse) {
  std::vector<std::string> members;
  // Five members over the dense limit push the counts into the sparse list and leave the dense
  // matrix empty.
  for (int i = 0; i < kDenseMatrixMemberLimit + 5; ++i) members.push_back("S" + std::to_string(i));
  auto n = Network(0, "Big", members);
  Message("S3", "S1000");
  Message("S3", "S1000");
  Message("S1020", "S3");
  // A message to oneself is counted in the sparse list but adds no neighbour.
  Message("S5", "S5");
  BuildMatricesAndNeighbors(state);
  EXPECT_TRUE(n->toFromArray.empty());
  EXPECT_EQ(n->toFromSparse.size(), 3u);
  EXPECT_EQ(ToFromCount(*n, 1000, 3), 2);
  EXPECT_EQ(ToFromCount(*n, 3, 1020), 1);
  EXPECT_EQ(ToFromCount(*n, 5, 5), 1);
  EXPECT_EQ(ToFromCount(*n, 3, 1000), 0);
  // S3's neighbours come row by row: row 3 holds the message from S1020 before row 1000 names S3
  // as a sender.
  EXPECT_EQ(n->nodes[3]->neighbors, (std::vector<int32_t>{1020, 1000}));
  EXPECT_EQ(n->nodes[1000]->neighbors, (std::vector<int32_t>{3}));
  EXPECT_TRUE(n->nodes[5]->neighbors.empty());
}

// Sparse entries keep 32-bit counts; a count beyond that is read back whole.
TEST(SparseCountTest, CountsBeyond32BitsAreKeptWhole) {
  NetworkClass n;
  // 2 to the 33rd, past any 32-bit count.
  const int64_t huge = int64_t{1} << 33;
  AppendSparseEntry(n, 0, 1, 5);
  AppendSparseEntry(n, 0, 2, huge);
  // One below kToFromWideCount stays inline; the huge count and kToFromWideCount itself go to the
  // wide list, which therefore holds 2.
  AppendSparseEntry(n, 1, 0, int64_t{NetworkClass::kToFromWideCount} - 1);
  AppendSparseEntry(n, 2, 2, NetworkClass::kToFromWideCount);
  ASSERT_EQ(n.toFromSparse.size(), 4u);
  EXPECT_EQ(n.toFromWideCounts.size(), 2u);
  EXPECT_EQ(ToFromCount(n, 0, 1), 5);
  EXPECT_EQ(ToFromCount(n, 0, 2), huge);
  EXPECT_EQ(ToFromCount(n, 1, 0), int64_t{NetworkClass::kToFromWideCount} - 1);
  EXPECT_EQ(ToFromCount(n, 2, 2), int64_t{NetworkClass::kToFromWideCount});
  EXPECT_EQ(ToFromCount(n, 2, 1), 0);
  // SparseEntryCount reads by entry index: entry 1 is the huge count, and index 4, past the four
  // entries, gives 0.
  EXPECT_EQ(SparseEntryCount(n, 1), huge);
  EXPECT_EQ(SparseEntryCount(n, 4), 0);
}

TEST_F(NetworkBuildFixture, ClosingLineEndOnlyWhenTheLogHoldsText) {
  BuildMatricesAndNeighbors(state);
  EXPECT_EQ(app.changes.Text(), "");
  app.changes.Add("line");
  BuildMatricesAndNeighbors(state);
  EXPECT_EQ(app.changes.Text(), "line\n\n");
}

}  // namespace
}  // namespace skein::test
