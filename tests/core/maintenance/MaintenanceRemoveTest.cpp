/*
 * Tests removing network members that no message names, dropping networks left empty, and listing
 * dataset callsigns that belong to no network. RemoveUnusedCallsigns logs each removed member and
 * sets its diagram node aside in the window state's dictionary, keyed by callsign;
 * ForgetRemovedNodes makes or empties that dictionary. RemoveUnusedNetworks then drops networks
 * with no members, and CheckForOrphanCallsigns compares the dataset's callsign list with all
 * network members.
 */
#include <gtest/gtest.h>

#include "core/maintenance/MaintenanceFixture.h"
#include "core/maintenance/Orphans.h"
#include "core/maintenance/RemoveUnused.h"

namespace skein::test {
namespace {

using RemoveUnused = MaintenanceFixture;
using OrphanCallsigns = MaintenanceFixture;

// Header for the removal block in the changes log. The removed lines follow it, then two extra
// line breaks.
const std::string kRemovedHeader =
    "The following callsigns were removed from networks as they are not found in messages: \n";

// Networks are visited in list order, and each one's members from last to first, so North logs C
// before A. Only B and E appear in a message, and the three removed nodes land in the dictionary
// under their callsigns.
TEST_F(RemoveUnused, RemovesFromLastToFirstInNetworkOrderAndSetsNodesAside) {
  auto first = Network(0, {"A", "B", "C"}, "North");
  auto second = Network(1, {"D", "E"}, "South");
  const auto nodeA = first->nodes[0], nodeB = first->nodes[1], nodeC = first->nodes[2], nodeD = second->nodes[0];
  Message("B", "E");
  RemoveUnusedCallsigns(state);

  EXPECT_EQ(app.changes.Text(), kRemovedHeader +
                                    "C in network North\n"
                                    "A in network North\n"
                                    "D in network South\n"
                                    "\n\n");
  EXPECT_EQ(first->members, std::vector<InternedText>{"B"});
  ASSERT_EQ(first->nodes.size(), 1u);
  EXPECT_EQ(first->nodes[0], nodeB);
  EXPECT_EQ(second->members, std::vector<InternedText>{"E"});
  ASSERT_EQ(second->nodes.size(), 1u);
  const auto& dict = *state.removeUnusedNodesDict;
  EXPECT_EQ(dict.size(), 3u);
  EXPECT_EQ(dict.at("A"), nodeA);
  EXPECT_EQ(dict.at("C"), nodeC);
  EXPECT_EQ(dict.at("D"), nodeD);
}

// S is unused in both networks, so it is logged once per network. The dictionary keeps one node
// per callsign, and the later network's node replaces the earlier one.
TEST_F(RemoveUnused, SharedUnusedMemberIsLoggedTwiceAndTheLaterNodeIsKept) {
  Network(3, {"S", "A"}, "7040.0 USB");
  auto later = Network(4, {"B", "S"}, "7050.0 USB");
  const auto laterNodeS = later->nodes[1];
  Message("A", "B");
  RemoveUnusedCallsigns(state);
  EXPECT_EQ(app.changes.Text(), kRemovedHeader + "S in network 7040.0 USB\nS in network 7050.0 USB\n\n\n");
  EXPECT_EQ(state.removeUnusedNodesDict->at("S"), laterNodeS);
  EXPECT_EQ(later->members, std::vector<InternedText>{"B"});
}

// Only messages keep a member. S appears only in a sounding and L only in a lone-to record, so
// both are removed while those records stay.
TEST_F(RemoveUnused, SoundingsAndLoneTosKeepNoCallsign) {
  auto net = Network(0, {"A", "B", "S", "L"});
  auto sNode = net->nodes[2];
  Message("A", "B");
  auto sounding = std::make_shared<SoundingClass>();
  sounding->fromCallsign = "S";
  project().soundings.push_back(sounding);
  auto loneTo = std::make_shared<LoneToClass>();
  loneTo->toCallsign = "L";
  project().loneTos.push_back(loneTo);
  RemoveUnusedCallsigns(state);
  EXPECT_EQ(net->members, (std::vector<InternedText>{"A", "B"}));
  EXPECT_EQ(state.removeUnusedNodesDict->at("S"), sNode);
  EXPECT_EQ(project().soundings.size(), 1u);
  EXPECT_EQ(project().loneTos.size(), 1u);
}

TEST_F(RemoveUnused, DictionaryHoldsOnlyThisRunsNodes) {
  Network(0, {"A", "B", "C"});
  Message("A", "B");
  RemoveUnusedCallsigns(state);
  ASSERT_EQ(state.removeUnusedNodesDict->count("C"), 1u);
  app.changes.Take();

  // Nothing to remove: the dictionary is still emptied and nothing is logged.
  RemoveUnusedCallsigns(state);
  EXPECT_TRUE(state.removeUnusedNodesDict->empty());
  EXPECT_TRUE(app.changes.Empty());
}

// The dictionary starts absent; the first call creates it and a later call empties it.
TEST_F(RemoveUnused, ForgettingTheNodesMakesOrEmptiesTheDictionary) {
  EXPECT_FALSE(state.removeUnusedNodesDict);
  ForgetRemovedNodes(state);
  ASSERT_TRUE(state.removeUnusedNodesDict);
  (*state.removeUnusedNodesDict)["X"] = std::make_shared<NetworkDiagramNodeClass>();
  ForgetRemovedNodes(state);
  EXPECT_TRUE(state.removeUnusedNodesDict->empty());
}

// With no messages, every member is removed, last to first within each network. The now empty
// networks then all go, without lowering lastNetworkNumber.
TEST_F(RemoveUnused, WithoutMessagesEveryMemberAndThenEveryNetworkGoes) {
  Network(2, {"A"});
  Network(5, {"B", "C"});
  RemoveUnusedCallsigns(state);
  EXPECT_EQ(app.changes.Text(), kRemovedHeader + "A in network Network 2\nC in network Network 5\nB in network Network 5\n\n\n");
  RemoveUnusedNetworks(state);
  EXPECT_TRUE(project().networks.empty());
  EXPECT_EQ(project().lastNetworkNumber, 5);
}

TEST_F(RemoveUnused, EmptyNetworksGoSilentlyAndTheOthersKeepTheirOrder) {
  Network(0, {});
  Network(1, {"A"});
  Network(2, {});
  Network(3, {"B"});
  Network(4, {});
  RemoveUnusedNetworks(state);
  EXPECT_EQ(NetworkNames(), (std::vector<std::string>{"Network 1", "Network 3"}));
  EXPECT_TRUE(app.changes.Empty());
}

TEST_F(RemoveUnused, NoNetworksChangeNothing) {
  Message("A", "B");
  RemoveUnusedCallsigns(state);
  RemoveUnusedNetworks(state);
  EXPECT_TRUE(app.changes.Empty());
  EXPECT_TRUE(state.removeUnusedNodesDict->empty());
}

// Callsigns are listed in the order of callsignsInDataSet, not in network order, and the networks
// themselves are not changed.
TEST_F(OrphanCallsigns, ListsCallsignsInNoNetworkInListOrder) {
  Network(0, {"A", "B"});
  project().callsignsInDataSet = {"Y", "A", "X", "B"};
  CheckForOrphanCallsigns(state);
  EXPECT_EQ(app.changes.Text(), "The following callsigns are not assigned to a network: \nY\nX\n\n\n");
  EXPECT_EQ(project().networks[0]->members, (std::vector<InternedText>{"A", "B"}));
}

TEST_F(OrphanCallsigns, LogsNothingWhenEveryCallsignHasANetwork) {
  Network(0, {"A"});
  Network(1, {"B"});
  project().callsignsInDataSet = {"B", "A"};
  CheckForOrphanCallsigns(state);
  EXPECT_TRUE(app.changes.Empty());
}

TEST_F(OrphanCallsigns, ALineBreakInACallsignShowsAsAMarkInsideItsLine) {
  Network(0, {"A"});
  project().callsignsInDataSet = {"Y\nZ", "A"};
  CheckForOrphanCallsigns(state);
  // The line break inside the callsign is replaced by the mark bytes in the expected text, so the
  // entry stays on one log line.
  EXPECT_EQ(app.changes.Text(), "The following callsigns are not assigned to a network: \nY\xE2\x90\x8AZ\n\n\n");
}

// Membership is tested on exact text, so ABC is listed although abc has a network.
TEST_F(OrphanCallsigns, CallsignsDifferingOnlyInCaseAreDifferent) {
  Network(0, {"abc"});
  project().callsignsInDataSet = {"ABC", "abc"};
  CheckForOrphanCallsigns(state);
  EXPECT_EQ(app.changes.Text(), "The following callsigns are not assigned to a network: \nABC\n\n\n");
}

}  // namespace
}  // namespace skein::test
