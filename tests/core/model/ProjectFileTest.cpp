/*
 * Tests the project file format end to end: the exact byte layout of what WriteProjectBytes
 * produces, the values ReadProjectBytes corrects or renumbers, the damaged or oversized inputs it
 * refuses with ProjectFileError, and SaveProject and LoadProject on real files. Small factories
 * build messages, soundings, lone TOs, networks and pairs, and RichProject fills every stored list
 * with edge values while also setting fields that are not stored. ExpectReadBackAs is the shared
 * oracle: stored fields must match the source, and unstored fields must hold their after-reading
 * values. Disk tests each run in a fresh temporary folder that the fixture removes afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "core/model/InternedText.h"
#include "core/model/ProjectFile.h"
#include "core/platform/ByteStream.h"
#include "core/platform/Files.h"

using namespace skein;
namespace fs = std::filesystem;

namespace {

// Builds a diagram node with only its stored fields set, so force and neighbour fields keep their
// defaults.
std::shared_ptr<NetworkDiagramNodeClass> Node(double x, double y, int64_t anchored, int64_t highlight) {
  auto node = std::make_shared<NetworkDiagramNodeClass>();
  node->x = x;
  node->y = y;
  node->anchored = anchored;
  node->highlight = highlight;
  return node;
}

// Builds a network whose members and nodes stay parallel: member k is drawn by node k, in the
// order the pairs are given.
std::shared_ptr<NetworkClass> Network(int64_t number, std::string name,
                                      std::vector<std::pair<std::string, std::shared_ptr<NetworkDiagramNodeClass>>> members) {
  auto network = std::make_shared<NetworkClass>();
  network->number = number;
  network->name = std::move(name);
  // Each pair adds to both lists together, so their lengths always match here;
  // WriterKeepsTheFileReadable breaks this on purpose.
  for (auto& [callsign, node] : members) {
    network->members.push_back(callsign);
    network->nodes.push_back(node);
  }
  return network;
}

// Builds a message from its five stored fields; the network number keeps its default unless the
// caller sets it.
std::shared_ptr<MessageClass> Message(double t, std::string to, std::string from, double f, std::string mode) {
  auto m = std::make_shared<MessageClass>();
  m->timestamp = t;
  m->toCallsign = std::move(to);
  m->fromCallsign = std::move(from);
  m->frequency = f;
  m->mode = std::move(mode);
  return m;
}

// Shared factory for soundings and lone TOs, whose stored fields differ only in which callsign
// they carry.
template <typename Timed>
std::shared_ptr<Timed> TimedRecord(double f, std::string callsign, std::string mode, std::vector<double> stamps) {
  auto r = std::make_shared<Timed>();
  r->frequency = f;
  // A sounding is keyed by the sender and a lone TO by the addressee, so the one callsign argument
  // goes to whichever field the type has.
  if constexpr (std::is_same_v<Timed, SoundingClass>) {
    r->fromCallsign = std::move(callsign);
  } else {
    r->toCallsign = std::move(callsign);
  }
  r->mode = std::move(mode);
  // The count and last stamp are derived here so the source records are self-consistent; after
  // reading, ExpectSameTimed requires the count to equal the stamps' size.
  r->count = static_cast<int64_t>(stamps.size());
  r->timestamps = std::move(stamps);
  // Takes the last stamp in list order, not the largest: {10.0, 5.0, 20.0} gives 20.0, while {5.0,
  // 20.0, 10.0} would give 10.0. With no stamps the value is 0.
  r->lastTimestamp = r->timestamps.empty() ? 0 : r->timestamps.back();
  return r;
}

// Builds one merge pair; either text may be empty, as RichProject's second pair shows.
std::shared_ptr<CallsignPairClass> Pair(std::string a, std::string b) {
  auto p = std::make_shared<CallsignPairClass>();
  p->callsign1 = std::move(a);
  p->callsign2 = std::move(b);
  return p;
}

// A project with something in every stored list, and every unstored field set to a
// value that reading must not bring back.
std::shared_ptr<DataSetClass> RichProject() {
  // Edge values are chosen on purpose: an empty callsign, a negative timestamp, a network with no
  // members, translateY at the largest 32-bit signed value, and height at 16384, which
  // DiagramAreaOutOfRange shows is the largest value kept.
  auto p = MakeNewDataSet();
  p->name = "Survey \xC3\xA9t\xC3\xA9";
  p->callsignsInDataSet = {"ALPHA", "BRAVO", "CHARLIE", ""};
  p->messages = {Message(3'800'000'000.5, "ALPHA", "BRAVO", 7040.25, "USB"),
                 Message(-1.0, "", "CHARLIE", 0.0, ""),
                 Message(3'800'000'100.0, "BRAVO", "ALPHA", 14109.5, "LSB")};
  // The network number on a message is not stored, so ExpectReadBackAs expects 0 here rather than
  // 42.
  p->messages[0]->networkNumber = 42;
  p->soundings = {TimedRecord<SoundingClass>(5000.0, "ALPHA", "USB", {10.0, 5.0, 20.0}),
                  TimedRecord<SoundingClass>(6000.5, "DELTA", "", {})};
  p->lastNetworkNumber = 12;
  p->networks = {Network(3, "Network 3", {{"ALPHA", Node(100.5, -20.25, 1, 0)}, {"BRAVO", Node(0, 0, 0, -1)},
                                          {"CHARLIE", Node(4000, 3000, 0, 7)}}),
                 Network(12, "", {}),
                 Network(7, "Network 7", {{"ECHO", Node(-5, -6, 0, 3)}})};
  p->networks[0]->translateX = -150;
  p->networks[0]->translateY = -2000;
  p->networks[1]->translateX = 30;
  // 2147483647 is the top of the signed 32-bit range, so this checks that the translation survives
  // a four-byte field without wrapping.
  p->networks[2]->translateY = 2147483647;
  p->width = 5000;
  p->height = 16384;
  p->callsignPairsToMerge = {Pair("ALPHA", "ALPHA1"), Pair("", "ZULU")};
  p->loneTos = {TimedRecord<LoneToClass>(9000.0, "FOXTROT", "USB", {1.0, 2.0, 3.0, 4.0}),
                TimedRecord<LoneToClass>(9000.0, "GOLF", "LSB", {7.5})};
  p->waterfallEntries = std::make_shared<WaterfallEntriesClass>();
  // The keys are given out of order, but std::map sorts them, so the written order does not depend
  // on insertion.
  p->waterfallEntries->highlightDict.emplace(std::map<std::string, int64_t>{{"ALPHA", 3}, {"ZULU", 0}, {"BRAVO", 7}});

  // Not stored:
  p->numberSentFromCallsign = {1, 2, 3, 4};
  // Each of the following assignments is checked after reading to be back at its empty, false or
  // default value.
  p->numberSentToCallsign = {4, 3, 2, 1};
  p->dirty = true;
  p->ourFolderItem = "/somewhere/else.prj";
  p->decodesPerCallsign.emplace(DecodeCounts{{"ALPHA", 9}});
  // The name entry refers to a text interned in the entries' own table; reading must come back
  // with no names and no stamps at all.
  p->waterfallEntries->names = {{p->waterfallEntries->texts.Intern("ALPHA"), 0, 0}};
  p->waterfallEntries->timestamps = {1.0};
  auto& net = *p->networks[0];
  net.didAutoCenter = false;
  // A 3 x 3 table for a network with three members; like the frequency strings, it must read back
  // empty.
  net.toFromArray = {{0, 1, 0}, {1, 0, 0}, {0, 0, 0}};
  net.frequencyStrings = {" 7040.2 USB"};
  net.nodes[0]->force_x = 1.5;
  net.nodes[0]->force_y = -2.5;
  net.nodes[0]->neighbors = {1, 2};
  return p;
}

// Compares timed records field by field. The stamps keep their stored order, the count is rebuilt
// from them, and the last timestamp is not restored.
template <typename Timed>
void ExpectSameTimed(const std::vector<std::shared_ptr<Timed>>& got, const std::vector<std::shared_ptr<Timed>>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i]->frequency, want[i]->frequency);
    EXPECT_EQ(got[i]->mode, want[i]->mode);
    if constexpr (std::is_same_v<Timed, SoundingClass>) {
      EXPECT_EQ(got[i]->fromCallsign, want[i]->fromCallsign);
    } else {
      EXPECT_EQ(got[i]->toCallsign, want[i]->toCallsign);
    }
    EXPECT_EQ(got[i]->timestamps, want[i]->timestamps);
    // Compared with the source's stamp count rather than its count field, so a record whose count
    // disagrees with its stamps still passes once read.
    EXPECT_EQ(got[i]->count, static_cast<int64_t>(want[i]->timestamps.size()));
    // Reading leaves lastTimestamp at 0 even when stamps exist, so this is the one derived field
    // the reader does not rebuild.
    EXPECT_EQ(got[i]->lastTimestamp, 0);
  }
}

// Every stored field equal, every unstored field at its after-reading value.
void ExpectReadBackAs(const DataSetClass& got, const DataSetClass& want) {
  EXPECT_EQ(got.name, want.name);
  EXPECT_EQ(got.callsignsInDataSet, want.callsignsInDataSet);
  ASSERT_EQ(got.messages.size(), want.messages.size());
  for (size_t i = 0; i < got.messages.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& g = *got.messages[i];
    const auto& w = *want.messages[i];
    EXPECT_EQ(g.timestamp, w.timestamp);
    EXPECT_EQ(g.toCallsign, w.toCallsign);
    EXPECT_EQ(g.fromCallsign, w.fromCallsign);
    EXPECT_EQ(g.frequency, w.frequency);
    EXPECT_EQ(g.mode, w.mode);
    // The network number is not part of the file, so every message reads back with 0.
    EXPECT_EQ(g.networkNumber, 0);
  }
  ExpectSameTimed(got.soundings, want.soundings);
  ExpectSameTimed(got.loneTos, want.loneTos);
  EXPECT_EQ(got.lastNetworkNumber, want.lastNetworkNumber);
  ASSERT_EQ(got.networks.size(), want.networks.size());
  for (size_t i = 0; i < got.networks.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& g = *got.networks[i];
    const auto& w = *want.networks[i];
    EXPECT_EQ(g.number, w.number);
    EXPECT_EQ(g.name, w.name);
    EXPECT_EQ(g.members, w.members);
    EXPECT_EQ(g.translateX, w.translateX);
    EXPECT_EQ(g.translateY, w.translateY);
    // Reading always marks a network as not yet auto-centred and leaves its derived tables empty,
    // whatever the saved project held.
    EXPECT_TRUE(g.didAutoCenter);
    EXPECT_TRUE(g.toFromArray.empty());
    EXPECT_TRUE(g.frequencyStrings.empty());
    ASSERT_EQ(g.nodes.size(), w.nodes.size());
    for (size_t j = 0; j < g.nodes.size(); ++j) {
      SCOPED_TRACE(j);
      EXPECT_EQ(g.nodes[j]->x, w.nodes[j]->x);
      EXPECT_EQ(g.nodes[j]->y, w.nodes[j]->y);
      EXPECT_EQ(g.nodes[j]->anchored, w.nodes[j]->anchored);
      EXPECT_EQ(g.nodes[j]->highlight, w.nodes[j]->highlight);
      EXPECT_EQ(g.nodes[j]->force_x, 0);
      EXPECT_EQ(g.nodes[j]->force_y, 0);
      EXPECT_TRUE(g.nodes[j]->neighbors.empty());
    }
  }
  EXPECT_EQ(got.width, want.width);
  EXPECT_EQ(got.height, want.height);
  ASSERT_EQ(got.callsignPairsToMerge.size(), want.callsignPairsToMerge.size());
  for (size_t i = 0; i < got.callsignPairsToMerge.size(); ++i) {
    EXPECT_EQ(got.callsignPairsToMerge[i]->callsign1, want.callsignPairsToMerge[i]->callsign1);
    EXPECT_EQ(got.callsignPairsToMerge[i]->callsign2, want.callsignPairsToMerge[i]->callsign2);
  }
  ASSERT_NE(got.waterfallEntries, nullptr);
  ASSERT_TRUE(got.waterfallEntries->highlightDict.has_value());
  // A source with no entries, or entries with no dictionary, must read back as an empty
  // dictionary, because reading always produces entries that have one.
  const auto wantDict = want.waterfallEntries && want.waterfallEntries->highlightDict
                            ? *want.waterfallEntries->highlightDict
                            : std::map<std::string, int64_t>{};
  EXPECT_EQ(*got.waterfallEntries->highlightDict, wantDict);
  // Names and stamps belong to the waterfall's working state; only the highlight dictionary is
  // stored.
  EXPECT_TRUE(got.waterfallEntries->names.empty() && got.waterfallEntries->timestamps.empty());

  EXPECT_TRUE(got.numberSentFromCallsign.empty() && got.numberSentToCallsign.empty());
  EXPECT_FALSE(got.decodesPerCallsign.has_value());
  EXPECT_FALSE(got.dirty);
}

// Turns byte values into a string; values above 127 wrap through char, so 0xFF becomes the byte
// 0xFF.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

// Gives each test its own folder under the system temporary directory, named from the test and a
// random number so runs do not share files.
class ProjectFileOnDisk : public ::testing::Test {
 protected:
  // The folder is created before the test body runs, so PathOf names a place that exists unless a
  // test adds subfolders of its own.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / (std::string("skeinmap-projectfile-") + info->name() + "-" +
                                        std::to_string(std::random_device{}()));
    fs::create_directories(dir_);
  }
  // remove_all clears anything a test wrote, including files left by a failed save.
  void TearDown() override { fs::remove_all(dir_); }
  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

}  // namespace

// ---- The layout ----

TEST(ProjectFile, EmptyProjectIsThirtySevenBytesAndReadsBack) {
  // One byte for the empty name's length, then nine four-byte fields: 1 + 9 x 4 = 37. The width
  // and height rows show that multi-byte numbers are written most significant byte first.
  const std::string expected = Bytes({
      0x00,                    // name
      0x00, 0x00, 0x00, 0x00,  // callsigns
      0x00, 0x00, 0x00, 0x00,  // messages
      0x00, 0x00, 0x00, 0x00,  // soundings
      0xFF, 0xFF, 0xFF, 0xFF,  // last network number -1
      0x00, 0x00, 0x00, 0x00,  // networks
      0x00, 0x00, 0x10, 0x00,  // width 4096
      0x00, 0x00, 0x0C, 0x00,  // height 3072
      0x00, 0x00, 0x00, 0x00,  // callsign pairs
      0x00, 0x00, 0x00, 0x00,  // lone TOs
  });
  // Guards the table itself, so a missing or extra row fails here before the bytes are compared.
  ASSERT_EQ(expected.size(), 37u);
  EXPECT_EQ(WriteProjectBytes(*MakeNewDataSet()), expected);

  // The file ends right after the lone TOs, with no highlight section, yet reading still yields
  // entries with an empty dictionary.
  const auto p = ReadProjectBytes(expected, "Empty.prj");
  EXPECT_EQ(p->lastNetworkNumber, -1);
  EXPECT_EQ(p->width, 4096);
  EXPECT_EQ(p->height, 3072);
  ASSERT_NE(p->waterfallEntries, nullptr);
  ASSERT_TRUE(p->waterfallEntries->highlightDict.has_value());
  EXPECT_TRUE(p->waterfallEntries->highlightDict->empty());
  EXPECT_FALSE(p->dirty);
}

// Entries without a dictionary and entries with an empty one must give different bytes: the former
// write no section at all, the latter a four-byte count of zero.
TEST(ProjectFile, EmptyHighlightDictionaryIsWrittenAsACountOfZero) {
  auto p = MakeNewDataSet();
  p->waterfallEntries = std::make_shared<WaterfallEntriesClass>();
  EXPECT_EQ(WriteProjectBytes(*p).size(), 37u);  // entries without a dictionary: no section
  p->waterfallEntries->highlightDict.emplace();
  const std::string bytes = WriteProjectBytes(*p);
  // 37 bytes of the empty project, plus 4 for the dictionary's count.
  ASSERT_EQ(bytes.size(), 41u);
  EXPECT_EQ(bytes.substr(37), std::string(4, '\0'));
}

// Builds the expected start of the file by hand: the name, the zero counts of callsigns and
// messages, then one sounding as frequency, mode, callsign and stamp count, followed by its
// stamps.
TEST(ProjectFile, SoundingIsStoredAsCountThenItsStamps) {
  auto p = MakeNewDataSet();
  p->soundings = {TimedRecord<SoundingClass>(7.0, "AB", "U", {3.0, 1.0, 2.0})};
  ByteWriter w;
  w.WriteShortString("");
  w.WriteUInt32(0);
  w.WriteUInt32(0);
  w.WriteUInt32(1);
  w.WriteDouble(7.0);
  w.WriteShortString("U");
  w.WriteShortString("AB");
  w.WriteUInt32(3);
  w.WriteDouble(3.0);
  w.WriteDouble(1.0);
  w.WriteDouble(2.0);
  // The stamps 3.0, 1.0, 2.0 come out in stored order, so the writer does not sort them, and only
  // this prefix is compared.
  EXPECT_EQ(WriteProjectBytes(*p).substr(0, w.Bytes().size()), w.Bytes());
}

// Writing what was read must give the same bytes as the original, so the unstored fields set in
// RichProject never reach the file.
TEST(ProjectFile, RoundTripKeepsEveryStoredField) {
  const auto original = RichProject();
  const auto read = ReadProjectBytes(WriteProjectBytes(*original), "Rich.prj");
  ExpectReadBackAs(*read, *original);
  EXPECT_TRUE(read->ourFolderItem.empty());  // only LoadProject knows the file
  // The same project written again gives the same bytes.
  EXPECT_EQ(WriteProjectBytes(*read), WriteProjectBytes(*original));
}

// Texts are stored with a one-byte length, so each keeps at most 255 bytes when read.
TEST(ProjectFile, LongTextsAreCutAtACharacterAndStillReadBack) {
  auto p = MakeNewDataSet();
  std::string longName(254, 'n');
  // The three escaped bytes would occupy positions 255 to 257, past the limit; the cut keeps none
  // of them rather than part, so the name reads back as just the 254 'n's.
  longName += "\xE2\x82\xAC" "tail";
  p->name = longName;
  p->messages = {Message(1, std::string(300, 'T'), "F", 2, "USB")};
  const auto read = ReadProjectBytes(WriteProjectBytes(*p), "Long.prj");
  EXPECT_EQ(read->name, std::string(254, 'n'));
  // 300 'T's keep exactly 255, and the fields after the cut text still read in place.
  EXPECT_EQ(read->messages[0]->toCallsign, std::string(255, 'T'));
  EXPECT_EQ(read->messages[0]->fromCallsign, "F");
  EXPECT_EQ(read->messages[0]->mode, "USB");
}

// ---- Corrections on reading ----

TEST(ProjectFile, DiagramAreaOutOfRangeReadsAsTheDefault) {
  // Width and height are corrected independently: an out-of-range value reads as its own default,
  // 4096 for width and 3072 for height, and a value in range is kept.
  struct Case {
    int64_t width, height, wantWidth, wantHeight;
  };
  // The cases show the range kept is 100 to 16384 inclusive: 99 and 16385 fall back, while 100 and
  // 16384 stay. 4294967295 tests a width that fills all 32 bits.
  const Case cases[] = {
      {99, 3000, 4096, 3000},     {100, 100, 100, 100},   {5000, 0, 5000, 3072},
      {20000, 20000, 4096, 3072}, {16384, 16385, 16384, 3072}, {4294967295, 1, 4096, 3072},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    auto p = MakeNewDataSet();
    p->width = c.width;
    p->height = c.height;
    const auto read = ReadProjectBytes(WriteProjectBytes(*p), "Area.prj");
    EXPECT_EQ(read->width, c.wantWidth);
    EXPECT_EQ(read->height, c.wantHeight);
  }
}

// anchored reads as given only when 0 or 1, and highlight only from -1 to 7; anything else reads
// as 0.
TEST(ProjectFile, NodeValuesUsedAsIndexesAreCheckedOnReading) {
  struct Case {
    int64_t anchored, highlight, wantAnchored, wantHighlight;
  };
  // {2, 8} and {-1, -2} lie just outside each range. The last case tests the 32-bit extremes,
  // where a signed reading of the bytes could otherwise land in range.
  const Case cases[] = {
      {0, -1, 0, -1}, {1, 7, 1, 7}, {2, 8, 0, 0}, {-1, -2, 0, 0}, {2147483647, -2147483648LL, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.anchored << " / " << c.highlight);
    auto p = MakeNewDataSet();
    p->networks = {Network(0, "N", {{"A", Node(1, 2, c.anchored, c.highlight)}})};
    const auto read = ReadProjectBytes(WriteProjectBytes(*p), "Nodes.prj");
    EXPECT_EQ(read->networks[0]->nodes[0]->anchored, c.wantAnchored);
    EXPECT_EQ(read->networks[0]->nodes[0]->highlight, c.wantHighlight);
  }
}

// Colours are kept only from 0 to 7; 8, -1 and 4294967295 all read as 0, while the keys themselves
// are kept.
TEST(ProjectFile, HighlightColourOutsideZeroToSevenReadsZero) {
  auto p = MakeNewDataSet();
  p->waterfallEntries = std::make_shared<WaterfallEntriesClass>();
  p->waterfallEntries->highlightDict.emplace(
      std::map<std::string, int64_t>{{"A", 0}, {"B", 7}, {"C", 8}, {"D", -1}, {"E", 4294967295}});
  const auto read = ReadProjectBytes(WriteProjectBytes(*p), "Colours.prj");
  // -1 is written through a 32-bit field, so it arrives as a large unsigned value and reads as 0
  // like the others.
  const std::map<std::string, int64_t> want{{"A", 0}, {"B", 7}, {"C", 0}, {"D", 0}, {"E", 0}};
  EXPECT_EQ(*read->waterfallEntries->highlightDict, want);
}

// A file that stops right after the lone TOs is complete, and its missing highlight section reads
// as an empty dictionary.
TEST(ProjectFile, FileEndingBeforeTheHighlightsReadsAsNone) {
  auto p = RichProject();
  p->waterfallEntries.reset();
  const std::string bytes = WriteProjectBytes(*p);
  const auto read = ReadProjectBytes(bytes, "NoHighlights.prj");
  ExpectReadBackAs(*read, *p);
  EXPECT_TRUE(read->waterfallEntries->highlightDict->empty());
}

// The highlight bytes are appended straight after an empty project's 37 bytes, so they are read as
// its highlight section.
TEST(ProjectFile, EmptyHighlightKeyIsSkippedWithoutUpsettingTheNext) {
  ByteWriter w;
  // A count of 3 takes in all three pairs, the empty one included, even though the map ends up
  // holding only two.
  w.WriteUInt32(3);
  w.WriteShortString("A1");
  w.WriteUInt32(5);
  w.WriteShortString("");
  w.WriteUInt32(3);
  w.WriteShortString("B2");
  w.WriteUInt32(2);
  // The empty key's value of 3 is still consumed; otherwise B2 would be read from the wrong place.
  const std::string bytes = WriteProjectBytes(*MakeNewDataSet()) + w.Bytes();
  const auto read = ReadProjectBytes(bytes, "Keys.prj");
  const std::map<std::string, int64_t> want{{"A1", 5}, {"B2", 2}};
  EXPECT_EQ(*read->waterfallEntries->highlightDict, want);
}

// Network numbers read as unsigned 32-bit values. A number already used is moved above the larger
// of the stored last number and the largest number in the file, and the last number ends at the
// largest of them all.
TEST(ProjectFile, NetworkNumbersAreUnsignedAndUniqueAndCoveredByTheLastNumber) {
  struct Case {
    const char* what;
    int64_t lastStored;
    std::vector<int64_t> stored;
    int64_t wantLast;
    std::vector<int64_t> want;
  };
  // Traced for the fourth case: the largest number is 9 and the last number is 9, so the second 4
  // becomes 10 and the fourth becomes 11, and the last number becomes 11. In the sixth, 30 comes
  // after the duplicate, yet the duplicate still becomes 31, so renumbering only starts once all
  // numbers are known.
  const Case cases[] = {
      {"last number kept", 12, {3, 12, 7}, 12, {3, 12, 7}},
      {"last number raised", 2, {0, 7, 5}, 7, {0, 7, 5}},
      {"no networks", -1, {}, -1, {}},
      {"duplicates renumbered above the largest", 9, {4, 4, 9, 4}, 11, {4, 10, 9, 11}},
      {"duplicates above a larger last number", 20, {4, 4, 9}, 21, {4, 21, 9}},
      {"a later network holds the largest", 0, {1, 1, 30}, 31, {1, 31, 30}},
      {"unsigned numbers", -1, {4294967295, 2147483648}, 4294967295, {4294967295, 2147483648}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto p = MakeNewDataSet();
    p->lastNetworkNumber = c.lastStored;
    for (const int64_t n : c.stored) p->networks.push_back(Network(n, "Network " + std::to_string(n), {}));
    const auto read = ReadProjectBytes(WriteProjectBytes(*p), "Numbers.prj");
    std::vector<int64_t> got;
    for (const auto& n : read->networks) got.push_back(n->number);
    EXPECT_EQ(got, c.want);
    EXPECT_EQ(read->lastNetworkNumber, c.wantLast);
    // Names and order stay as stored; only the number changes.
    for (size_t i = 0; i < read->networks.size(); ++i)
      EXPECT_EQ(read->networks[i]->name, "Network " + std::to_string(c.stored[i]));
  }
}

// The writer takes the stamp count from the stamps themselves and writes one node for each member,
// so records that disagree still give a file that reads.
TEST(ProjectFile, WriterKeepsTheFileReadableWhenRecordsDisagree) {
  auto p = MakeNewDataSet();
  auto s = TimedRecord<SoundingClass>(1, "A", "U", {1.0, 2.0});
  s->count = 5;  // out of step with its stamps
  p->soundings = {s};
  p->networks = {Network(0, "N", {{"A", Node(3, 4, 1, 2)}})};
  p->networks[0]->members.push_back("B");  // a member without its node
  const auto read = ReadProjectBytes(WriteProjectBytes(*p), "Odd.prj");
  // The stored count of 5 is not written; two stamps give a count of 2.
  EXPECT_EQ(read->soundings[0]->timestamps, (std::vector<double>{1.0, 2.0}));
  EXPECT_EQ(read->soundings[0]->count, 2);
  ASSERT_EQ(read->networks[0]->nodes.size(), 2u);
  EXPECT_EQ(read->networks[0]->nodes[0]->x, 3);
  // The member without a node gains a default one, with position 0 and highlight 0.
  EXPECT_EQ(read->networks[0]->nodes[1]->x, 0);
  EXPECT_EQ(read->networks[0]->nodes[1]->highlight, 0);
}

// ---- Damaged files ----

TEST(ProjectFile, FileCutAnywhereIsRefusedExceptWhereTheHighlightsBegin) {
  // A small project with one of each record, so a cut can fall inside every kind of field.
  auto p = MakeNewDataSet();
  p->name = "Small";
  p->callsignsInDataSet = {"A", "B"};
  p->messages = {Message(1, "A", "B", 7000, "USB")};
  p->soundings = {TimedRecord<SoundingClass>(7000, "A", "USB", {1, 2})};
  p->lastNetworkNumber = 0;
  p->networks = {Network(0, "Network 0", {{"A", Node(1, 2, 0, 1)}, {"B", Node(3, 4, 1, -1)}})};
  p->callsignPairsToMerge = {Pair("A", "B")};
  p->loneTos = {TimedRecord<LoneToClass>(7000, "C", "USB", {3})};
  p->waterfallEntries = std::make_shared<WaterfallEntriesClass>();
  p->waterfallEntries->highlightDict.emplace(std::map<std::string, int64_t>{{"A", 2}, {"B", 5}});

  const std::string full = WriteProjectBytes(*p);
  auto withoutHighlights = *p;
  withoutHighlights.waterfallEntries.reset();
  // The length of the file written without entries marks where the highlight section begins, the
  // only place a cut leaves a complete file.
  const size_t highlightsStart = WriteProjectBytes(withoutHighlights).size();
  ASSERT_LT(highlightsStart, full.size());

  // cut starts at 0, so an empty file must be refused as well.
  for (size_t cut = 0; cut < full.size(); ++cut) {
    SCOPED_TRACE(cut);
    const std::string_view part(full.data(), cut);
    // Cut exactly where the highlights begin, the file reads as the project without them.
    if (cut == highlightsStart) {
      ExpectReadBackAs(*ReadProjectBytes(part, "Small.prj"), withoutHighlights);
      continue;
    }
    try {
      ReadProjectBytes(part, "Small.prj");
      ADD_FAILURE() << "a cut file was read";
    } catch (const ProjectFileError& e) {
      EXPECT_STREQ(e.what(), "The project file \"Small.prj\" is damaged and could not be read.");
    }
  }
  ExpectReadBackAs(*ReadProjectBytes(full, "Small.prj"), *p);
}

TEST(ProjectFile, ImpossibleCountsAreRefusedBeforeAnythingIsMade) {
  // Each case writes a file whose one count claims 4294967295 elements, followed by
  // plenty of bytes so that nothing but the count can be at fault.
  using Writer = std::function<void(ByteWriter&)>;
  // upTo counts the sections in file order, 1 being the name; every section before upTo is written
  // as empty, and the last number is written as -1.
  const auto head = [](ByteWriter& w, int upTo) {  // sections before the one at fault
    w.WriteShortString("");
    if (upTo > 2) w.WriteUInt32(0);
    if (upTo > 3) w.WriteUInt32(0);
    if (upTo > 4) w.WriteUInt32(0);
    if (upTo > 5) w.WriteInt32(-1);
  };
  const auto tailAfterNetworks = [](ByteWriter& w) {
    w.WriteUInt32(4096);
    w.WriteUInt32(3072);
  };
  // For a count inside a record, the case writes the fields before it, such as one sounding's
  // frequency, mode and callsign, so the huge count is the one the reader meets next.
  const std::pair<const char*, Writer> cases[] = {
      {"callsigns", [&](ByteWriter& w) { head(w, 2); w.WriteUInt32(0xFFFFFFFF); }},
      {"messages", [&](ByteWriter& w) { head(w, 3); w.WriteUInt32(0xFFFFFFFF); }},
      {"soundings", [&](ByteWriter& w) { head(w, 4); w.WriteUInt32(0xFFFFFFFF); }},
      {"time stamps",
       [&](ByteWriter& w) {
         // head stops before the soundings' count, which is written as 1 on the next line.
         head(w, 4);
         w.WriteUInt32(1);
         w.WriteDouble(1);
         w.WriteShortString("U");
         w.WriteShortString("A");
         w.WriteUInt32(0xFFFFFFFF);
       }},
      {"networks", [&](ByteWriter& w) { head(w, 6); w.WriteUInt32(0xFFFFFFFF); }},
      {"members",
       [&](ByteWriter& w) {
         // One network numbered 0 and named N, then its members' count.
         head(w, 6);
         w.WriteUInt32(1);
         w.WriteUInt32(0);
         w.WriteShortString("N");
         w.WriteUInt32(0xFFFFFFFF);
       }},
      {"callsign pairs",
       [&](ByteWriter& w) {
         // An empty network list, then the area, so the next count read is the callsign pairs'.
         head(w, 6);
         w.WriteUInt32(0);
         tailAfterNetworks(w);
         w.WriteUInt32(0xFFFFFFFF);
       }},
      {"lone TOs",
       [&](ByteWriter& w) {
         head(w, 6);
         w.WriteUInt32(0);
         tailAfterNetworks(w);
         w.WriteUInt32(0);
         w.WriteUInt32(0xFFFFFFFF);
       }},
      {"highlights",
       [&](ByteWriter& w) {
         head(w, 6);
         w.WriteUInt32(0);
         tailAfterNetworks(w);
         w.WriteUInt32(0);
         w.WriteUInt32(0);
         w.WriteUInt32(0xFFFFFFFF);
       }},
  };
  for (const auto& [what, write] : cases) {
    SCOPED_TRACE(what);
    ByteWriter w;
    write(w);
    // 4096 bytes of 0x01 follow, so the reader cannot blame a short file and must refuse the count
    // itself.
    const std::string bytes = w.Bytes() + std::string(4096, '\x01');
    EXPECT_THROW(ReadProjectBytes(bytes, "Huge.prj"), ProjectFileError);
  }
}

// A consistent file of `pairs` empty callsign pairs and nothing else.
std::string EmptyPairsFile(uint32_t pairs) {
  // Writes an empty name, then three zero counts for callsigns, messages and soundings, a last
  // number of -1, and zero networks, followed by the default area.
  ByteWriter w;
  w.WriteShortString("");
  w.WriteUInt32(0);
  w.WriteUInt32(0);
  w.WriteUInt32(0);
  w.WriteInt32(-1);
  w.WriteUInt32(0);
  w.WriteUInt32(4096);
  w.WriteUInt32(3072);
  w.WriteUInt32(pairs);
  // An empty text is a single zero length byte, so each empty pair takes two bytes: 2,000,000
  // pairs give 4,000,000 bytes.
  std::string bytes = w.TakeBytes() + std::string(size_t{2} * pairs, '\0');
  return bytes + std::string(4, '\0');  // no lone TOs
}

TEST(ProjectFile, CountsThatWouldTakeFarMoreMemoryThanTheFileSizeAreRefused) {
  // Four million bytes of empty pairs would take hundreds of megabytes once read.
  EXPECT_THROW(ReadProjectBytes(EmptyPairsFile(2'000'000), "Pairs.prj"), ProjectFileError);
  // A hundred thousand of them is a small, if odd, project.
  const auto p = ReadProjectBytes(EmptyPairsFile(100'000), "Pairs.prj");
  // 100,000 pairs read whole, so the limit lies somewhere between 100,000 and 2,000,000 empty
  // pairs.
  ASSERT_EQ(p->callsignPairsToMerge.size(), 100'000u);
  EXPECT_EQ(p->callsignPairsToMerge.back()->callsign2, "");
}

// A consistent file of `count` messages whose texts are three-byte numbers: each message
// names three texts of its own, or all name the same three.
std::string ShortTextMessagesFile(uint32_t count, bool distinct) {
  // Each message is written as a double, a text, a double and two more texts: 8 + 4 + 8 + 4 + 4 =
  // 28 bytes.
  ByteWriter w;
  w.WriteShortString("");
  w.WriteUInt32(0);
  w.WriteUInt32(count);
  // Keeps the low 24 bits of k as three bytes, most significant first, so texts stay distinct for
  // every k below 2^24.
  const auto text = [](uint32_t k) {
    return std::string{static_cast<char>(k >> 16), static_cast<char>(k >> 8), static_cast<char>(k)};
  };
  for (uint32_t i = 0; i < count; ++i) {
    // With distinct set, message i names 3i + 1, 3i + 2 and 3i + 3, so no two messages share a
    // text. At 400,000 messages the largest k + 2 is 1,200,000, still below 2^24.
    const uint32_t k = distinct ? 3 * i + 1 : 1;
    w.WriteDouble(7000);
    w.WriteShortString(text(k));
    w.WriteDouble(0);
    w.WriteShortString(text(k + 1));
    w.WriteShortString(text(k + 2));
  }
  // The seven zero words make soundings, last number, networks, width, height, pairs and lone TOs;
  // the zero width and height read as the defaults.
  for (int i = 0; i < 7; ++i) w.WriteUInt32(0);  // soundings, numbers, networks, area, pairs, lone TOs
  return w.TakeBytes();
}

// A file refused as damaged leaves none of the texts it named behind.
TEST(ProjectFile, ARefusedFileLeavesNoneOfItsTexts) {
  // The pool's count is taken before reading, so any text the failed read leaves behind shows up
  // as growth.
  const size_t held = InternedText::HeldTexts();
  const std::string bytes = ShortTextMessagesFile(30'000, true);
  // Cutting ten bytes off the end leaves every message, with its 90,000 distinct texts, readable;
  // the reader only fails in the trailing counts, after those texts were interned.
  EXPECT_THROW(ReadProjectBytes(bytes.substr(0, bytes.size() - 10), "Cut.prj"), ProjectFileError);
  EXPECT_EQ(InternedText::HeldTexts(), held);
}

// Each new text a file names costs its copy in the pool, which the reader's guard counts.
TEST(ProjectFile, TheTextsAFileNamesCountTowardsTheMemoryItMayTake) {
  // Both files have the same size, 400,000 x 28 bytes plus the counts, so only the number of new
  // texts differs between them.
  constexpr uint32_t kMessages = 400'000;
  const size_t held = InternedText::HeldTexts();
  // 1,200,000 new texts are refused, and none of them stay in the pool.
  EXPECT_THROW(ReadProjectBytes(ShortTextMessagesFile(kMessages, true), "Texts.prj"), ProjectFileError);
  EXPECT_EQ(InternedText::HeldTexts(), held);
  // As many messages naming three texts between them read as a project.
  const auto p = ReadProjectBytes(ShortTextMessagesFile(kMessages, false), "Texts.prj");
  EXPECT_EQ(p->messages.size(), kMessages);
  // Exactly three texts are added, assuming no earlier test interned those three byte strings.
  EXPECT_EQ(InternedText::HeldTexts(), held + 3);
}

TEST(ProjectFile, AMemberRepeatedByTheCutAtTwoHundredFiftyFiveBytesIsKeptOnce) {
  // Each long member reads back as these same 255 bytes, so the three of them collide after the
  // cut.
  const std::string shared(255, 'L');
  auto p = MakeNewDataSet();
  p->networks = {Network(1, "Network 1",
                         {{shared + "one", Node(1, 1, 0, 0)},
                          {"SHORT", Node(2, 2, 0, 0)},
                          {shared + "two", Node(3, 3, 1, 2)},
                          {"SHORT2", Node(4, 4, 0, 0)},
                          {shared + "three", Node(5, 5, 0, 0)}}),
                 Network(2, "Network 2", {{"A", Node(6, 6, 0, 0)}, {"A", Node(7, 7, 0, 0)}})};
  const auto read = ReadProjectBytes(WriteProjectBytes(*p), "Cut.prj");
  ASSERT_EQ(read->networks.size(), 2u);
  const NetworkClass& first = *read->networks[0];
  // Only the first of each repeated name is kept, with its node; the later repeats and their nodes
  // are dropped, and the rest keep their order.
  EXPECT_EQ(first.members, (std::vector<InternedText>{shared, "SHORT", "SHORT2"}));
  ASSERT_EQ(first.nodes.size(), 3u);
  EXPECT_EQ(first.nodes[0]->x, 1);  // the first place keeps its node
  EXPECT_EQ(first.nodes[1]->x, 2);
  EXPECT_EQ(first.nodes[2]->x, 4);
  EXPECT_EQ(read->networks[1]->members, (std::vector<InternedText>{"A"}));
  EXPECT_EQ(read->networks[1]->nodes.size(), 1u);
  // Saved and read again, nothing changes any more.
  EXPECT_EQ(WriteProjectBytes(*ReadProjectBytes(WriteProjectBytes(*read), "Cut.prj")), WriteProjectBytes(*read));
}

// ---- Saving and loading files ----

TEST_F(ProjectFileOnDisk, SaveAndLoadRoundTripAndClearDirty) {
  // Save and load go through the file system, while the comparison uses the same oracle as the
  // in-memory round trip.
  const auto original = RichProject();
  const std::string path = PathOf("Rich.prj");
  SaveProject(*original, path);
  EXPECT_FALSE(original->dirty);
  // Saving clears dirty but leaves the folder item as it was, even though it names another path.
  EXPECT_EQ(original->ourFolderItem, "/somewhere/else.prj");  // the caller's to set

  const auto loaded = LoadProject(path);
  ExpectReadBackAs(*loaded, *original);
  // Loading records the path it read from, which ReadProjectBytes alone never does.
  EXPECT_EQ(loaded->ourFolderItem, path);
}

// The old file is 100,000 bytes, far longer than the 37-byte empty project, so any left-over tail
// would make the bytes differ.
TEST_F(ProjectFileOnDisk, SavingOverALongerFileLeavesNoneOfItsBytes) {
  const std::string path = PathOf("Old.prj");
  {
    std::ofstream out(path, std::ios::binary);
    out << std::string(100000, 'x');
  }
  auto p = MakeNewDataSet();
  p->dirty = true;
  SaveProject(*p, path);
  EXPECT_EQ(ReadWholeFile(path), WriteProjectBytes(*p));
  // Only the saved file remains in the test folder, so no other file is left behind by the save.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator{}), 1);  // no temporary left
}

// The folder in the path does not exist, so the save cannot create the file.
TEST_F(ProjectFileOnDisk, FailedSaveThrowsAndKeepsTheProjectChanged) {
  auto p = RichProject();
  p->dirty = true;
  const std::string path = PathOf("missing-folder/Rich.prj");
  try {
    SaveProject(*p, path);
    ADD_FAILURE() << "the save reported success";
  } catch (const FileError& e) {
    // The error's message names the full path, so the user sees which file failed.
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
  }
  EXPECT_TRUE(p->dirty);
  EXPECT_FALSE(fs::exists(path));

  // An empty path also fails with FileError, and the project stays marked changed.
  EXPECT_THROW(SaveProject(*p, ""), FileError);
  EXPECT_TRUE(p->dirty);
}

TEST_F(ProjectFileOnDisk, LoadReportsMissingAndDamagedFiles) {
  // A missing file and a directory are both FileError, not ProjectFileError, because neither gives
  // bytes to read.
  EXPECT_THROW(LoadProject(PathOf("nothing.prj")), FileError);
  EXPECT_THROW(LoadProject(dir_.string()), FileError);

  const std::string path = PathOf("Cut.prj");
  {
    std::ofstream out(path, std::ios::binary);
    // 50 bytes of the rich project end inside its messages, so the file exists but cannot be read.
    out << WriteProjectBytes(*RichProject()).substr(0, 50);
  }
  try {
    LoadProject(path);
    ADD_FAILURE() << "a damaged file was read";
  } catch (const ProjectFileError& e) {
    // The message names only the file, Cut.prj, not the full path the test passed.
    EXPECT_STREQ(e.what(), "The project file \"Cut.prj\" is damaged and could not be read.");
  }
}

// Loading must give the same project as reading the whole file's bytes at once.
TEST_F(ProjectFileOnDisk, LoadingReadsInPiecesWhatTheWholeBytesHold) {
  // Several megabytes, so texts and numbers straddle the pieces the file is read in.
  auto p = RichProject();
  for (int i = 0; i < 80'000; ++i) {
    p->messages.push_back(Message(i, std::string(1 + i % 13, 'T'), "F" + std::to_string(i), 7000 + i % 7, "USB"));
  }
  const std::string path = PathOf("Large.prj");
  SaveProject(*p, path);
  // 2u << 20 is 2,097,152 bytes, two mebibytes.
  ASSERT_GT(fs::file_size(path), 2u << 20);
  ExpectReadBackAs(*LoadProject(path), *ReadProjectBytes(ReadWholeFile(path), "Large.prj"));

  // The crafted file of empty pairs is refused from disk as well, with its name.
  const std::string crafted = PathOf("Crafted.prj");
  // The crafted file is written from a temporary stream that is closed at the end of the
  // statement, so its bytes are on disk before LoadProject opens it.
  std::ofstream(crafted, std::ios::binary) << EmptyPairsFile(2'000'000);
  try {
    LoadProject(crafted);
    ADD_FAILURE() << "the crafted file was read";
  } catch (const ProjectFileError& e) {
    EXPECT_STREQ(e.what(), "The project file \"Crafted.prj\" is damaged and could not be read.");
  }
}
