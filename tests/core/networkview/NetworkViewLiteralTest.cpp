// The network view's counts, compared with a plain walk over every record, on generated
// projects that mix shared callsigns, repeated network numbers, frequencies that differ
// below the shown decimal, zero and negative frequencies, and odd frequency strings.

#include <random>

#include "core/maintenance/NetworkMenu.h"
#include "core/model/FrequencyTexts.h"
#include "core/networkview/NetworkMatrix.h"
#include "core/networkview/NetworkViewFixture.h"
#include "core/platform/Text.h"

namespace skein::test {
namespace {

using Table = std::vector<std::vector<std::string>>;

// Adding to a count cell the plain way: read, truncate, add, write back.
void AddToCell(std::string& cell, int64_t amount) { cell = IntText(SaturatingToInt64(ToNumber(cell)) + amount); }

// Finds the first network, in project order, that lists the callsign, and returns that network's
// number rather than its position; -1 when no network lists it. Because numbers repeat, two
// networks can share a sender.
int64_t NetworkOfCallsign(const DataSetClass& project, const std::string& callsign) {
  for (const auto& network : project.networks)
    for (const auto& member : network->members)
      if (member == callsign) return network->number;
  return -1;
}

// Makes one row for each non-empty frequency string, in string order, with an empty count. Each
// message adds 1 to every row whose text equals the message's formatted key and whose sender's
// first network has the shown network's number. Identical strings therefore give identical rows,
// and each of them counts.
Table LiteralFrequencyTable(const DataSetClass& project, const NetworkClass& shown) {
  Table rows;
  for (const auto& text : shown.frequencyStrings)
    if (!text.empty()) rows.push_back({text, ""});
  for (const auto& m : project.messages) {
    // The key joins the formatted frequency and the mode with a space, so an empty mode leaves a
    // trailing space.
    const std::string key = FormatFrequencyHash(m->frequency) + " " + m->mode;
    for (auto& row : rows)
      if (row[0] == key && NetworkOfCallsign(project, m->fromCallsign) == shown.number) AddToCell(row[1], 1);
  }
  return rows;
}

// Builds one row for each member (repeats included) and one column for each frequency string
// (empty ones included). Each string is parsed into a number and a mode, and records are counted
// against those values, not against the text.
Table LiteralMatrix(const DataSetClass& project, const NetworkClass& shown) {
  const auto& texts = shown.frequencyStrings;
  std::vector<double> f(texts.size());
  std::vector<std::string> mode(texts.size());
  for (size_t i = 0; i < texts.size(); ++i) f[i] = FreqAndModeFromString(texts[i], mode[i]);
  Table rows;
  for (const auto& member : shown.members) {
    rows.push_back(std::vector<std::string>(texts.size() + 1));
    rows.back()[0] = member;
  }
  // Adds amount to every column whose parsed frequency and mode equal the record's exactly, in
  // every row whose member matches. A record that matches two identical columns counts in both;
  // 0.0 and -0.0 compare equal, but 7000.04 never equals 7000.0.
  auto count = [&](double frequency, const std::string& m, auto matchesRow, int64_t amount) {
    for (size_t i = 0; i < texts.size(); ++i) {
      if (frequency != f[i] || m != mode[i]) continue;
      for (size_t j = 0; j < shown.members.size(); ++j)
        if (matchesRow(shown.members[j])) AddToCell(rows[j][i + 1], amount);
    }
  };
  // A message counts once in a row whose member is its receiver or its sender, so a message to
  // itself counts once.
  for (const auto& r : project.messages)
    count(r->frequency, r->mode, [&](const std::string& c) { return r->toCallsign == c || r->fromCallsign == c; }, 1);
  // A sounding adds its whole count to its sender's row, and a lone TO adds its count to its
  // receiver's row.
  for (const auto& r : project.soundings)
    count(r->frequency, r->mode, [&](const std::string& c) { return r->fromCallsign == c; }, r->count);
  for (const auto& r : project.loneTos)
    count(r->frequency, r->mode, [&](const std::string& c) { return r->toCallsign == c; }, r->count);
  return rows;
}

class GeneratedProjectTest : public NetworkViewTest {
 protected:
  void Generate(uint32_t seed) {
    // A fixed seed makes every project repeatable, and SCOPED_TRACE reports which seed failed.
    std::mt19937 random(seed);
    auto pick = [&](int n) { return int(random() % uint32_t(n)); };
    const double frequencies[] = {7000.0, 7000.04, 7000.05, 8150.5, 0.0, -0.0, -3.25, 12345.67};
    const std::string modes[] = {"USB", "LSB", "", "AM"};
    auto callsign = [&] { return "C" + std::to_string(pick(25)); };
    // 400 messages among the callsigns C0 to C24; sender and receiver may be the same.
    for (int i = 0; i < 400; ++i) AddMessage(callsign(), callsign(), frequencies[pick(8)], modes[pick(4)]);
    // Soundings and lone TOs get counts from 0 to 3.
    for (int i = 0; i < 60; ++i) AddSounding(callsign(), frequencies[pick(8)], modes[pick(4)], pick(4));
    for (int i = 0; i < 60; ++i) AddLoneTo(callsign(), frequencies[pick(8)], modes[pick(4)], pick(4));
    for (int n = 0; n < 6; ++n) {
      std::vector<std::string> members, strings;
      for (int k = pick(8); k > 0; --k) members.push_back(callsign());  // repeats allowed
      for (int k = pick(6); k > 0; --k) {
        // 7 choices in 10 give the table's own cell text, 1 gives an empty string, 1 gives
        // FrequencyString's text and 1 gives that text with " x" added.
        const int choice = pick(10);
        if (choice < 7)
          strings.push_back(FrequencyCellText(frequencies[pick(8)], modes[pick(4)]));
        else if (choice == 7)
          strings.push_back("");
        else
          strings.push_back(FrequencyString(frequencies[pick(8)], modes[pick(4)]) + (choice == 8 ? "" : " x"));
      }
      // Numbers are drawn from 0 to 3, so six networks always share some numbers.
      AddNetwork("N" + std::to_string(n), pick(4), members, strings);  // numbers repeat
    }
    CountCallsigns();
  }
};

TEST_F(GeneratedProjectTest, CountsEqualThoseOfThePlainWalk) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    // Each seed starts from a new project, so no records carry over between seeds.
    state.theDataSet = MakeNewDataSet();
    Generate(seed);
    SetNetworkPopupMenu(state);
    for (int64_t p = 0; p < int64_t(project().networks.size()); ++p) {
      SCOPED_TRACE(p);
      // Changing the menu's list index shows that network and refills both tables.
      state.PopupMenuNetworks.SetListIndex(p);
      const NetworkClass& shown = *project().networks[size_t(p)];
      Table frequencies = Rows(state.ListboxFrequenciesForNetwork);
      EXPECT_EQ(frequencies, LiteralFrequencyTable(project(), shown));
      EXPECT_EQ(Rows(state.ListboxNetworkMatrix), LiteralMatrix(project(), shown));
    }
  }
}

