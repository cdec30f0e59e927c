/*
 * Tests BuildNetworksByFrequency on the shared network fixture. It makes one network per
 * frequency-and-mode key found in messages, lone TOs and soundings, and adds each callsign once to
 * every network with its key. The tests check the change log text, popup menu rows, node draws and
 * the count matrix. Later tests cover second runs, networks read back by name, shared keys and how
 * new numbers are chosen.
 */
#include <gtest/gtest.h>

#include "core/networks/BuildNetworksByFrequency.h"
#include "core/networks/NetworkBuildFixture.h"

namespace skein::test {
namespace {

class ByFrequencyTest : public NetworkBuildFixture {
 protected:
  // Messages on two frequencies, a sounding on a third key only soundings use, a lone TO on
  // a fourth, and a sounding on a frequency heard in messages.
  void FourFrequencies() {
    Message("A", "B", 7000, "USB");
    Message("C", "A", 14100, "USB");
    Sounding("D", 7000, "USB");
    // A frequency of 0 gives the key ".0 USB" seen below.
    Sounding("F", 0, "USB");
    LoneTo("E", 3500, "LSB");
  }
};

TEST_F(ByFrequencyTest, OneNetworkPerKeyInKeyListOrder) {
  FourFrequencies();
  // A stale row proves the menu is emptied before it is refilled.
  state.PopupMenuNetworks.AddRow("stale");
  BuildNetworksByFrequency(state);

  // Keys are taken from messages first, then lone TOs, then soundings, so 3500 LSB comes before
  // the sounding-only .0 USB key; D's 7000 key is already listed.
  const std::vector<NetworkShape> expected = {{0, "Network 7000.0 USB", {"A", "B", "D"}},
                                              {1, "Network 14100.0 USB", {"C", "A"}},
                                              {2, "Network 3500.0 LSB", {"E"}},
                                              {3, "Network .0 USB", {"F"}}};
  EXPECT_EQ(Shapes(), expected);
  EXPECT_EQ(project().lastNetworkNumber, 3);
  EXPECT_EQ(project().networks[3]->frequencyStrings, (std::vector<std::string>{".0 USB"}));
  EXPECT_EQ(project().networks[1]->frequencyKey, "14100.0 USB");
  // All networks are created first; members then follow in message, sounding, lone TO order, and A
  // appears twice because it joins two networks.
  EXPECT_EQ(app.changes.Text(),
            "Created new network Network 7000.0 USB\n"
            "Created new network Network 14100.0 USB\n"
            "Created new network Network 3500.0 LSB\n"
            "Created new network Network .0 USB\n"
            "A added to network Network 7000.0 USB\n"
            "B added to network Network 7000.0 USB\n"
            "C added to network Network 14100.0 USB\n"
            "A added to network Network 14100.0 USB\n"
            "D added to network Network 7000.0 USB\n"
            "F added to network Network .0 USB\n"
            "E added to network Network 3500.0 LSB\n"
            "\n");
  EXPECT_EQ(MenuRows(), (std::vector<std::string>{"Network 7000.0 USB", "Network 14100.0 USB", "Network 3500.0 LSB",
                                                  "Network .0 USB"}));
  // One node per membership, x then y each.
  EXPECT_EQ(random->ranges.size(), 2u * 7u);
  EXPECT_NE(project().networks[0]->nodes[0], project().networks[1]->nodes[1]);
  // The matrix counts every message between members, whatever its frequency.
  EXPECT_EQ(project().networks[0]->toFromArray, (std::vector<std::vector<int64_t>>{{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}));
}

TEST_F(ByFrequencyTest, NamesWriteTheirLineBreaksAndDirectionControlsIntoTheLogAsMarks) {
  // The log text shows these bytes as marks, while the network name and members keep the raw
  // bytes.
  Message("A\nB", "C\xE2\x80\xAE", 7000, "U\nSB");
  BuildNetworksByFrequency(state);
  EXPECT_EQ(project().networks[0]->name, "Network 7000.0 U\nSB");
  EXPECT_EQ(project().networks[0]->members, (std::vector<InternedText>{"A\nB", "C\xE2\x80\xAE"}));
  const std::string lf = "\xE2\x90\x8A";
  const std::string network = "Network 7000.0 U" + lf + "SB";
  EXPECT_EQ(app.changes.Text(), "Created new network " + network + "\n"
                                "A" + lf + "B added to network " + network + "\n"
                                "C\xEF\xBF\xBD added to network " + network + "\n\n");
}

TEST_F(ByFrequencyTest, ASecondRunFindsItsNetworksByTheirKeysWhateverStandsFirst) {
  FourFrequencies();
  BuildNetworksByFrequency(state);
  const auto first = Shapes();
  // Finishing the tables may put a lower frequency first in a network's list.
  project().networks[1]->frequencyStrings = {"7000.0 USB", "14100.0 USB"};
  app.changes.Take();
  // The second run must match networks by the key stored in the first run, not by the first
  // frequency string, so nothing is created or added and the log stays empty.
  BuildNetworksByFrequency(state);
  EXPECT_EQ(Shapes(), first);
  EXPECT_EQ(app.changes.Text(), "");
}

TEST_F(ByFrequencyTest, ANetworkReadFromAProjectIsFoundByItsName) {
  Network(4, "Network 7000.0 USB", {"A"});  // no frequencyKey: the file does not keep it
  Network(5, "Network 7", {"Q"});
  project().lastNetworkNumber = 5;
  Message("A", "B", 7000, "USB");
  // The 7000 network is matched through its name and gets its key set from it; "Network 7" matches
  // no key and keeps an empty one.
  BuildNetworksByFrequency(state);
  EXPECT_EQ(Shapes(), (std::vector<NetworkShape>{{4, "Network 7000.0 USB", {"A", "B"}}, {5, "Network 7", {"Q"}}}));
  EXPECT_EQ(project().networks[0]->frequencyKey, "7000.0 USB");
  EXPECT_EQ(project().networks[1]->frequencyKey, "");
  EXPECT_EQ(app.changes.Text(), "B added to network Network 7000.0 USB\n\n");
}

TEST_F(ByFrequencyTest, NetworksSharingAKeyBothReceive) {
  auto a = Network(0, "Alpha", {});
  a->frequencyKey = "7000.0 USB";
  auto b = Network(1, "Beta", {"X"});
  b->frequencyKey = "7000.0 USB";
  project().lastNetworkNumber = 1;
  // X is already in Beta, so only Alpha logs an addition.
  Message("X", "X", 7000, "USB");
  BuildNetworksByFrequency(state);
  EXPECT_EQ(Shapes(), (std::vector<NetworkShape>{{0, "Alpha", {"X"}}, {1, "Beta", {"X"}}}));
  EXPECT_EQ(app.changes.Text(), "X added to network Alpha\n\n");
}

TEST_F(ByFrequencyTest, NewNumbersSkipNumbersInUse) {
  Network(8, "Some net", {"Q"});
  // lastNetworkNumber 1 lags behind number 8, which is in use, so the new network takes 9 and the
  // last number follows it.
  project().lastNetworkNumber = 1;
  Message("A", "B", 7000, "USB");
  BuildNetworksByFrequency(state);
  EXPECT_EQ(project().networks[1]->number, 9);
  EXPECT_EQ(project().lastNetworkNumber, 9);
}

TEST_F(ByFrequencyTest, AnEmptyProjectOnlyRefillsTheMenu) {
  Network(2, "Kept", {"K"});
  state.PopupMenuNetworks.AddRow("stale");
  // With no records, no network is created, yet the menu is rebuilt from the networks already
  // held.
  BuildNetworksByFrequency(state);
  EXPECT_EQ(MenuRows(), (std::vector<std::string>{"Kept"}));
  EXPECT_EQ(app.changes.Text(), "");
}

}  // namespace
}  // namespace skein::test
