/*
 * Tests the prune count parser, the pruning of messages by network size, and the deletion of one
 * callsign's records. PruneCountFromText is checked as a pure function. The pruning and deletion
 * tests build a project through the fixture, call the step, then read which messages, soundings,
 * lone-to records and pairs remain.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/maintenance/DeleteCallsign.h"
#include "core/maintenance/MaintenanceFixture.h"
#include "core/maintenance/PruneNetworks.h"

namespace skein::test {
namespace {

using PruneNetworks = MaintenanceFixture;
using DeleteCallsign = MaintenanceFixture;

// The text is read as a leading number, ignoring spaces before it and words after it, with
// exponents allowed, and then cut toward zero. Text with no number, or a value outside the 64-bit
// range, gives 0.
TEST(PruneCount, ReadsTheTypedTextAsACountCutTowardZero) {
  struct Case {
    const char* text;
    int64_t count;
  } cases[] = {
      {"", 0},
      {"0", 0},
      {"-3", -3},
      {"-3.9", -3},
      {"0.5", 0},
      {"abc", 0},
      {"2.7", 2},
      {"4", 4},
      {" 12 members", 12},
      {"1e3", 1000},
      {"99999999999999999999", 0},                            // beyond a 64-bit integer: no count
      {"-99999999999999999999", 0},
      {"9223372036854775807", 0},                             // reads as 2^63, just beyond
      {"9223372036854774784", 9223372036854774784},           // the largest double below 2^63
      {"-9223372036854775808", std::numeric_limits<int64_t>::min()},
      {"1e400", 0},                                           // the reader's overflow gives 0
  };
  for (const auto& c : cases) EXPECT_EQ(PruneCountFromText(c.text), c.count) << '"' << c.text << '"';
}

// Networks 10, 11 and 12 have 4, 3 and 1 members. A message stays only when its network has at
// least n members: n = 2 drops H>H, n = 4 also drops E>F, and n = 5 drops all. X>Y names no
// network and goes at every n, even n = 1.
TEST_F(PruneNetworks, DeletesTheMessagesOfNetworksBelowTheCount) {
  Network(10, {"A", "B", "C", "D"});
  Network(11, {"E", "F", "G"});
  Network(12, {"H"});
  Message("A", "B", 10);
  Message("E", "F", 11);
  Message("C", "D", 10);
  Message("H", "H", 12);
  Message("X", "Y", -1);  // in no network
  Message("B", "A", 10);
  struct Case {
    int64_t n;
    std::vector<std::string> kept;
  } cases[] = {
      {1, {"A>B", "E>F", "C>D", "H>H", "B>A"}},
      {2, {"A>B", "E>F", "C>D", "B>A"}},
      {4, {"A>B", "C>D", "B>A"}},
      {5, {}},
  };
  const auto all = project().messages;
  for (const auto& c : cases) {
    project().messages = all;
    PruneNetworksLessThanMembers(state, c.n);
    EXPECT_EQ(MessagePairs(), c.kept) << "n = " << c.n;
    EXPECT_EQ(project().networks.size(), 3u);
  }
  EXPECT_TRUE(app.changes.Empty());
}

// Messages are matched by number to a network in the list. The number 7 matches none, and -1
// counts as no network even though a network carries it, so only A>A survives n = 1.
TEST_F(PruneNetworks, ANumberNoNetworkHasIsNeverKept) {
  Network(3, {"A"});
  auto negative = Network(-1, {"B", "C"});  // never made by the program; still "no network"
  Message("A", "B", 7);
  Message("B", "C", -1);
  Message("A", "A", 3);
  PruneNetworksLessThanMembers(state, 1);
  EXPECT_EQ(MessagePairs(), std::vector<std::string>{"A>A"});
}

// Pruning removes only messages: soundings, lone-to records, pairs, network members and nodes all
// stay, and the dirty flag is left unset.
TEST_F(PruneNetworks, OnlyMessagesGo) {
  auto net = Network(0, {"A", "B"});
  Message("A", "B", 0);
  auto sounding = std::make_shared<SoundingClass>();
  sounding->fromCallsign = "A";
  project().soundings.push_back(sounding);
  auto loneTo = std::make_shared<LoneToClass>();
  loneTo->toCallsign = "B";
  project().loneTos.push_back(loneTo);
  Pair("A", "B");
  PruneNetworksLessThanMembers(state, 3);
  EXPECT_TRUE(project().messages.empty());
  EXPECT_EQ(project().soundings.size(), 1u);
  EXPECT_EQ(project().loneTos.size(), 1u);
  EXPECT_EQ(project().callsignPairsToMerge.size(), 1u);
  EXPECT_EQ(net->members.size(), 2u);
  EXPECT_EQ(net->nodes.size(), 2u);
  EXPECT_FALSE(project().dirty);
}

// Messages go when either end is X, soundings when sent from X, and lone-to records when addressed
// to X. The pair naming X is left in place.
TEST_F(DeleteCallsign, RecordsOfTheCallsignGoAndTheRestKeepTheirOrder) {
  Message("A", "B");
  Message("C", "X");
  Message("D", "E");
  Message("X", "F");
  Message("X", "X");
  Message("x", "G");  // another callsign: case counts
  auto sound = [&](const char* cs, double f) {
    auto s = std::make_shared<SoundingClass>();
    s->fromCallsign = cs;
    s->frequency = f;
    project().soundings.push_back(s);
  };
  auto lone = [&](const char* cs, double f) {
    auto l = std::make_shared<LoneToClass>();
    l->toCallsign = cs;
    l->frequency = f;
    project().loneTos.push_back(l);
  };
  sound("X", 7000);
  sound("A", 7000);
  sound("X", 9000);
  lone("X", 5000);
  lone("B", 5000);
  lone("X", 3000);
  Pair("X", "A");

  DeleteCallsignRecords(project(), "X");
  EXPECT_EQ(MessagePairs(), (std::vector<std::string>{"A>B", "D>E", "x>G"}));
  ASSERT_EQ(project().soundings.size(), 1u);
  EXPECT_EQ(project().soundings[0]->fromCallsign, "A");
  ASSERT_EQ(project().loneTos.size(), 1u);
  EXPECT_EQ(project().loneTos[0]->toCallsign, "B");
  EXPECT_EQ(project().callsignPairsToMerge.size(), 1u);
}

}  // namespace
}  // namespace skein::test
