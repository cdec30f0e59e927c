/*
 * Checks the per-callsign key lists. Selecting a row in ListboxAssociatedCallsigns fills
 * ListboxAssociatedOtherFreqsForCall with each key that callsign's records use and the summed
 * count under it, in order of first appearance. KeysOfCallsign supplies those keys and counts.
 * PushButton3 sends the keys of every listed callsign to the chosen list, and PushButton4 lists a
 * typed callsign and sends its keys. The last test compares KeysOfCallsign with LiteralScan, a
 * direct pass over every record, on seeded random projects.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/model/FrequencyTexts.h"
#include "core/shell/AppState.h"
#include "core/state/WindowState.h"
#include "core/tables/AssociatedPage.h"
#include "core/tables/CallsignFrequencies.h"
#include "core/tables/TableTestSupport.h"
#include "core/tables/UpdateTables.h"

using namespace skein;
using namespace skein::testing;

namespace {

class CallsignFrequenciesTest : public ::testing::Test {
 protected:
  CallsignFrequenciesTest() {
    state.theDataSet = MakeNewDataSet();
    ConnectAssociatedPage(state);
  }
  DataSetClass& project() { return *state.theDataSet; }
  ListBox& table() { return state.ListboxAssociatedCallsigns; }
  ListBox& chosen() { return state.ListboxAssociatedFreqs; }
  // Two columns: the key and its count.
  Rows Other() { return RowsOf(state.ListboxAssociatedOtherFreqsForCall, 2); }

  // Lists the callsign as a bare row and selects it.
  Rows Select(const std::string& callsign) {
    // Appending and then selecting the last row makes the page fill the other-frequencies list for
    // this callsign.
    table().AddRow({callsign});
    table().SetListIndex(table().RowCount() - 1);
    return Other();
  }

  AppState app;
  WindowState state{app};
};

TEST_F(CallsignFrequenciesTest, ListsTheSelectedCallsignsKeysInOrderOfFirstAppearance) {
  project().messages = {Message(9000, "USB", 1, "A1", "B2"), Message(7000, "LSB", 2, "C3", "A1"),
                        Message(7000, "USB", 3, "A1", "A1"), Message(9000, "USB", 4, "Z9", "A1")};
  project().soundings = {Sounding(7500, "USB", "A1", 3), Sounding(7000, "LSB", "A1", 1)};
  project().loneTos = {LoneTo(7500, "USB", "A1", 4), LoneTo(3000, "USB", "A1", 2), LoneTo(3000, "USB", "B2", 9)};

  EXPECT_TRUE(Select("Q0").empty());  // a callsign no record uses
  // TO once and FROM once on 09000.0 gives 2; the message to itself counts 1; USB and LSB
  // apart; soundings 3 and lone TOs 4 on 07500.0 give 7; the lone TO on 03000.0 stays last.
  EXPECT_EQ(Select("A1"), (Rows{{"09000.0 USB", "2"},
                                {"07000.0 LSB", "2"},
                                {"07000.0 USB", "1"},
                                {"07500.0 USB", "7"},
                                {"03000.0 USB", "2"}}));
  // Reading the keys leaves the project unmarked.
  EXPECT_FALSE(project().dirty);

  // Clearing the selection empties the list.
  table().SetListIndex(-1);
  EXPECT_TRUE(Other().empty());
}

TEST_F(CallsignFrequenciesTest, AddAllOffersTheKeysOfEveryListedCallsignOnce) {
  project().messages = {Message(9000, "USB", 1, "A1", "B2"), Message(7000, "USB", 2, "B2", "C3")};
  project().soundings = {Sounding(5000, "USB", "C3", 1), Sounding(6000, "USB", "A1", 1),
                         Sounding(4000, "USB", "D4", 1)};
  // Only these three callsigns are listed, so D4's key 04000.0 USB is never offered.
  for (const char* c : {"B2", "A1", "C3"}) table().AddRow({c});

  // Keys come in table order B2, A1, C3, each callsign's keys in first-appearance order. B2 gives
  // 09000.0 and 07000.0, A1 adds 06000.0 after its repeated 09000.0, and C3 adds 05000.0 after its
  // repeated 07000.0.
  state.PushButton3.Press();
  EXPECT_EQ(RowsOf(chosen(), 1), (Rows{{"09000.0 USB"}, {"07000.0 USB"}, {"06000.0 USB"}, {"05000.0 USB"}}));
  EXPECT_TRUE(project().dirty);

  // All chosen already: nothing again, the flag left alone.
  project().dirty = false;
  state.PushButton3.Press();
  EXPECT_EQ(chosen().RowCount(), 4);
  EXPECT_FALSE(project().dirty);
}

TEST_F(CallsignFrequenciesTest, AddAllStopsAtAHundredChosenKeys) {
  // A1 has five keys, 01000.0 USB to 01004.0 USB.
  for (int i = 0; i < 5; ++i) project().soundings.push_back(Sounding(1000 + i, "USB", "A1", 1));
  table().AddRow({"A1"});
  // From 98 rows only two of the five keys fit; from 100 none do and the flag stays unset.
  for (const int rows : {98, 100}) {
    chosen().DeleteAllRows();
    for (int i = 0; i < rows; ++i) chosen().AddRow({"x" + std::to_string(i)});
    project().dirty = false;
    state.PushButton3.Press();
    ASSERT_EQ(chosen().RowCount(), 100) << rows;
    EXPECT_EQ(project().dirty, rows < 100);
  }
  EXPECT_EQ(chosen().Cell(98, 0), "x98");  // the second run appended nothing

  chosen().DeleteAllRows();
  for (int i = 0; i < 98; ++i) chosen().AddRow({"x" + std::to_string(i)});
  state.PushButton3.Press();
  // Keys are appended in A1's order, so the first two fit and the other three are dropped.
  EXPECT_EQ(chosen().Cell(98, 0), "01000.0 USB");
  EXPECT_EQ(chosen().Cell(99, 0), "01001.0 USB");

  table().DeleteAllRows();
  chosen().DeleteAllRows();
  state.PushButton3.Press();  // an empty association table
  EXPECT_EQ(chosen().RowCount(), 0);
}

TEST_F(CallsignFrequenciesTest, AddCallsignListsTheUpperCasedTextAndOffersItsKeys) {
  // Callsigns match exactly, so abc1's message on 8000 kHz belongs to a different callsign than
  // ABC1's.
  project().messages = {Message(7000, "USB", 1, "ABC1", "X"), Message(8000, "USB", 2, "abc1", "X")};
  // An empty field adds no row and leaves the flag alone.
  state.TextField1 = "";
  state.PushButton4.Press();
  EXPECT_EQ(table().RowCount(), 0);
  EXPECT_FALSE(project().dirty);

  // One text for the row and the keys: ABC1's, not abc1's.
  state.TextField1 = "abc1";
  // The row holds the upper-cased text and its keys are looked up with that same text; the field
  // itself keeps what was typed.
  state.PushButton4.Press();
  EXPECT_EQ(RowsOf(table(), 2), (Rows{{"ABC1", ""}}));
  EXPECT_EQ(RowsOf(chosen(), 1), (Rows{{"07000.0 USB"}}));
  EXPECT_TRUE(project().dirty);
  EXPECT_EQ(state.TextField1, "abc1");

  project().dirty = false;
  state.PushButton4.Press();  // the same again: a second row, no key
  EXPECT_EQ(RowsOf(table(), 1), (Rows{{"ABC1"}, {"ABC1"}}));
  EXPECT_EQ(chosen().RowCount(), 1);
  EXPECT_FALSE(project().dirty);

  // Blank text is listed unchanged and, like an unknown callsign, offers no key, so the flag stays
  // unset.
  state.TextField1 = "   ";
  state.PushButton4.Press();
  EXPECT_EQ(table().Cell(2, 0), "   ");
  state.TextField1 = "nobody";
  state.PushButton4.Press();
  EXPECT_EQ(table().Cell(3, 0), "NOBODY");
  EXPECT_EQ(chosen().RowCount(), 1);
  EXPECT_FALSE(project().dirty);
}

TEST_F(CallsignFrequenciesTest, TheKeysFollowTheRecordsWhenTheProjectChanges) {
  project().messages = {Message(7000, "USB", 1, "A1", "B2")};
  // The key lists must follow three kinds of change: a message appended, which changes the list
  // size; an in-place edit, made known by raising projectGeneration; and a newly installed data
  // set.
  EXPECT_EQ(KeysOfCallsign(state, "A1").keys, (std::vector<std::string>{"07000.0 USB"}));
  project().messages.push_back(Message(8000, "USB", 2, "A1", "B2"));  // a new list size
  EXPECT_EQ(KeysOfCallsign(state, "A1").keys, (std::vector<std::string>{"07000.0 USB", "08000.0 USB"}));
  project().messages[0]->frequency = 9000;  // changed in place, and said so
  ++state.projectGeneration;
  EXPECT_EQ(KeysOfCallsign(state, "A1").keys, (std::vector<std::string>{"09000.0 USB", "08000.0 USB"}));
  state.theDataSet = MakeNewDataSet();
  EXPECT_TRUE(KeysOfCallsign(state, "A1").keys.empty());
}

// The scan as first written: every record, the keys looked up in the list made so far.
CallsignKeys LiteralScan(const DataSetClass& p, const std::string& c) {
  CallsignKeys found;
  // A linear lookup of the key among those found so far keeps them in first-appearance order.
  auto add = [&](const std::string& key, int64_t weight) {
    size_t i = 0;
    while (i < found.keys.size() && found.keys[i] != key) ++i;
    if (i == found.keys.size()) {
      found.keys.push_back(key);
      found.counts.push_back(0);
    }
    found.counts[i] += weight;
  };
  for (const auto& m : p.messages)
    if (m->toCallsign == c || m->fromCallsign == c) add(FrequencyKey(m->frequency, m->mode), 1);
  for (const auto& s : p.soundings)
    if (s->fromCallsign == c) add(FrequencyKey(s->frequency, s->mode), s->count);
  for (const auto& l : p.loneTos)
    if (l->toCallsign == c) add(FrequencyKey(l->frequency, l->mode), l->count);
  return found;
}

TEST_F(CallsignFrequenciesTest, GivesTheKeysOfTheLiteralScanOnGeneratedProjects) {
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    std::mt19937_64 random(seed);
    state.theDataSet = MakeNewDataSet();
    AddGeneratedRecords(project(), random);
    for (const char* name : kGeneratedCallsigns) {
      // Keys and counts are compared as ordered lists, so the order of first appearance must match
      // too.
      const CallsignKeys indexed = KeysOfCallsign(state, name);
      const CallsignKeys literal = LiteralScan(project(), name);
      EXPECT_EQ(indexed.keys, literal.keys) << seed << " " << name;
      EXPECT_EQ(indexed.counts, literal.counts) << seed << " " << name;
    }
  }
}

}  // namespace