// The matrix table, sorted by heading on one column after another, reads as the full
// table of the plain walk sorted the same way: cell by cell, with the selected row.
TEST_F(GeneratedProjectTest, MatrixSortsAsTheFullTable) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    state.theDataSet = MakeNewDataSet();
    Generate(seed);
    SetNetworkPopupMenu(state);
    for (int64_t p = 0; p < int64_t(project().networks.size()); ++p) {
      SCOPED_TRACE(p);
      state.PopupMenuNetworks.SetListIndex(p);
      ListBox& matrix = state.ListboxNetworkMatrix;
      // A plain list with the same column count, filled with the literal matrix and ordered by the
      // same row comparison.
      ListBox full("Full", matrix.ColumnCount());
      full.compareRows = ListboxNetworkMatrix_CompareRows;
      for (const auto& row : LiteralMatrix(project(), *project().networks[size_t(p)])) full.AddRow(row);
      const int last = matrix.ColumnCount() - 1;
      // Both lists start with the middle row selected, which lets the test check that the
      // selection follows its row through each sort; with no rows this is 0.
      matrix.SetListIndex(full.RowCount() / 2);
      full.SetListIndex(full.RowCount() / 2);
      // Repeated columns click the same heading again, which checks the repeated-click behaviour
      // as well as the first sort.
      for (int column : {1, 0, last, last, 2, 1, 1, 0, 0}) {
        SCOPED_TRACE(column);
        matrix.SortByHeading(column);
        full.SortByHeading(column);
        EXPECT_EQ(Rows(matrix), Rows(full));
        EXPECT_EQ(matrix.ListIndex(), full.ListIndex());
        EXPECT_EQ(matrix.SortIndicatorColumn(), full.SortIndicatorColumn());
      }
    }
  }
}

