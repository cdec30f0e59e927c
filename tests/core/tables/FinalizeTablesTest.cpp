/*
 * Checks FinalizeTables, the step run after the tables are filled and the networks built. It
 * writes each message row's network name into column 4 and its number into the message, and builds
 * and sorts the frequency list of each network its rows reach. It also refills the
 * callsign-network, merge-pair, sounding and lone TO tables with their summary labels, counts
 * decodes per callsign from the table cells, and builds the waterfall entries once per project.
 * Tests use a small hand-made project from NetworkBuildFixture, the by-frequency and connectivity
 * command chains, and seeded random projects that compare two forms of the combine step.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "core/maintenance/MergeNetworks.h"
#include "core/maintenance/NetworkMenu.h"
#include "core/maintenance/Orphans.h"
#include "core/model/FrequencyTexts.h"
#include "core/networks/BuildNetworks.h"
#include "core/networks/BuildNetworksByFrequency.h"
#include "core/networks/NetworkBuildFixture.h"
#include "core/shell/Timestamp.h"
#include "core/tables/FinalizeTables.h"
#include "core/tables/RecordTables.h"
#include "core/tables/UpdateTables.h"
#include "core/waterfall/EntryTexts.h"

namespace skein::test {
namespace {

using Rows = std::vector<std::vector<std::string>>;
using Texts = std::vector<std::string>;

// Reads every column the list has, so trailing cells are compared too.
Rows RowsOf(const ListBox& list) {
  Rows rows;
  for (int64_t r = 0; r < list.RowCount(); ++r) {
    std::vector<std::string> cells;
    for (int c = 0; c < list.ColumnCount(); ++c) cells.emplace_back(list.Cell(r, c));
    rows.push_back(cells);
  }
  return rows;
}

class FinalizeTablesTest : public NetworkBuildFixture {
 protected:
  // The message table as the table rebuild leaves it: one row per message, tagged with it.
  void FillMessageTable() {
    // Clearing first lets the helper run again without doubling the rows.
    state.ListboxInput.DeleteAllRows();
    for (const auto& m : project().messages) {
      // Column 4 starts blank for the network name, and the row's tag is the message itself.
      state.ListboxInput.AddRow({FrequencyCellText(m->frequency, m->mode), StringFromTimestamp(m->timestamp),
                                 m->toCallsign, m->fromCallsign, ""},
                                m);
    }
  }

  // Alpha and Beta share A; Gamma is never reached by a message row.
  void SmallProject() {
    // Alpha is number 5 and starts with one frequency entry, which the finish keeps.
    alpha = Network(5, "Alpha", {"A", "B"});
    alpha->frequencyStrings = {"14100.0 USB"};
    beta = Network(2, "Beta", {"C", "A"});
    gamma = Network(9, "Gamma", {"G"});
    // Gamma's list is out of order on purpose; as no message reaches Gamma, it comes back
    // unsorted.
    gamma->frequencyStrings = {"9000.0 USB", "100.0 USB"};
    Message("B", "A", 7000, "USB");
    Message("A", "C", 14100, "LSB");
    // X and Y belong to no network, so this message's stored 77 is replaced.
    Message("X", "Y", 3500, "USB")->networkNumber = 77;
    // Frequency 0 gives a key of the mode alone.
    Message("A", "B", 0, "USB");
    Message("C", "A", 7000, "LSB");
    // 7039.44 and 7039.36 kHz share the text 7039.4, giving one frequency entry.
    Message("A", "A", 7039.44, "USB");
    Message("B", "A", 7039.36, "USB");
    Sounding("A", 7000, "USB", {10, 20, 30});
    auto q = Sounding("Q", 0, "", {40, 50});
    q->count = 5;  // the table shows count; the label adds time stamps
    // Frequency -5 also gives a mode-alone key in the lone TO table.
    LoneTo("C", -5, "LSB", {60});
    Pair("P1", "P2");
    Pair("A", "Z");
    FillMessageTable();
  }

  std::shared_ptr<NetworkClass> alpha, beta, gamma;
};

TEST_F(FinalizeTablesTest, MessageRowsGetTheirNetworkAndNetworksTheirFrequencies) {
  SmallProject();
  FinalizeTables(state);

  Texts column4;
  std::vector<int64_t> numbers;
  for (int64_t r = 0; r < state.ListboxInput.RowCount(); ++r) column4.emplace_back(state.ListboxInput.Cell(r, 4));
  for (const auto& m : project().messages) numbers.push_back(m->networkNumber);
  // The second and fifth rows name A and C in opposite places yet land in different networks, so
  // the place a callsign fills decides. X and Y find none, shown as Network ? with number -1.
  EXPECT_EQ(column4, (Texts{"Alpha", "Beta", "Network ?", "Alpha", "Alpha", "Alpha", "Alpha"}));
  EXPECT_EQ(numbers, (std::vector<int64_t>{5, 2, -1, 5, 5, 5, 5}));
  // Mode-alone first, LSB before USB at one frequency, one entry for 7039.36 and 7039.44.
  EXPECT_EQ(alpha->frequencyStrings, (Texts{"USB", "7000.0 LSB", "7000.0 USB", "7039.4 USB", "14100.0 USB"}));
  EXPECT_EQ(beta->frequencyStrings, (Texts{"14100.0 LSB"}));
  EXPECT_EQ(gamma->frequencyStrings, (Texts{"9000.0 USB", "100.0 USB"}));  // untouched, unsorted
  EXPECT_EQ(state.LabelInputSummary.Text(), "7 messages");
}

TEST_F(FinalizeTablesTest, RecordTablesAndLabels) {
  SmallProject();
  FinalizeTables(state);

  // One row per member of each network, in network order and member order.
  EXPECT_EQ(RowsOf(state.ListboxCallsignsNetworks),
            (Rows{{"A", "Alpha"}, {"B", "Alpha"}, {"C", "Beta"}, {"A", "Beta"}, {"G", "Gamma"}}));
  // The rows show the names as they were when filled, and sort by them, until the next fill.
  project().networks[0]->name = "Renamed";
  // Two clicks on the heading give descending order by network name, and rows with equal names
  // keep their order.
  state.ListboxCallsignsNetworks.SortByHeading(1);
  state.ListboxCallsignsNetworks.SortByHeading(1);
  EXPECT_EQ(RowsOf(state.ListboxCallsignsNetworks),
            (Rows{{"G", "Gamma"}, {"C", "Beta"}, {"A", "Beta"}, {"A", "Alpha"}, {"B", "Alpha"}}));
  // Refilling reads the network names again.
  FillCallsignNetworksTable(state);
  EXPECT_EQ(state.ListboxCallsignsNetworks.Cell(0, 1), "Renamed");
  project().networks[0]->name = "Alpha";
  EXPECT_EQ(RowsOf(state.ListboxCallsignPairsToMerge), (Rows{{"P1", "P2"}, {"A", "Z"}}));
  EXPECT_EQ(state.ListboxCallsignPairsToMerge.RowTagAt(1), project().callsignPairsToMerge[1]);
  // Q's frequency 0 with an empty mode shows an empty key, and no network lists Q.
  EXPECT_EQ(RowsOf(state.ListboxSoundings), (Rows{{"7000.0 USB", "A", "3", "Alpha"}, {"", "Q", "5", ""}}));
  EXPECT_EQ(state.ListboxSoundings.RowTagAt(0), project().soundings[0]);
  // The label sums time stamps, 3 of A's and 2 of Q's, not the counts 3 and 5.
  EXPECT_EQ(state.LabelSoundingsSummary.Text(), "5 FROMs");
  EXPECT_EQ(RowsOf(state.ListboxLoneTo), (Rows{{"LSB", "C", "1", "Beta"}}));
  EXPECT_EQ(state.ListboxLoneTo.RowTagAt(0), project().loneTos[0]);
  EXPECT_EQ(state.LabelLoneToSummary.Text(), "1 TOs");
}

TEST_F(FinalizeTablesTest, DecodesPerCallsignCountTheTablesAsTheyStand) {
  SmallProject();
  FinalizeTables(state);
  const DecodeCounts expected = {
      // A: sounding 3; TO of rows 1, 5, 6, 7; FROM of rows 2, 4, 6.
      {"A", 10}, {"B", 3}, {"C", 3}, {"X", 1}, {"Y", 1}, {"Q", 5}};
  // Q's 5 comes from its count cell, and X and Y each appear once in the message table.
  ASSERT_TRUE(project().decodesPerCallsign.has_value());
  EXPECT_EQ(*project().decodesPerCallsign, expected);

  // Counts never pile up from run to run, and the tables are refilled, not appended to.
  FinalizeTables(state);
  EXPECT_EQ(*project().decodesPerCallsign, expected);
  EXPECT_EQ(state.ListboxSoundings.RowCount(), 2);
  EXPECT_EQ(state.ListboxCallsignsNetworks.RowCount(), 5);

  // An edit to the tables reaches the counts at the next run.
  state.ListboxInput.RemoveRow(0);
  FinalizeTables(state);
  EXPECT_EQ(project().decodesPerCallsign->at("A"), 9);
}

// The count cells are texts: each is read as a number and added in double arithmetic,
// saturating after every addition, in table order (soundings, lone TOs, then messages).
TEST_F(FinalizeTablesTest, DecodeCountsAddCellTextsOneByOneAndSaturate) {
  struct Case {
    std::vector<std::string> countCells;  // one sounding row each, then one lone TO row
    int messageRows;                      // each names the callsign as TO and FROM
    int64_t expected;
  } cases[] = {
      {{"2.5", "2.5"}, 0, 4},  // 2, then 2 + 2.5
      {{"abc", "7x"}, 1, 9},
      {{"1e300"}, 2, INT64_MAX},
      {{"-1e300", "-5"}, 0, INT64_MIN},
      {{"9007199254740993"}, 3, 9007199254740992},  // beyond 2^53 a message adds nothing
      {{"-3"}, 1, -1},
  };
  for (const Case& c : cases) {
    state.ListboxSoundings.DeleteAllRows();
    state.ListboxLoneTo.DeleteAllRows();
    state.ListboxInput.DeleteAllRows();
    // All but the last count cell go into sounding rows and the last into a lone TO row, so the
    // cells are added in that order; the OTHER row checks that other callsigns keep separate sums.
    for (size_t k = 0; k + 1 < c.countCells.size(); ++k) state.ListboxSoundings.AddRow({"", "K", c.countCells[k], ""});
    state.ListboxLoneTo.AddRow({"", "K", c.countCells.back(), ""});
    state.ListboxSoundings.AddRow({"", "OTHER", "1", ""});
    for (int m = 0; m < c.messageRows; ++m) state.ListboxInput.AddRow({"", "", "K", "K", ""});
    // In the second case "abc" reads as 0 and "7x" as 7, and the message row adds 1 for K as TO
    // and 1 as FROM, giving 9.
    CountDecodesPerCallsign(state);
    const DecodeCounts expected = {{"K", c.expected}, {"OTHER", 1}};
    EXPECT_EQ(*project().decodesPerCallsign, expected) << c.countCells[0];
  }
}

TEST_F(FinalizeTablesTest, WaterfallEntriesAreMadeOnceAndKeepTheirHighlights) {
  SmallProject();
  FinalizeTables(state);
  auto entries = project().waterfallEntries;
  ASSERT_TRUE(entries);
  // 7 messages, 5 sounding time stamps and 1 lone TO time stamp.
  EXPECT_EQ(entries->timestamps.size(), 7u + 5u + 1u);
  (*entries->highlightDict)["A"] = 3;
  FinalizeTables(state);
  // The second run keeps the same entries object, so highlights set between runs survive.
  EXPECT_EQ(project().waterfallEntries, entries);
  EXPECT_EQ(entries->highlightDict->at("A"), 3);
  EXPECT_EQ(state.ListboxTimeFrequencyStatistics.RowCount(), 30);
}

TEST_F(FinalizeTablesTest, AnEmptyProject) {
  FinalizeTables(state);
  EXPECT_EQ(state.LabelInputSummary.Text(), "0 messages");
  EXPECT_EQ(state.LabelSoundingsSummary.Text(), "0 FROMs");
  EXPECT_EQ(state.LabelLoneToSummary.Text(), "0 TOs");
  ASSERT_TRUE(project().decodesPerCallsign.has_value());
  EXPECT_TRUE(project().decodesPerCallsign->empty());
  ASSERT_TRUE(project().waterfallEntries);
  EXPECT_TRUE(project().waterfallEntries->timestamps.empty());
  EXPECT_EQ(project().waterfallEntries->maxCountsForTimeFreqStatPlot, 0);
}

TEST_F(FinalizeTablesTest, ARenamedNetworkShowsItsNewName) {
  SmallProject();
  FinalizeTables(state);
  alpha->name = "Renamed";
  FinalizeTables(state);
  // Row 0 is a message of Alpha, and sounding row 0 is A's, also in Alpha.
  EXPECT_EQ(state.ListboxInput.Cell(0, 4), "Renamed");
  EXPECT_EQ(state.ListboxSoundings.Cell(0, 3), "Renamed");
}

// The by-frequency chain run twice: finishing the tables puts 7000.0 USB first in the
// 14100.0 USB network, which must still be found by its key the second time.
TEST_F(FinalizeTablesTest, TheByFrequencyChainTwiceGivesTheSameNetworks) {
  Message("C", "A", 14100, "USB");
  Message("B", "A", 7000, "USB");
  Sounding("D", 3500, "LSB", {5});
  FillMessageTable();
  BuildNetworksByFrequency(state);
  FinalizeTables(state);
  EXPECT_EQ(project().networks[0]->frequencyStrings, (Texts{"7000.0 USB", "14100.0 USB"}));
  const auto first = Shapes();
  const int64_t last = project().lastNetworkNumber;
  // Take empties the change log, so the second run can be checked for reporting nothing.
  app.changes.Take();

  FillMessageTable();
  BuildNetworksByFrequency(state);
  FinalizeTables(state);
  EXPECT_EQ(Shapes(), first);
  // The second build neither adds networks nor uses new numbers.
  EXPECT_EQ(project().lastNetworkNumber, last);
  EXPECT_EQ(app.changes.Text(), "");
}

// The chain as the commands run it: rebuild, connectivity networks, finish.
TEST_F(FinalizeTablesTest, TheConnectivityChainFromTheTableRebuild) {
  Message("A", "B", 7000, "USB", 100);
  Message("C", "D", 14100, "LSB", 200);
  Message("B", "A", 0, "USB", 300);
  Sounding("A", 7000, "USB", {50, 60});
  UpdateTables(state);
  BuildNetworks(state);
  FinalizeTables(state);
  // Network 1 holds messages 1 and 3 and A's sounding; C and D form Network 2.
  EXPECT_EQ(Shapes(), (std::vector<NetworkShape>{{0, "Network 1", {"B", "A"}}, {1, "Network 2", {"D", "C"}}}));
  Texts column4;
  for (int64_t r = 0; r < state.ListboxInput.RowCount(); ++r) column4.emplace_back(state.ListboxInput.Cell(r, 4));
  EXPECT_EQ(column4, (Texts{"Network 1", "Network 2", "Network 1"}));
  // The frequency-0 message gives USB alone, listed before 7000.0 USB.
  EXPECT_EQ(project().networks[0]->frequencyStrings, (Texts{"USB", "7000.0 USB"}));
  EXPECT_EQ(project().networks[1]->frequencyStrings, (Texts{"14100.0 LSB"}));
  EXPECT_EQ(RowsOf(state.ListboxSoundings), (Rows{{"7000.0 USB", "A", "2", "Network 1"}}));
  // A appears once in each of messages 1 and 3, and its sounding counts 2, giving 4.
  EXPECT_EQ(project().decodesPerCallsign->at("A"), 4);
  // Three messages plus two sounding time stamps.
  EXPECT_EQ(project().waterfallEntries->timestamps.size(), 5u);
}


// Everything finishing the tables writes, as texts: every table and label, each network's
// frequency list, the messages' network numbers, the decode counts and the waterfall.
Texts Finished(WindowState& s) {
  Texts out;
  for (const ListBox* list : {&s.ListboxInput, &s.ListboxSoundings, &s.ListboxLoneTo, &s.ListboxCallsignPairsToMerge,
                              &s.ListboxCallsignsNetworks, &s.ListboxTimeFrequencyStatistics, &s.ListboxNetworks})
    for (const auto& row : RowsOf(*list))
      for (const auto& cell : row) out.push_back(cell);
  for (const Label* label : {&s.LabelInputSummary, &s.LabelSoundingsSummary, &s.LabelLoneToSummary})
    out.push_back(label->Text());
  for (const auto& n : s.theDataSet->networks) {
    out.push_back(n->name);
    out.insert(out.end(), n->frequencyStrings.begin(), n->frequencyStrings.end());
  }
  for (const auto& m : s.theDataSet->messages) out.push_back(std::to_string(m->networkNumber));
  // Looked up by callsign only, so compared in callsign order.
  const std::map<std::string, int64_t> decodes(s.theDataSet->decodesPerCallsign->begin(),
                                                s.theDataSet->decodesPerCallsign->end());
  for (const auto& [callsign, count] : decodes) out.push_back(callsign + std::to_string(count));
  const auto& w = *s.theDataSet->waterfallEntries;
  for (const auto& texts : {Tos(w), Froms(w), Modes(w)}) out.insert(out.end(), texts.begin(), texts.end());
  for (double f : w.frequencies) out.push_back(std::to_string(f));
  out.push_back(std::to_string(w.maxCountsForTimeFreqStatPlot));
  // The change log text is compared too, so both sides must report the same changes.
  out.push_back(s.app.changes.Text());
  return out;
}

// The chains finish the tables once when no networks merge: finishing a second time must
// give the same tables, on projects where networks do and do not merge.
TEST(FinalizeTablesTwiceTest, TheChainWithoutTheSecondFinishGivesTheSameTables) {
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937_64 rng(seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); };
    // Close frequencies, zero and a negative value, with an empty mode among the modes, exercise
    // the edge cases of key texts.
    const double freqs[] = {7000, 7000.04, 14100, 3500, 0, -20};
    const char* modes[] = {"USB", "LSB", ""};
    struct Side {
      AppState app;
      WindowState state{app};
    } twice, once;
    for (Side* side : {&twice, &once}) {
      side->state.theDataSet = MakeNewDataSet();
      // Each side gets its own random source and node dictionary, so nothing is shared between
      // them.
      side->state.rand = std::make_shared<ScriptedRandom>();
      side->state.removeUnusedNodesDict =
          std::make_shared<std::unordered_map<std::string, std::shared_ptr<NetworkDiagramNodeClass>>>();
    }
    std::vector<std::tuple<int, int, int, int, int>> lines;
    // 30 to 109 lines, each a record kind, two callsign numbers from 0 to 29, a frequency index
    // and a mode index, drawn once so both sides get the same records.
    for (int i = 30 + pick(80); i > 0; --i) lines.emplace_back(pick(3), pick(30), pick(30), pick(6), pick(3));
    // Half the seeds add the merge pair C1, C2.
    const bool pairs = pick(2);
    for (Side* side : {&twice, &once}) {
      DataSetClass& p = *side->state.theDataSet;
      // Time stamps rise by 7 per record from 1007, so records stay in time order.
      double t = 1000;
      for (const auto& [kind, a, b, f, m] : lines) {
        t += 7;
        const std::string from = "C" + std::to_string(a), to = "C" + std::to_string(b);
        if (kind == 0) {
          auto x = std::make_shared<MessageClass>();
          x->fromCallsign = from;
          x->toCallsign = to;
          x->frequency = freqs[f];
          x->mode = modes[m];
          x->timestamp = t;
          p.messages.push_back(x);
        } else if (kind == 1) {
          auto x = std::make_shared<SoundingClass>();
          x->fromCallsign = from;
          x->frequency = freqs[f];
          x->mode = modes[m];
          x->timestamps = {t, t + 3};
          x->count = 2;
          x->lastTimestamp = t + 3;
          p.soundings.push_back(x);
        } else {
          auto x = std::make_shared<LoneToClass>();
          x->toCallsign = to;
          x->frequency = freqs[f];
          x->mode = modes[m];
          x->timestamps = {t};
          x->count = 1;
          x->lastTimestamp = t;
          p.loneTos.push_back(x);
        }
      }
      if (pairs) {
        auto pair = std::make_shared<CallsignPairClass>();
        pair->callsign1 = "C1";
        pair->callsign2 = "C2";
        p.callsignPairsToMerge.push_back(pair);
      }
      // Both sides run the same chain as the commands do.
      UpdateTables(side->state);
      BuildNetworks(side->state);
      FinalizeTables(side->state);
      CheckForOrphanCallsigns(side->state);
    }
    // The sides differ only in this step; everything they wrote is then compared as texts.
    LookForNetworksToCombine(twice.state);
    LookForNetworksToCombineAfterFinalizing(once.state);
    const Texts a = Finished(once.state), b = Finished(twice.state);
    ASSERT_EQ(a.size(), b.size());
    // Asserting item by item stops at the first difference and reports its position.
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "item " << i << " of " << a.size();
  }
}

}  // namespace
}  // namespace skein::test
