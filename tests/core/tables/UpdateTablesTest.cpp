/*
 * Checks UpdateTables, which rebuilds several things from the project: the message input list, the
 * To, From and combined callsign lists with their total labels, the project's callsign list and
 * per-callsign send counts, and the frequency census list. It also checks ClearAllListboxes, which
 * empties a fixed set of controls. The fixture owns an AppState, a WindowState built from it, and
 * a fresh data set. Tests build a project, run the update, and read tables back with RowsOf,
 * comparing row tags with the project's own records. Other cases cover untouched controls, reruns
 * after user sorting, empty or missing projects, null records and ordering rules.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/shell/AppState.h"
#include "core/shell/Timestamp.h"
#include "core/state/WindowState.h"
#include "core/tables/ClearTables.h"
#include "core/tables/TableTestSupport.h"
#include "core/tables/UpdateTables.h"

using namespace skein;
using namespace skein::testing;

namespace {

class UpdateTablesTest : public ::testing::Test {
 protected:
  // Each test starts from a new data set, which UpdateTables needs; without one it throws, as
  // tested below.
  UpdateTablesTest() { state.theDataSet = MakeNewDataSet(); }
  DataSetClass& project() { return *state.theDataSet; }

  // Three messages, one sounding, one lone TO.
  void MakeSmallProject() {
    // Timestamps 0 and -5 show an empty time cell. Frequency 0 shows only its mode in the input
    // list, while the census still prints 00000.0.
    project().messages = {Message(7040.5, "USB", TimestampFromParts(2024, 5, 6, 12, 34, 56), "B2", "A1"),
                          Message(0, "LSB", 0, "C3", "A1"),
                          Message(14000, "USB", -5, "B2", "C3")};
    // The sounding shares the first message's key, so the census gives 07040.5 USB 1 + 3 = 4.
    project().soundings = {Sounding(7040.5, "USB", "D4", 3)};
    // An empty mode still forms a key: 03000.0 followed by a blank.
    project().loneTos = {LoneTo(3000, "", "E5", 2)};
  }

  // Declared before state, which is built from it; members initialise in declaration order.
  AppState app;
  WindowState state{app};
};

TEST_F(UpdateTablesTest, FillsEveryTableAndListOfASmallProject) {
  MakeSmallProject();
  UpdateTables(state);

  EXPECT_EQ(RowsOf(state.ListboxInput, 5), (Rows{{"7040.5 USB", "2024-05-06 12:34:56", "B2", "A1", ""},
                                                 {"LSB", "", "C3", "A1", ""},
                                                 {"14000.0 USB", "", "B2", "C3", ""}}));
  // Each input row's tag is the very record it shows, in project order.
  for (int64_t r = 0; r < 3; ++r) {
    EXPECT_EQ(state.ListboxInput.RowTagAs<MessageClass>(r), project().messages[static_cast<size_t>(r)]) << r;
  }

  // B2 receives twice and C3 once; the total labels count rows, not messages.
  EXPECT_EQ(RowsOf(state.ListboxToCallsigns, 2), (Rows{{"B2", "2"}, {"C3", "1"}}));
  EXPECT_EQ(RowsOf(state.ListboxFromCallsigns, 2), (Rows{{"A1", "2"}, {"C3", "1"}}));
  EXPECT_EQ(state.LabelToSummary.Text(), "Total: 2");
  EXPECT_EQ(state.LabelFromSummary.Text(), "Total: 2");

  // Only messages feed the callsign list: D4 (sounding) and E5 (lone TO) are absent.
  EXPECT_EQ(project().callsignsInDataSet, (std::vector<std::string>{"B2", "A1", "C3"}));
  // Send counts align by index with callsignsInDataSet. B2 received 2 and sent 0, A1 received 0
  // and sent 2, and C3 did one of each.
  EXPECT_EQ(project().numberSentToCallsign, (std::vector<int64_t>{2, 0, 1}));
  EXPECT_EQ(project().numberSentFromCallsign, (std::vector<int64_t>{0, 2, 1}));
  EXPECT_EQ(RowsOf(state.ListboxCallsigns, 3), (Rows{{"B2", "2", "0"}, {"A1", "0", "2"}, {"C3", "1", "1"}}));
  EXPECT_EQ(state.LabelCallsignsSummary.Text(), "Total: 3");

  // The census counts messages as one each, the sounding as 3 and the lone TO as 2.
  EXPECT_EQ(RowsOf(state.ListboxAllFrequencies, 2),
            (Rows{{"00000.0 LSB", "1"}, {"03000.0 ", "2"}, {"07040.5 USB", "4"}, {"14000.0 USB", "1"}}));

  // The count and census tables carry no references.
  for (const ListBox* list : {&state.ListboxToCallsigns, &state.ListboxFromCallsigns, &state.ListboxCallsigns,
                              &state.ListboxAllFrequencies}) {
    for (int64_t r = 0; r < list->RowCount(); ++r) EXPECT_EQ(list->RowTagAt(r), nullptr) << list->Name();
  }
}

TEST_F(UpdateTablesTest, TouchesNothingBeyondItsTables) {
  MakeSmallProject();
  // Stale rows are put both inside and outside the update's reach to show which controls it
  // rewrites.
  state.ListboxSoundings.AddRow({"stale"});
  state.ListboxAssociatedCallsigns.AddRow({"stale"});
  state.ListboxLoneTo.AddRow({"kept"});
  state.ListboxAssociatedFreqs.AddRow({"07040.5 USB"});
  state.ListboxNetworks.AddRow({"kept"});
  state.LabelInputSummary.SetText("12 messages");
  state.LabelSoundingsSummary.SetText("kept");
  project().dirty = true;

  UpdateTables(state);

  // The soundings list is emptied. The associated callsigns list is refilled for 07040.5 USB: A1
  // and B2 from the message, and D4 with its sounding count of 3.
  EXPECT_EQ(state.ListboxSoundings.RowCount(), 0);
  // The stale row goes; the chosen key's callsigns come.
  EXPECT_EQ(RowsOf(state.ListboxAssociatedCallsigns, 2), (Rows{{"A1", "1"}, {"B2", "1"}, {"D4", "3"}}));
  // Rows, labels, the dirty flag and network numbers outside the update stay as they were.
  EXPECT_EQ(RowsOf(state.ListboxLoneTo, 1), (Rows{{"kept"}}));
  EXPECT_EQ(RowsOf(state.ListboxAssociatedFreqs, 1), (Rows{{"07040.5 USB"}}));
  EXPECT_EQ(RowsOf(state.ListboxNetworks, 1), (Rows{{"kept"}}));
  EXPECT_EQ(state.LabelInputSummary.Text(), "12 messages");
  EXPECT_EQ(state.LabelSoundingsSummary.Text(), "kept");
  EXPECT_TRUE(project().dirty);
  for (const auto& m : project().messages) EXPECT_EQ(m->networkNumber, 0);
}

TEST_F(UpdateTablesTest, AnEmptyProjectGivesEmptyTablesAndZeroTotals) {
  // A list read from a project file is replaced, and stale rows go.
  project().callsignsInDataSet = {"OLD1", "OLD2"};
  project().soundings = {Sounding(7040, "USB", "D4", 1)};
  project().loneTos = {LoneTo(7040, "USB", "E5", 1)};
  state.ListboxInput.AddRow({"stale"});
  state.ListboxToCallsigns.AddRow({"stale"});
  state.ListboxCallsigns.AddRow({"stale"});

  UpdateTables(state);

  EXPECT_EQ(state.ListboxInput.RowCount(), 0);
  EXPECT_EQ(state.ListboxToCallsigns.RowCount(), 0);
  EXPECT_EQ(state.ListboxFromCallsigns.RowCount(), 0);
  EXPECT_EQ(state.ListboxCallsigns.RowCount(), 0);
  EXPECT_EQ(state.LabelToSummary.Text(), "Total: 0");
  EXPECT_EQ(state.LabelFromSummary.Text(), "Total: 0");
  EXPECT_EQ(state.LabelCallsignsSummary.Text(), "Total: 0");
  EXPECT_TRUE(project().callsignsInDataSet.empty());
  EXPECT_TRUE(project().numberSentToCallsign.empty());
  EXPECT_TRUE(project().numberSentFromCallsign.empty());
  // With no messages, the census still counts the sounding and the lone TO: 1 + 1 = 2.
  EXPECT_EQ(RowsOf(state.ListboxAllFrequencies, 2), (Rows{{"07040.0 USB", "2"}}));

  // Once they are gone, the census list empties too.
  project().soundings.clear();
  project().loneTos.clear();
  UpdateTables(state);
  EXPECT_EQ(state.ListboxAllFrequencies.RowCount(), 0);
}

TEST_F(UpdateTablesTest, AStationCallingItselfIsListedOnceWithBothCounts) {
  // A message to and from the same callsign adds it once and counts both directions.
  project().messages = {Message(7040, "USB", 100, "A1", "A1")};
  UpdateTables(state);
  EXPECT_EQ(project().callsignsInDataSet, (std::vector<std::string>{"A1"}));
  EXPECT_EQ(project().numberSentToCallsign, (std::vector<int64_t>{1}));
  EXPECT_EQ(project().numberSentFromCallsign, (std::vector<int64_t>{1}));
  EXPECT_EQ(RowsOf(state.ListboxToCallsigns, 2), (Rows{{"A1", "1"}}));
  EXPECT_EQ(RowsOf(state.ListboxFromCallsigns, 2), (Rows{{"A1", "1"}}));
  EXPECT_EQ(RowsOf(state.ListboxCallsigns, 3), (Rows{{"A1", "1", "1"}}));
}

TEST_F(UpdateTablesTest, ListsCallsignsInOrderOfFirstAppearanceTakenAsTheyStand) {
  // C is first a FROM, then a TO: it keeps its first place. Case, blanks and the empty
  // text are callsigns like any other.
  project().messages = {Message(7040, "USB", 1, "B", "C"), Message(7040, "USB", 2, "C", "a b"),
                        Message(7040, "USB", 3, "", "b"),  Message(7040, "USB", 4, "B", "B")};
  // Nine more B-to-C messages raise B's received count to 11 and C's sent count to 10.
  for (int i = 0; i < 9; ++i) project().messages.push_back(Message(7040, "USB", 5, "B", "C"));
  UpdateTables(state);

  EXPECT_EQ(project().callsignsInDataSet, (std::vector<std::string>{"B", "C", "a b", "", "b"}));
  EXPECT_EQ(RowsOf(state.ListboxToCallsigns, 2), (Rows{{"B", "11"}, {"C", "1"}, {"", "1"}}));
  // The From list follows first appearance as sender (C, a b, b, B), not the combined list's
  // order, where B comes first.
  EXPECT_EQ(RowsOf(state.ListboxFromCallsigns, 2), (Rows{{"C", "10"}, {"a b", "1"}, {"b", "1"}, {"B", "1"}}));
  EXPECT_EQ(RowsOf(state.ListboxCallsigns, 3),
            (Rows{{"B", "11", "1"}, {"C", "1", "10"}, {"a b", "0", "1"}, {"", "1", "0"}, {"b", "0", "1"}}));
  // Totals are row counts: 3 receivers, 4 senders, 5 callsigns.
  EXPECT_EQ(state.LabelToSummary.Text(), "Total: 3");
  EXPECT_EQ(state.LabelFromSummary.Text(), "Total: 4");
  EXPECT_EQ(state.LabelCallsignsSummary.Text(), "Total: 5");
}

TEST_F(UpdateTablesTest, RunningTwiceGivesTheSameResultEvenAfterTheUserSorted) {
  MakeSmallProject();
  UpdateTables(state);
  const Rows input = RowsOf(state.ListboxInput, 5);
  const Rows to = RowsOf(state.ListboxToCallsigns, 2);
  const Rows from = RowsOf(state.ListboxFromCallsigns, 2);
  const Rows callsigns = RowsOf(state.ListboxCallsigns, 3);
  const Rows census = RowsOf(state.ListboxAllFrequencies, 2);
  const auto list = project().callsignsInDataSet;
  const auto sentTo = project().numberSentToCallsign;

  // Sorting reorders rows and their tags; the rerun must bring back project order.
  state.ListboxInput.SetSortedColumn(2, false);
  state.ListboxInput.Sort();
  state.ListboxCallsigns.SetSortedColumn(0, false);
  state.ListboxCallsigns.Sort();
  UpdateTables(state);

  EXPECT_EQ(RowsOf(state.ListboxInput, 5), input);
  // Tags return to project order along with the rows.
  EXPECT_EQ(state.ListboxInput.RowTagAs<MessageClass>(0), project().messages[0]);
  EXPECT_EQ(RowsOf(state.ListboxToCallsigns, 2), to);
  EXPECT_EQ(RowsOf(state.ListboxFromCallsigns, 2), from);
  EXPECT_EQ(RowsOf(state.ListboxCallsigns, 3), callsigns);
  EXPECT_EQ(RowsOf(state.ListboxAllFrequencies, 2), census);
  EXPECT_EQ(project().callsignsInDataSet, list);
  EXPECT_EQ(project().numberSentToCallsign, sentTo);
  EXPECT_EQ(state.LabelToSummary.Text(), "Total: 2");
}

TEST_F(UpdateTablesTest, EqualMessagesGiveOneRowEachReferencingItsOwnRecord) {
  // Identical messages must not merge into one row; only the tags tell them apart.
  project().messages = {Message(7040.5, "USB", 10, "B2", "A1"), Message(7040.5, "USB", 10, "B2", "A1")};
  UpdateTables(state);
  ASSERT_EQ(state.ListboxInput.RowCount(), 2);
  EXPECT_EQ(state.ListboxInput.RowTagAs<MessageClass>(0), project().messages[0]);
  EXPECT_EQ(state.ListboxInput.RowTagAs<MessageClass>(1), project().messages[1]);
  // The first four cells of both rows are equal.
  EXPECT_EQ(RowsOf(state.ListboxInput, 4)[0], RowsOf(state.ListboxInput, 4)[1]);
}

TEST_F(UpdateTablesTest, WithoutAProjectItFailsBeforeChangingAnything) {
  state.ListboxInput.AddRow({"kept"});
  state.LabelToSummary.SetText("Total: 7");
  // With the data set removed, the update throws before any control changes.
  state.theDataSet.reset();
  EXPECT_THROW(UpdateTables(state), std::runtime_error);
  EXPECT_EQ(RowsOf(state.ListboxInput, 1), (Rows{{"kept"}}));
  EXPECT_EQ(state.LabelToSummary.Text(), "Total: 7");
}

TEST_F(UpdateTablesTest, SkipsMissingRecordsInsteadOfFailing) {
  MakeSmallProject();
  // Nulls at the start, middle and end of the record lists are skipped. Input row 1 is tagged
  // messages[2] because the null at index 1 makes no row.
  project().messages.insert(project().messages.begin() + 1, nullptr);
  project().soundings.push_back(nullptr);
  project().loneTos.insert(project().loneTos.begin(), nullptr);
  UpdateTables(state);
  EXPECT_EQ(state.ListboxInput.RowCount(), 3);
  EXPECT_EQ(state.ListboxInput.RowTagAs<MessageClass>(1), project().messages[2]);
  EXPECT_EQ(project().callsignsInDataSet, (std::vector<std::string>{"B2", "A1", "C3"}));
  // The send counts stay the same length as the callsign list.
  EXPECT_EQ(project().numberSentToCallsign.size(), project().callsignsInDataSet.size());
  EXPECT_EQ(project().numberSentFromCallsign.size(), project().callsignsInDataSet.size());
  // The null sounding and null lone TO add nothing: still four keys.
  EXPECT_EQ(state.ListboxAllFrequencies.RowCount(), 4);
}

TEST_F(UpdateTablesTest, ClearAllListboxesEmptiesTheTwelveControlsAndNothingElse) {
  MakeSmallProject();
  UpdateTables(state);
  // These eleven list boxes plus the popup menu are the twelve controls that get cleared.
  ListBox* cleared[] = {&state.ListboxCallsigns,    &state.ListboxCallsignsNetworks, &state.ListboxFrequenciesForNetwork,
                        &state.ListboxFromCallsigns, &state.ListboxInput,             &state.ListboxNetworkInfo,
                        &state.ListboxNetworks,      &state.ListboxSoundings,         &state.ListboxToCallsigns,
                        &state.ListboxCallsignPairsToMerge, &state.ListboxNetworkMatrix};
  for (ListBox* list : cleared) list->AddRow({"row"});
  state.PopupMenuNetworks.AddRow("Network 1");
  state.PopupMenuNetworks.SetListIndex(0);
  // The heading must survive clearing; only rows go.
  state.ListboxNetworkMatrix.SetHeading(0, "Matrix");
  // Controls outside the cleared set get rows to show they are kept.
  state.ListboxLoneTo.AddRow({"kept"});
  state.ListboxAssociatedFreqs.AddRow({"07040.5 USB"});
  state.ListboxAssociatedCallsigns.AddRow({"kept"});
  state.ListboxAssociatedOtherFreqsForCall.AddRow({"kept"});
  state.ListboxTimeFrequencyStatistics.AddRow({"29 MHz"});
  const auto census = RowsOf(state.ListboxAllFrequencies, 2);
  const auto list = project().callsignsInDataSet;

  ClearAllListboxes(state);
  ClearAllListboxes(state);  // on empty tables: still empty, no failure

  for (ListBox* l : cleared) EXPECT_EQ(l->RowCount(), 0) << l->Name();
  EXPECT_EQ(state.PopupMenuNetworks.RowCount(), 0);
  // An emptied popup has no selection, index -1.
  EXPECT_EQ(state.PopupMenuNetworks.ListIndex(), -1);
  EXPECT_EQ(state.ListboxNetworkMatrix.Heading(0), "Matrix");
  EXPECT_EQ(state.ListboxLoneTo.RowCount(), 1);
  EXPECT_EQ(state.ListboxAssociatedFreqs.RowCount(), 1);
  EXPECT_EQ(state.ListboxAssociatedCallsigns.RowCount(), 1);
  EXPECT_EQ(state.ListboxAssociatedOtherFreqsForCall.RowCount(), 1);
  EXPECT_EQ(state.ListboxTimeFrequencyStatistics.RowCount(), 1);
  // The census, summary labels and the project's callsign list are not touched by clearing.
  EXPECT_EQ(RowsOf(state.ListboxAllFrequencies, 2), census);
  EXPECT_EQ(state.LabelCallsignsSummary.Text(), "Total: 3");
  EXPECT_EQ(state.LabelToSummary.Text(), "Total: 2");
  EXPECT_EQ(project().callsignsInDataSet, list);
}

}  // namespace