// Record counts past 32 bits, alone and beside small ones and messages of the same pair:
// the sums stay those of the plain walk.
TEST_F(GeneratedProjectTest, CountsPastThirtyTwoBitsEqualThoseOfThePlainWalk) {
  // 3,000,000,000 is past 32 bits on its own; 2,147,483,647 + 1 crosses the signed 32-bit limit
  // only as a sum; 2^40 twice adds two large counts together.
  const std::vector<std::vector<int64_t>> cases = {
      {3'000'000'000}, {2, 3'000'000'000, 1}, {int64_t{1} << 40, int64_t{1} << 40}, {2'147'483'647, 1}};
  for (const auto& counts : cases) {
    SCOPED_TRACE(::testing::PrintToString(counts));
    state.theDataSet = MakeNewDataSet();
    AddNetwork("A", 0, {"X", "Y"}, {"7000.0 USB", "8000.0 LSB"});
    AddMessage("Y", "X", 7000, "USB");
    for (size_t i = 0; i < counts.size(); ++i) {
      // The count alone: a time stamp per decode would not fit in memory.
      AddSounding("X", 7000, "USB", 1);
      // Set after the sounding is made, so the time-stamp list keeps its single entry.
      project().soundings.back()->count = counts[i];
      // Even cases land on 8000.0 LSB and odd ones on 7000.0 USB. For {2, 3e9, 1}: X on 7000 USB
      // gets 1 + 2 + 3e9 + 1 = 3,000,000,004, Y on 7000 USB gets 1 + 3e9, and Y on 8000 LSB gets 2
      // + 1 = 3.
      AddLoneTo("Y", i % 2 ? 7000 : 8000, i % 2 ? "USB" : "LSB", 1);
      project().loneTos.back()->count = counts[i];
    }
    CountCallsigns();
    SetNetworkPopupMenu(state);
    state.PopupMenuNetworks.SetListIndex(0);
    EXPECT_EQ(Rows(state.ListboxNetworkMatrix), LiteralMatrix(project(), *project().networks[0]));
  }
}

TEST_F(NetworkViewTest, CountsFollowChangesOfTheRecords) {
  AddNetwork("A", 0, {"X", "Y"}, {"7000.0 USB"});
  AddNetwork("B", 1, {"Z"}, {"7000.0 USB"});
  AddMessage("Y", "X", 7000, "USB");
  CountCallsigns();
  SetNetworkPopupMenu(state);
  // The one message makes X and Y each count 1 on 7000.0 USB.
  ASSERT_EQ(Rows(state.ListboxNetworkMatrix), (Table{{"X", "1"}, {"Y", "1"}}));

  // Changed in place: whoever changes a record moves the project generation.
  project().messages[0]->fromCallsign = "Z";
  ++state.projectGeneration;
  // Choosing the other network and then this one again makes the view show A afresh.
  state.PopupMenuNetworks.SetListIndex(1);
  state.PopupMenuNetworks.SetListIndex(0);
  // The message is now to Y from Z; Z belongs to network 1, so A's frequency table no longer
  // counts it, and X has nothing.
  EXPECT_EQ(Rows(state.ListboxNetworkMatrix), (Table{{"X", ""}, {"Y", "1"}}));
  EXPECT_EQ(Rows(state.ListboxFrequenciesForNetwork), (Table{{"7000.0 USB", ""}}));

  // Added records and a refilled message table are noticed by themselves.
  AddSounding("X", 7000, "USB", 2);
  state.PopupMenuNetworks.SetListIndex(1);
  state.PopupMenuNetworks.SetListIndex(0);
  EXPECT_EQ(Rows(state.ListboxNetworkMatrix), (Table{{"X", "2"}, {"Y", "1"}}));
  // A count changed in place, followed by a row added to the soundings table, which is how a
  // refilled table looks.
  project().soundings[0]->count = 7;
  state.ListboxSoundings.AddRow({"refilled"});
  state.PopupMenuNetworks.SetListIndex(1);
  state.PopupMenuNetworks.SetListIndex(0);
  EXPECT_EQ(Rows(state.ListboxNetworkMatrix), (Table{{"X", "7"}, {"Y", "1"}}));

  // A new project.
  state.theDataSet = MakeNewDataSet();
  AddNetwork("A", 0, {"X", "Y"}, {"7000.0 USB"});
  AddMessage("X", "Y", 7000, "USB");
  AddMessage("X", "Y", 7000, "USB");
  // CountCallsigns is not called; the matrix counts come from the records themselves. Each of the
  // two messages counts in both X's and Y's rows.
  SetNetworkPopupMenu(state);
  EXPECT_EQ(Rows(state.ListboxNetworkMatrix), (Table{{"X", "2"}, {"Y", "2"}}));
}

}  // namespace
}  // namespace skein::test
