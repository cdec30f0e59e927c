/*
 * Tests what the network view shows for the chosen network: the members table with its counts and
 * node tags, the frequency table, the status line, the matrix and the scroll position. Also covers
 * how the view behaves when the selection is emptied, for networks without members or strings, for
 * odd strings, for a sender listed in two networks, and for the waterfall. SmallProjectTest's
 * records are chosen so that each table's counting rule gives a different number. Each test calls
 * SetNetworkPopupMenu to show the first network and changes the menu's list index to show another.
 */
#include "core/networkview/NetworkView.h"

#include "core/maintenance/NetworkMenu.h"
#include "core/networkview/NetworkViewFixture.h"

namespace skein::test {
namespace {

using Table = std::vector<std::vector<std::string>>;

// Two networks; ALPHA, BRAVO and CHARLIE in "Net 1", DELTA and ECHO in "Net 2".
class SmallProjectTest : public NetworkViewTest {
 protected:
  SmallProjectTest() {
    // Network number 11 has four members, one of them ZULU with no messages, and an empty string
    // in its second frequency slot.
    net1 = AddNetwork("Net 1", 11, {"ALPHA", "BRAVO", "CHARLIE", "ZULU"},
                      {"7000.0 USB", "", "8150.5 LSB", "9999.0 USB"});
    net2 = AddNetwork("Net 2", 4, {"DELTA", "ECHO"}, {"7000.0 USB"});
    AddMessage("BRAVO", "ALPHA", 7000.0, "USB");
    AddMessage("ALPHA", "BRAVO", 7000.0, "USB");
    AddMessage("CHARLIE", "ALPHA", 8150.5, "LSB");
    AddMessage("ALPHA", "DELTA", 7000.0, "USB");    // from another network: matrix only
    AddMessage("ECHO", "CHARLIE", 7000.04, "USB");  // same key, other double: table only
    AddMessage("CHARLIE", "CHARLIE", 7000.0, "USB");
    AddMessage("BRAVO", "ALPHA", 7000.0, "LSB");    // no such frequency string
    AddSounding("ALPHA", 7000.0, "USB", 5);
    AddSounding("DELTA", 7000.0, "USB", 2);
    AddLoneTo("BRAVO", 8150.5, "LSB", 3);
    AddLoneTo("ZULU", 9999.0, "USB", 4);
    CountCallsigns();
    // The diagram's translation is expected to come back as the scroll bar values.
    net1->translateX = 40;
    net1->translateY = 30;
    state.ScrollBarHorizontal.SetMaximum(1000);
    state.ScrollBarVertical.SetMaximum(1000);
  }
  std::shared_ptr<NetworkClass> net1, net2;
};

TEST_F(SmallProjectTest, MembersTableShowsEachMemberWithItsMessageCountsAndNode) {
  SetNetworkPopupMenu(state);

  EXPECT_EQ(state.ListboxNetworkInfo.Heading(1), "To");
  // ALPHA gets To 2 (from BRAVO and DELTA) and From 3 (two to BRAVO, one to CHARLIE). CHARLIE's
  // message to itself adds one to both its counts. ZULU's lone TO is not a message, so its cells
  // stay empty.
  EXPECT_EQ(Rows(state.ListboxNetworkInfo), (Table{{"ALPHA", "2", "3"},
                                                   {"BRAVO", "2", "1"},
                                                   {"CHARLIE", "2", "2"},
                                                   {"ZULU", "", ""}}));
  // Each row's tag is the node at the member's position in the network.
  for (int64_t i = 0; i < 4; ++i)
    EXPECT_EQ(state.ListboxNetworkInfo.RowTagAs<NetworkDiagramNodeClass>(i), net1->nodes[size_t(i)]);
  // The summary is the member count.
  EXPECT_EQ(state.LabelNetworkSummary.Text(), "4");
  EXPECT_EQ(state.ScrollBarHorizontal.Value(), 40);
  EXPECT_EQ(state.ScrollBarVertical.Value(), 30);
}

TEST_F(SmallProjectTest, FrequencyTableCountsMessagesSentByTheNetworkByTheirText) {
  SetNetworkPopupMenu(state);

  EXPECT_EQ(state.ListboxFrequenciesForNetwork.Heading(0), "Frequency");
  // 7000.0 USB: ALPHA, BRAVO, CHARLIE->CHARLIE, and CHARLIE on 7000.04; DELTA's is not ours.
  EXPECT_EQ(Rows(state.ListboxFrequenciesForNetwork), (Table{{"7000.0 USB", "4"}, {"8150.5 LSB", "1"}, {"9999.0 USB", ""}}));

  state.PopupMenuNetworks.SetListIndex(1);
  // Network 2 has number 4; DELTA is its sender, so DELTA's message to ALPHA counts 1 here.
  EXPECT_EQ(Rows(state.ListboxFrequenciesForNetwork), (Table{{"7000.0 USB", "1"}}));
}

TEST_F(SmallProjectTest, StatusLineJoinsEveryFrequencyStringWithItsUnit) {
  SetNetworkPopupMenu(state);
  // Each string is followed by " kHz " and the pieces are joined with " / ", so an empty string
  // keeps its slot as " kHz ".
  EXPECT_EQ(state.LabelStatus.Text(), "Frequencies: 7000.0 USB kHz  /  kHz  / 8150.5 LSB kHz  / 9999.0 USB kHz ");

  EXPECT_EQ(NetworkStatusText({"7000.0 USB", "8150.5 LSB"}), "Frequencies: 7000.0 USB kHz  / 8150.5 LSB kHz ");
  // Strings that are all empty give no status text at all.
  EXPECT_EQ(NetworkStatusText({"", ""}), "");
  EXPECT_EQ(NetworkStatusText({}), "");
}

TEST_F(SmallProjectTest, MatrixCountsEveryDecodeOfEachMemberPerFrequencyColumn) {
  SetNetworkPopupMenu(state);

  const ListBox& matrix = state.ListboxNetworkMatrix;
  ASSERT_EQ(matrix.ColumnCount(), 5);
  EXPECT_EQ(matrix.Heading(0), "Callsign");
  EXPECT_EQ(matrix.Heading(1), "7000.0 USB");
  EXPECT_EQ(matrix.Heading(2), "");
  EXPECT_EQ(matrix.Heading(4), "9999.0 USB");
  // The callsign column is 150 wide and each frequency column is 100, one per string, including
  // the empty one.
  EXPECT_EQ(matrix.ColumnWidths(), "150,100,100,100,100");
  EXPECT_EQ(Rows(matrix), (Table{
                              // 3 messages (one with DELTA) + 5 soundings
                              {"ALPHA", "8", "", "1", ""},
                              // 2 messages; 3 lone TOs on 8150.5 LSB
                              {"BRAVO", "2", "", "3", ""},
                              // the message to itself counts once; 7000.04 never
                              {"CHARLIE", "1", "", "1", ""},
                              {"ZULU", "", "", "", "4"},
                          }));

  state.PopupMenuNetworks.SetListIndex(1);
  // DELTA gets 1 message and 2 soundings on 7000.0 USB; ECHO's message is on 7000.04, which does
  // not match.
  EXPECT_EQ(Rows(matrix), (Table{{"DELTA", "3"}, {"ECHO", ""}}));
  EXPECT_EQ(matrix.ColumnWidths(), "150,100");
}

TEST_F(SmallProjectTest, NothingChangesWhenTheSelectionGoesAway) {
  SetNetworkPopupMenu(state);
  const Table members = Rows(state.ListboxNetworkInfo);
  const Table matrix = Rows(state.ListboxNetworkMatrix);
  const std::string status = state.LabelStatus.Text();

  // Emptying the menu leaves no network chosen; the tables, the status and the project flag must
  // all stay as they were.
  state.PopupMenuNetworks.DeleteAllRows();

  EXPECT_EQ(Rows(state.ListboxNetworkInfo), members);
  EXPECT_EQ(Rows(state.ListboxNetworkMatrix), matrix);
  EXPECT_EQ(state.LabelStatus.Text(), status);
  EXPECT_FALSE(project().dirty);
}

TEST_F(NetworkViewTest, NetworkWithoutMembersOrFrequencies) {
  AddNetwork("Empty", 0, {}, {"7000.0 USB", "5000.0 LSB"});
  AddNetwork("Silent", 1, {"A", "B"}, {});
  AddMessage("A", "B", 7000, "USB");
  CountCallsigns();
  // Set beforehand, so the test sees the status being overwritten with "".
  state.LabelStatus.SetText("old");
  SetNetworkPopupMenu(state);

  // No members means no rows in either member-based table, while the frequency table still lists
  // both strings.
  EXPECT_EQ(state.ListboxNetworkInfo.RowCount(), 0);
  EXPECT_EQ(state.LabelNetworkSummary.Text(), "0");
  EXPECT_EQ(Rows(state.ListboxFrequenciesForNetwork), (Table{{"7000.0 USB", ""}, {"5000.0 LSB", ""}}));
  EXPECT_EQ(state.ListboxNetworkMatrix.ColumnCount(), 3);
  EXPECT_EQ(state.ListboxNetworkMatrix.Heading(2), "5000.0 LSB");
  EXPECT_EQ(state.ListboxNetworkMatrix.RowCount(), 0);

  state.PopupMenuNetworks.SetListIndex(1);
  EXPECT_EQ(state.ListboxFrequenciesForNetwork.RowCount(), 0);
  EXPECT_EQ(state.LabelStatus.Text(), "");
  EXPECT_EQ(state.ListboxNetworkMatrix.ColumnCount(), 1);
  EXPECT_EQ(state.ListboxNetworkMatrix.ColumnWidths(), "150");
  // With no frequency strings, only the callsign column remains, and the rows hold just the names.
  EXPECT_EQ(Rows(state.ListboxNetworkMatrix), (Table{{"A"}, {"B"}}));
}

TEST_F(NetworkViewTest, ModeOnlyAndUnsplittableFrequencyStrings) {
  AddNetwork("Odd", 0, {"A", "B"}, {"USB", "0.0 USB", "7000.0 USB extra"});
  AddMessage("A", "B", 0, "USB");
  AddMessage("A", "B", -0.0, "");
  AddSounding("A", 0, "", 2);
  CountCallsigns();
  // Column 1 (read as 0, "") gets the -0.0 "" message plus A's sounding of 2: A 3, B 1. Column 2
  // (0.0 USB) gets the 0 USB message: A 1, B 1. Column 3 reads like column 1.
  SetNetworkPopupMenu(state);

  // A mode-only string never matches a message key, which always starts with a number.
  EXPECT_EQ(Rows(state.ListboxFrequenciesForNetwork), (Table{{"USB", ""}, {"0.0 USB", ""}, {"7000.0 USB extra", ""}}));
  // "USB" and the three-piece text read as frequency 0 with the empty mode; ".0 USB" is
  // the key of a 0 kHz message, but "0.0 USB" is not.
  EXPECT_EQ(Rows(state.ListboxNetworkMatrix), (Table{{"A", "3", "1", "3"}, {"B", "1", "1", "1"}}));
}

TEST_F(NetworkViewTest, FrequencyTableCountsASenderOnlyForItsFirstNetworkByNumber) {
  // Networks by frequency: S1 in both networks; numbers differ from positions.
  AddNetwork("7000.0 USB", 8, {"S1", "R1"}, {"7000.0 USB"});
  AddNetwork("8000.0 USB", 3, {"S1", "R2"}, {"7000.0 USB", "8000.0 USB"});
  AddMessage("R1", "S1", 7000, "USB");
  AddMessage("R2", "S1", 8000, "USB");
  AddMessage("S1", "R2", 7000, "USB");
  CountCallsigns();
  SetNetworkPopupMenu(state);
  // In network 8, S1's message to R1 on 7000 counts. Its message on 8000 has no matching string
  // here.
  EXPECT_EQ(Rows(state.ListboxFrequenciesForNetwork), (Table{{"7000.0 USB", "1"}}));

  state.PopupMenuNetworks.SetListIndex(1);
  // Network 3 counts R2's 7000 message. S1's 8000 message belongs to S1's first network, number 8,
  // so 8000.0 USB stays empty.
  EXPECT_EQ(Rows(state.ListboxFrequenciesForNetwork), (Table{{"7000.0 USB", "1"}, {"8000.0 USB", ""}}));
}

TEST_F(NetworkViewTest, WaterfallFollowsTheChosenNetworkOnlyWhileItShows) {
  AddNetwork("A", 12, {"X"});
  AddNetwork("B", 30, {"Y"});
  project().waterfallEntries = std::make_shared<WaterfallEntriesClass>();
  auto& waterfall = *project().waterfallEntries;
  waterfall.networkToShow = -1;
  waterfall.callsignToShow = "Y";
  // Showing the first network at the start leaves the waterfall's choice alone.
  SetNetworkPopupMenu(state);
  EXPECT_EQ(waterfall.networkToShow, -1);
  EXPECT_EQ(waterfall.callsignToShow, "Y");

  // With this tab value, choosing a network hands its number, not its position, to the waterfall
  // and clears the chosen callsign.
  state.tabPanelValue = 5;
  state.PopupMenuNetworks.SetListIndex(1);
  EXPECT_EQ(waterfall.networkToShow, 30);
  EXPECT_EQ(waterfall.callsignToShow, "");

  // With another tab value, the waterfall keeps the last network it was given.
  state.tabPanelValue = 2;
  state.PopupMenuNetworks.SetListIndex(0);
  EXPECT_EQ(waterfall.networkToShow, 30);
}

TEST_F(NetworkViewTest, ChoosingANetworkNeverMarksTheProjectChanged) {
  AddNetwork("A", 0, {"X"}, {"7000.0 USB"});
  AddNetwork("B", 1, {"Y"}, {"7000.0 USB"});
  AddMessage("X", "Y", 7000, "USB");
  CountCallsigns();
  SetNetworkPopupMenu(state);
  // Only the choice changes; no record does.
  state.PopupMenuNetworks.SetListIndex(1);
  EXPECT_FALSE(project().dirty);
}

}  // namespace
}  // namespace skein::test
