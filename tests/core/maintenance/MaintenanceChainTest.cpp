/*
 * Runs the maintenance chains, which update networks, delete a callsign and prune small networks,
 * on projects built with the maintenance fixture. It then checks the networks, the messages, the
 * changes log and which network the popup shows afterwards. The dialogs write each changes window
 * into the same event list the popup's change handler writes to, so a test can tell whether the
 * network was shown again before the log opened. The random source gets a fixed seed, and
 * Recompute clears the records of a first build so that only the run under test is checked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "core/maintenance/DeleteCallsign.h"
#include "core/maintenance/MaintenanceFixture.h"
#include "core/maintenance/PruneNetworks.h"
#include "core/maintenance/RecomputeChains.h"
#include "core/platform/Random.h"
#include "core/platform/Text.h"
#include "core/shell/ScriptedDialogs.h"
#include "core/tables/UpdateTables.h"

namespace skein::test {
namespace {

// Records the changes windows and the network selections in one sequence, so a test
// sees which came first.
class RecordingDialogs : public ScriptedDialogs {
 public:
  // Shares the fixture's event list by reference rather than keeping one of its own.
  explicit RecordingDialogs(std::vector<std::string>& events) : events_(events) {}
  // Logs the event first, then lets the scripted base keep the text in changesShown, which the
  // tests compare.
  void ShowChanges(TextBlocks&& text) override {
    events_.push_back("changes");
    ScriptedDialogs::ShowChanges(std::move(text));
  }

 private:
  std::vector<std::string>& events_;
};

class Chains : public MaintenanceFixture {
 protected:
  Chains() {
    // Gives the state's random source a fixed seed of 7.
    state.rand = std::make_shared<RandomSource>(7);
    dialogs = std::make_shared<RecordingDialogs>(events);
    app.dialogs = dialogs;
    // Each change of the network popup appends "shows" and the popup's text, interleaved with the
    // "changes" entries the dialogs add.
    state.PopupMenuNetworks.onChange = [this] { events.push_back("shows " + state.PopupMenuNetworks.Text()); };
  }

  // The networks as "name: members" lines.
  std::vector<std::string> Networks() {
    // Members are listed in the network's own order, for example "Network 1: B A" for a single A
    // and B message.
    std::vector<std::string> lines;
    for (const auto& n : project().networks) {
      std::string line = n->name + ":";
      for (const auto& m : n->members) line += " " + m;
      lines.push_back(line);
    }
    return lines;
  }

  // Builds the networks of the messages so far and forgets what that showed.
  void Recompute() {
    DoUpdateNetworks(state);
    // Clearing both the events and the shown logs leaves later checks to see only the next run.
    events.clear();
    dialogs->changesShown.clear();
  }

  std::vector<std::string> events;
  std::shared_ptr<RecordingDialogs> dialogs;
};

// These are the headers that open the removed and merged blocks of the changes log; the expected
// logs below are built from them.
const std::string kRemoved = "The following callsigns were removed from networks as they are not found in messages: \n";
const std::string kMerged = "The following networks were merged into other networks, and removed: \n";

using UpdateNetworks = Chains;
using DeleteCallsignChain = Chains;
using PruneChain = Chains;

// Names as a project file or a dialog can bring them: every writer of the log writes their
// line breaks and direction controls as marks, so the log reads exactly as that of the same
// project with the marks in the names. (The first letters differ, so the order of the
// names is the same both ways.)
TEST_F(UpdateNetworks, NamesWriteTheirLineBreaksAndDirectionControlsIntoTheLogAsMarks) {
  // Builds the same project from scratch with names passed through the given mapper, and returns
  // the single changes log, or an empty text if the number of logs shown is not exactly one.
  const auto logOf = [this](const std::function<std::string(std::string_view)>& name) {
    state.theDataSet = MakeNewDataSet();
    dialogs->changesShown.clear();
    Message(name("A\nB"), name("C\xE2\x80\xAE"));
    Message(name("C\xE2\x80\xAE"), "D");
    Network(1, {name("A\nB"), name("gone\r")}, name("Net\n1"));
    Network(2, {"D"}, name("Net\xE2\x81\xA6 2"));
    Pair(name("A\nB"), name("E\xC2\x85"));
    DoUpdateNetworks(state);
    return dialogs->changesShown.size() == 1 ? dialogs->changesShown[0] : std::string();
  };
  const std::string stored = logOf([](std::string_view s) { return std::string(s); });
  const std::string marked = logOf([](std::string_view s) { return NeutralText(s); });
  EXPECT_EQ(stored, marked);
  // Two empty logs would also be equal, so each of these four kinds of line has to appear in the
  // log.
  for (const char* words : {"removed from networks", "merged with", "Unconnected callsign", "added to network"})
    EXPECT_NE(stored.find(words), std::string::npos) << words << " in\n" << stored;
}

TEST_F(UpdateNetworks, ASecondRunChangesNothingAndKeepsTheShownNetwork) {
  Message("A", "B");
  Message("D", "E");
  Recompute();
  const auto before = Networks();
  ASSERT_EQ(before, (std::vector<std::string>{"Network 1: B A", "Network 2: E D"}));
  state.PopupMenuNetworks.SelectRowWithValue("Network 2");
  project().dirty = false;
  events.clear();

  // The run reports true and marks the project changed even though no network changes and nothing
  // is logged.
  EXPECT_TRUE(EditUpdateNetworks(state));
  EXPECT_EQ(Networks(), before);
  EXPECT_TRUE(dialogs->changesShown.empty());
  EXPECT_TRUE(app.changes.Empty());
  EXPECT_TRUE(project().dirty);
  EXPECT_EQ(state.PopupMenuNetworks.Text(), "Network 2");
  ASSERT_FALSE(events.empty());
  // The popup is refilled and then set back to Network 2, which is its last event.
  EXPECT_EQ(events.back(), "shows Network 2");
  EXPECT_EQ(state.ListboxNetworks.RowCount(), 2);
}

TEST_F(UpdateNetworks, APairedCallsignWithoutMessagesComesBackWithItsNode) {
  Message("A", "B");
  Pair("X", "A");
  Recompute();
  ASSERT_EQ(Networks(), std::vector<std::string>{"Network 1: B A X"});
  // X's node is the third in Network 1. Its anchored and highlight values are set so the test can
  // tell whether the same node object comes back.
  const auto nodeX = project().networks[0]->nodes[2];
  nodeX->anchored = 1;
  nodeX->highlight = 3;

  // Every run takes X out and puts it back, and says so.
  for (int run = 0; run < 2; ++run) {
    DoUpdateNetworks(state);
    ASSERT_EQ(dialogs->changesShown.size(), 1u);
    EXPECT_EQ(dialogs->changesShown[0], kRemoved + "X in network Network 1\n\n\n" +
                                            "Unconnected callsign X added to network Network 1\n\n");
    dialogs->changesShown.clear();
    EXPECT_EQ(Networks(), std::vector<std::string>{"Network 1: B A X"});
    EXPECT_EQ(project().networks[0]->nodes[2], nodeX);
    EXPECT_EQ(nodeX->highlight, 3);
    // After each run the removed-nodes map holds exactly one entry.
    EXPECT_EQ(state.removeUnusedNodesDict->size(), 1u);
  }
}

TEST_F(UpdateNetworks, WithoutMessagesEveryNetworkGoes) {
  Message("A", "B");
  Recompute();
  // A sounding from A remains, but without messages no network keeps any member; the sounding
  // itself survives.
  auto sounding = std::make_shared<SoundingClass>();
  sounding->fromCallsign = "A";
  project().soundings.push_back(sounding);
  project().messages.clear();
  DoUpdateNetworks(state);
  EXPECT_TRUE(project().networks.empty());
  EXPECT_EQ(state.PopupMenuNetworks.RowCount(), 0);
  // An empty popup has list index -1, so no network is shown.
  EXPECT_EQ(state.PopupMenuNetworks.ListIndex(), -1);
  EXPECT_EQ(state.ListboxNetworks.RowCount(), 0);
  ASSERT_EQ(dialogs->changesShown.size(), 1u);
  // Members go from the last to the first; network building closes the block with a line end.
  EXPECT_EQ(dialogs->changesShown[0], kRemoved + "A in network Network 1\nB in network Network 1\n\n\n\n");
  EXPECT_EQ(project().soundings.size(), 1u);
}

TEST_F(UpdateNetworks, AShownNetworkMergedAwayLeavesTheFirstShown) {
  Message("A", "B");
  Message("C", "D");
  Recompute();
  state.PopupMenuNetworks.SelectRowWithValue("Network 2");
  events.clear();
  // A message between A and D joins the two networks, and Network 2, the one shown, is merged into
  // Network 1.
  Message("A", "D");
  DoUpdateNetworks(state);
  EXPECT_EQ(Networks(), std::vector<std::string>{"Network 1: B A D C"});
  ASSERT_EQ(dialogs->changesShown.size(), 1u);
  EXPECT_EQ(dialogs->changesShown[0], kMerged + "Network 2 merged with Network 1\n\n\n");
  EXPECT_EQ(state.PopupMenuNetworks.Text(), "Network 1");
  ASSERT_GE(events.size(), 2u);
  // The popup moves to Network 1 before the changes window opens, as the last two events show.
  EXPECT_EQ(events[events.size() - 2], "shows Network 1");
  EXPECT_EQ(events.back(), "changes");
  // The survivor counts the joining message.
  EXPECT_EQ(project().networks[0]->toFromArray[2][1], 1);  // to D from A
}

TEST_F(UpdateNetworks, TheFirstOfTwoNetworksWithTheShownNameIsShownAgain) {
  Message("A", "B");
  Message("C", "D");
  Recompute();
  // Renaming the second network gives two networks the same name. After a run with the second one
  // shown, the popup goes back to index 0, the first with that name.
  project().networks[1]->name = "Network 1";
  DoUpdateNetworks(state);
  state.PopupMenuNetworks.SetListIndex(1);
  DoUpdateNetworks(state);
  EXPECT_EQ(state.PopupMenuNetworks.ListIndex(), 0);
}

TEST_F(UpdateNetworks, BuildsByConnectivityWhateverTheFrequencyBoxSays) {
  // The frequency box starts checked, yet membership still follows message links and not
  // frequency.
  ASSERT_TRUE(state.CheckBoxAddFrequencyNets.Value());
  Network(0, {"A", "S"}, " 7000.0 USB");  // S is heard only in soundings
  Message("A", "B");
  DoUpdateNetworks(state);
  EXPECT_EQ(Networks(), std::vector<std::string>{" 7000.0 USB: A B"});
  ASSERT_EQ(dialogs->changesShown.size(), 1u);
  // S, heard only in a sounding, leaves the network, and B, linked by a message, joins it. The
  // network keeps its name, and the message takes its number 0.
  EXPECT_EQ(dialogs->changesShown[0], kRemoved + "S in network  7000.0 USB\n\n\n" + "B added to network  7000.0 USB\n\n");
  EXPECT_EQ(project().messages[0]->networkNumber, 0);
}

TEST_F(DeleteCallsignChain, RemovesTheRecordsAndTheStationsLeftWithoutMessages) {
  Message("A", "B");
  Message("B", "C");
  Message("C", "D");
  Message("E", "C");
  Message("F", "G");
  auto sounding = std::make_shared<SoundingClass>();
  sounding->fromCallsign = "C";
  project().soundings.push_back(sounding);
  auto loneTo = std::make_shared<LoneToClass>();
  loneTo->toCallsign = "C";
  project().loneTos.push_back(loneTo);
  Recompute();
  // C links A, B, D and E into one network, while F and G form the second.
  ASSERT_EQ(Networks(), (std::vector<std::string>{"Network 1: B A C D E", "Network 2: G F"}));
  const auto nodeD = project().networks[0]->nodes[3];
  state.PopupMenuNetworks.SelectRowWithValue("Network 2");
  project().dirty = false;
  events.clear();

  // Deleting C removes its three messages, its sounding and its lone TO. D and E are left without
  // messages and leave the network too, which puts three nodes into the removed-nodes map.
  DeleteCallsign(state, "C");
  EXPECT_EQ(MessagePairs(), (std::vector<std::string>{"A>B", "F>G"}));
  EXPECT_TRUE(project().soundings.empty());
  EXPECT_TRUE(project().loneTos.empty());
  EXPECT_TRUE(project().dirty);
  EXPECT_EQ(Networks(), (std::vector<std::string>{"Network 1: B A", "Network 2: G F"}));
  ASSERT_EQ(dialogs->changesShown.size(), 1u);
  EXPECT_EQ(dialogs->changesShown[0],
            kRemoved + "E in network Network 1\nD in network Network 1\nC in network Network 1\n\n\n\n");
  EXPECT_EQ(state.removeUnusedNodesDict->size(), 3u);
  EXPECT_EQ(state.removeUnusedNodesDict->at("D"), nodeD);
  // The network is shown again before the changes window opens.
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[events.size() - 2], "shows Network 2");
  EXPECT_EQ(events.back(), "changes");
  // The message table is refilled with the two remaining messages.
  EXPECT_EQ(state.ListboxInput.RowCount(), 2);
}

TEST_F(DeleteCallsignChain, APairedCallsignStaysInItsPartnersNetworkWithItsNode) {
  Message("A", "B");
  Message("C", "A");
  // C is paired with B, so once its messages go it is put back into B's network with its old node,
  // and the pair record stays.
  Pair("C", "B");
  Recompute();
  ASSERT_EQ(Networks(), std::vector<std::string>{"Network 1: B A C"});
  const auto nodeC = project().networks[0]->nodes[2];
  DeleteCallsign(state, "C");
  EXPECT_EQ(Networks(), std::vector<std::string>{"Network 1: B A C"});
  EXPECT_EQ(project().networks[0]->nodes[2], nodeC);
  ASSERT_EQ(dialogs->changesShown.size(), 1u);
  EXPECT_EQ(dialogs->changesShown[0], kRemoved + "C in network Network 1\n\n\n" +
                                          "Unconnected callsign C added to network Network 1\n\n");
  EXPECT_EQ(project().callsignPairsToMerge.size(), 1u);
}

TEST_F(DeleteCallsignChain, AShownNetworkLeftEmptyGoesAndTheFirstIsShown) {
  Message("A", "B");
  Message("F", "G");
  Recompute();
  state.PopupMenuNetworks.SelectRowWithValue("Network 2");
  // The F and G message goes, leaving Network 2 empty, so the network is removed and the popup
  // falls back to Network 1.
  DeleteCallsign(state, "F");
  EXPECT_EQ(Networks(), std::vector<std::string>{"Network 1: B A"});
  EXPECT_EQ(state.PopupMenuNetworks.Text(), "Network 1");
}

TEST_F(DeleteCallsignChain, ACallsignWithoutRecordsStillRecomputes) {
  Message("A", "B");
  Recompute();
  project().dirty = false;
  // Q has no records, yet the chain still runs and marks the project changed, with nothing to log.
  DeleteCallsign(state, "Q");
  EXPECT_TRUE(project().dirty);
  EXPECT_EQ(Networks(), std::vector<std::string>{"Network 1: B A"});
  EXPECT_TRUE(dialogs->changesShown.empty());
  EXPECT_EQ(state.ListboxInput.RowCount(), 1);
}

class PruneChainTest : public Chains {
 protected:
  // Network 1: B A C D (4 members), Network 2: F E G (3), Network 3: H (1).
  void Build() {
    Message("A", "B");
    Message("B", "C");
    Message("C", "D");
    Message("E", "F");
    Message("F", "G");
    // H's message to itself gives a network with one member.
    Message("H", "H");
    auto sounding = std::make_shared<SoundingClass>();
    // This sounding from E is there to show that pruning never removes soundings.
    sounding->fromCallsign = "E";
    project().soundings.push_back(sounding);
    Recompute();
    ASSERT_EQ(Networks(), (std::vector<std::string>{"Network 1: B A C D", "Network 2: F E G", "Network 3: H"}));
    project().dirty = false;
  }
};

TEST_F(PruneChainTest, CountsBelowOneDoNothingAtAll) {
  Build();
  state.PopupMenuNetworks.SelectRowWithValue("Network 3");
  events.clear();
  // Empty, non-numeric and fractional texts below one, as well as very large texts, all leave the
  // project, the networks and the popup events untouched.
  for (const char* text : {"", "0", "-3", "abc", "0.5", "-0.9", "99999999999999999999", "1e400"}) {
    PruneNetworksLessThan(state, std::string_view(text));
    EXPECT_FALSE(project().dirty) << text;
    EXPECT_EQ(project().messages.size(), 6u) << text;
    EXPECT_EQ(project().networks.size(), 3u) << text;
  }
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(app.changes.Empty());
}

TEST_F(PruneChainTest, DeletesTheTrafficOfSmallNetworks) {
  // count is the text handed to the prune. A network goes when it has fewer members than the
  // number read from that text: "2.7" removes only the one-member Network 3, "4" also removes the
  // three-member Network 2, and " 5 members" removes everything.
  struct Case {
    const char* count;
    std::vector<std::string> messages;
    std::vector<std::string> networks;
    std::string log;  // empty: no changes window
  } cases[] = {
      {"1", {"A>B", "B>C", "C>D", "E>F", "F>G", "H>H"}, {"Network 1: B A C D", "Network 2: F E G", "Network 3: H"}, ""},
      {"2.7",
       {"A>B", "B>C", "C>D", "E>F", "F>G"},
       {"Network 1: B A C D", "Network 2: F E G"},
       kRemoved + "H in network Network 3\n\n\n\n"},
      {"4",
       {"A>B", "B>C", "C>D"},
       {"Network 1: B A C D"},
       kRemoved + "G in network Network 2\nE in network Network 2\nF in network Network 2\nH in network Network 3\n\n\n\n"},
      {" 5 members",
       {},
       {},
       kRemoved +
           "D in network Network 1\nC in network Network 1\nA in network Network 1\nB in network Network 1\n"
           "G in network Network 2\nE in network Network 2\nF in network Network 2\nH in network Network 3\n\n\n\n"},
  };
  for (const auto& c : cases) {
    // Each case starts from an empty project with the network numbering reset, so Build names the
    // networks 1 to 3 again.
    project().messages.clear();
    project().networks.clear();
    project().soundings.clear();
    project().lastNetworkNumber = -1;
    Build();
    state.PopupMenuNetworks.SelectRowWithValue("Network 2");
    PruneNetworksLessThan(state, std::string_view(c.count));
    // Even a prune that removes nothing, as with "1", marks the project changed.
    EXPECT_TRUE(project().dirty) << c.count;
    EXPECT_EQ(MessagePairs(), c.messages) << c.count;
    EXPECT_EQ(Networks(), c.networks) << c.count;
    if (c.log.empty()) {
      EXPECT_TRUE(dialogs->changesShown.empty()) << c.count;
    } else {
      ASSERT_EQ(dialogs->changesShown.size(), 1u) << c.count;
      EXPECT_EQ(dialogs->changesShown[0], c.log) << c.count;
    }
    dialogs->changesShown.clear();
    // The shown network is shown again while it exists.
    EXPECT_EQ(state.PopupMenuNetworks.Text(), c.networks.size() >= 2 ? "Network 2" : c.networks.empty() ? "" : "Network 1")
        << c.count;
    EXPECT_EQ(project().soundings.size(), 1u) << c.count;
    EXPECT_EQ(state.ListboxNetworks.RowCount(), static_cast<int64_t>(c.networks.size())) << c.count;
  }
}

TEST_F(PruneChainTest, JoinedNetworksAreMeasuredWhole) {
  // Two networks are given up front. The A and C message joins them, so the joined network counts
  // five members and survives a prune below four, while "Smaller" is merged into "Small".
  Network(0, {"A", "B"}, "Small");
  Network(1, {"C", "D", "E"}, "Smaller");
  Message("A", "B", 0);
  Message("C", "D", 1);
  Message("E", "D", 1);
  Message("A", "C", 0);  // joins the two
  UpdateTables(state);
  // This variant of the prune takes the count as a number instead of text.
  PruneNetworksLessThan(state, int64_t{4});
  EXPECT_EQ(project().messages.size(), 4u);
  EXPECT_EQ(Networks(), std::vector<std::string>{"Small: A B C D E"});
  ASSERT_EQ(dialogs->changesShown.size(), 1u);
  EXPECT_EQ(dialogs->changesShown[0], kMerged + "Smaller merged with Small\n\n\n\n");
}

}  // namespace
}  // namespace skein::test
