/*
 * Checks RecordAdder::AddIfNecessary and TrimCallsign. AddIfNecessary turns a line into a message
 * when TO and FROM are set, a sounding when only FROM is set, or a lone TO when only TO is set,
 * and refuses a line within 30 s of a stored time stamp of the same key. Each case table lists
 * calls with the value each must return and the Dump strings the data set must hold afterwards.
 * Some tests start from prepared lists, with lastTimestamp 0, twin records of one key or stored
 * messages, to show how the adder treats records it did not add.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/import/ImportTestSupport.h"
#include "core/import/ImportText.h"
#include "core/import/RecordAdder.h"

using namespace skein;
using namespace skein::test;

namespace {

// One AddIfNecessary call: its arguments in call order and the value it must return.
struct Call {
  double f;
  const char* mode;
  double t;
  const char* to;
  const char* from;
  bool added;
};

// A run of calls on a fresh data set, and the Dump strings expected after the last one.
struct AddCase {
  const char* name;
  std::vector<Call> calls;
  std::vector<std::string> records;
};

// A project as after loading: soundings and lone TOs keep their time stamps, but
// lastTimestamp reads 0.
std::shared_ptr<DataSetClass> LoadedProject() {
  auto data = MakeNewDataSet();
  auto s = std::make_shared<SoundingClass>();
  *s = {7000, "XYZ", "ALE", 0, 1, {5000}};
  data->soundings.push_back(s);
  // Lines of this key extend only the first record, so the 9000 stored here never refuses a call.
  auto twin = std::make_shared<SoundingClass>();
  *twin = {7000, "XYZ", "ALE", 0, 1, {9000}};
  data->soundings.push_back(twin);  // the same key again: never reached
  auto l = std::make_shared<LoneToClass>();
  *l = {7000, "ABC", "ALE", 0, 1, {5000}};
  data->loneTos.push_back(l);
  return data;
}

}  // namespace

// Worked numbers: after a message at 1000, the times 1029.9 and 970.1 lie 29.9 s away and are
// refused, while 1030 lies exactly 30 s away and is added. Keys compare frequency and mode
// exactly, so 14109.000001, 'ALE ' and 'ale' each make a new message, yet -0.0 matches 0. A
// sounding is refused near any stored time stamp, not only the last: 1010 is refused after 1000
// and 2000.
TEST(RecordAdder, RefusesRepeatsAndClassifiesLines) {
  const AddCase cases[] = {
      {"TO with ? is refused, no sounding of FROM", {{7000, "ALE", 1000, "AB?C", "XYZ", false}}, {}},
      {"FROM with ? makes a sounding", {{7000, "ALE", 1000, "", "X?Z", true}}, {Snd(7000, "ALE", "X?Z", {1000})}},
      {"both callsigns empty", {{7000, "ALE", 1000, "", "", false}, {0, "", 0, "", "", false}}, {}},
      {"message 29.9 s later is a repeat, 30.0 s later is not",
       {{7000, "ALE", 1000, "ABC", "XYZ", true},
        {7000, "ALE", 1029.9, "ABC", "XYZ", false},
        {7000, "ALE", 970.1, "ABC", "XYZ", false},
        {7000, "ALE", 1030, "ABC", "XYZ", true}},
       {Msg(7000, "ALE", 1000, "ABC", "XYZ"), Msg(7000, "ALE", 1030, "ABC", "XYZ")}},
      {"frequencies and modes must match exactly",
       {{14109.0, "ALE", 1000, "ABC", "XYZ", true},
        {14109.000001, "ALE", 1000, "ABC", "XYZ", true},
        {14109.0, "ALE ", 1000, "ABC", "XYZ", true},
        {14109.0, "ale", 1000, "ABC", "XYZ", true},
        {14109.0, "ALE", 1000, "XYZ", "ABC", true}},
       {Msg(14109.0, "ALE", 1000, "ABC", "XYZ"), Msg(14109.000001, "ALE", 1000, "ABC", "XYZ"),
        Msg(14109.0, "ALE ", 1000, "ABC", "XYZ"), Msg(14109.0, "ale", 1000, "ABC", "XYZ"),
        Msg(14109.0, "ALE", 1000, "XYZ", "ABC")}},
      {"-0.0 is the same frequency as 0",
       {{0.0, "", 1000, "ABC", "XYZ", true}, {-0.0, "", 1010, "ABC", "XYZ", false}},
       {Msg(0, "", 1000, "ABC", "XYZ")}},
      {"messages at time stamp 0 repeat each other",
       {{7000, "", 0, "ABC", "XYZ", true}, {7000, "", 0, "ABC", "XYZ", false}},
       {Msg(7000, "", 0, "ABC", "XYZ")}},
      {"a message to itself is stored", {{7000, "", 5, "ABC", "ABC", true}}, {Msg(7000, "", 5, "ABC", "ABC")}},
      {"soundings 1000, 1100, 1050 are all kept in arrival order",
       {{7000, "ALE", 1000, "", "XYZ", true}, {7000, "ALE", 1100, "", "XYZ", true}, {7000, "ALE", 1050, "", "XYZ", true}},
       {Snd(7000, "ALE", "XYZ", {1000, 1100, 1050})}},
      {"sounding 20 s after the last is refused",
       {{7000, "ALE", 1000, "", "XYZ", true}, {7000, "ALE", 1020, "", "XYZ", false}},
       {Snd(7000, "ALE", "XYZ", {1000})}},
      {"sounding near an earlier, not the last, time stamp is refused by the walk",
       {{7000, "ALE", 1000, "", "XYZ", true}, {7000, "ALE", 2000, "", "XYZ", true}, {7000, "ALE", 1010, "", "XYZ", false}},
       {Snd(7000, "ALE", "XYZ", {1000, 2000})}},
      {"time stamp 0 skips the quick test but the walk refuses a second 0",
       {{7000, "ALE", 0, "", "XYZ", true}, {7000, "ALE", 0, "", "XYZ", false}, {7000, "ALE", 29, "", "XYZ", false},
        {7000, "ALE", -29, "", "XYZ", false}, {7000, "ALE", 30, "", "XYZ", true}},
       {Snd(7000, "ALE", "XYZ", {0, 30})}},
      {"soundings of other keys are separate records",
       {{7000, "ALE", 1000, "", "XYZ", true}, {7000, "USB", 1000, "", "XYZ", true}, {7001, "ALE", 1000, "", "XYZ", true},
        {7000, "ALE", 1000, "", "QRS", true}},
       {Snd(7000, "ALE", "XYZ", {1000}), Snd(7000, "USB", "XYZ", {1000}), Snd(7001, "ALE", "XYZ", {1000}),
        Snd(7000, "ALE", "QRS", {1000})}},
      {"lone TOs follow the same rules on the TO callsign",
       {{7000, "ALE", 1000, "ABC", "", true}, {7000, "ALE", 1020, "ABC", "", false}, {7000, "ALE", 1100, "ABC", "", true},
        {7000, "ALE", 1000, "DEF", "", true}},
       {Lone(7000, "ALE", "ABC", {1000, 1100}), Lone(7000, "ALE", "DEF", {1000})}},
      {"a message, a sounding and a lone TO of one callsign do not meet",
       {{7000, "ALE", 1000, "ABC", "XYZ", true}, {7000, "ALE", 1000, "", "XYZ", true}, {7000, "ALE", 1000, "XYZ", "", true}},
       {Msg(7000, "ALE", 1000, "ABC", "XYZ"), Snd(7000, "ALE", "XYZ", {1000}), Lone(7000, "ALE", "XYZ", {1000})}},
  };
  // A new data set and adder for each case, so no case sees another's records.
  for (const AddCase& c : cases) {
    auto data = MakeNewDataSet();
    RecordAdder adder(*data);
    for (size_t i = 0; i < c.calls.size(); ++i) {
      const Call& k = c.calls[i];
      EXPECT_EQ(adder.AddIfNecessary(k.f, k.mode, k.t, k.to, k.from), k.added) << c.name << ", call " << i;
    }
    EXPECT_EQ(Dump(*data), c.records) << c.name;
  }
}

// A lastTimestamp of 0 still refuses 20 and 29.99, which lie within 30 s of 0. A sounding at 9000
// is added although the twin holds 9000, because only the first record of the key is searched and
// extended; that record's count becomes 2 and its lastTimestamp 9000. The lone TO at 5040 is 40 s
// from 5000 and is added. The one at 5060 is then 20 s from 5040 and is refused.
TEST(RecordAdder, LoadedProjectKeepsTheQuickTestOnZeroAndExtendsOnlyTheFirstTwin) {
  // The Dump of LoadedProject unchanged, expected whenever every call of a case is refused.
  const std::vector<std::string> asLoaded = {Snd(7000, "ALE", "XYZ", {5000}, 1, 0), Snd(7000, "ALE", "XYZ", {9000}, 1, 0),
                                             Lone(7000, "ALE", "ABC", {5000}, 1, 0)};
  const AddCase cases[] = {
      {"lastTimestamp 0 refuses 0 < t < 30",
       {{7000, "ALE", 20, "", "XYZ", false}, {7000, "ALE", 29.99, "ABC", "", false}},
       asLoaded},
      {"the walk refuses near a stored time stamp",
       {{7000, "ALE", 5010, "", "XYZ", false}, {7000, "ALE", 4990, "ABC", "", false}},
       asLoaded},
      {"only the first record of a key is extended; its twin's time does not count",
       {{7000, "ALE", 9000, "", "XYZ", true}, {7000, "ALE", 5040, "ABC", "", true}, {7000, "ALE", 5060, "ABC", "", false}},
       {Snd(7000, "ALE", "XYZ", {5000, 9000}, 2, 9000), Snd(7000, "ALE", "XYZ", {9000}, 1, 0),
        Lone(7000, "ALE", "ABC", {5000, 5040}, 2, 5040)}},
  };
  // Each case starts from a fresh LoadedProject, so the twins and stored times are the same for
  // every case.
  for (const AddCase& c : cases) {
    auto data = LoadedProject();
    RecordAdder adder(*data);
    for (size_t i = 0; i < c.calls.size(); ++i) {
      const Call& k = c.calls[i];
      EXPECT_EQ(adder.AddIfNecessary(k.f, k.mode, k.t, k.to, k.from), k.added) << c.name << ", call " << i;
    }
    EXPECT_EQ(Dump(*data), c.records) << c.name;
  }
}

// The adder counts a message stored before it was made. At 1010, a line is 10 s from the stored
// 1000 and is refused; at 1030 it is added as a second message with networkNumber 0.
TEST(RecordAdder, SeesMessagesAlreadyInTheProject) {
  auto data = MakeNewDataSet();
  auto m = std::make_shared<MessageClass>();
  *m = {1000, "ABC", "XYZ", 7000, "ALE", 3};
  data->messages.push_back(m);
  RecordAdder adder(*data);
  EXPECT_FALSE(adder.AddIfNecessary(7000, "ALE", 1010, "ABC", "XYZ"));
  EXPECT_TRUE(adder.AddIfNecessary(7000, "ALE", 1030, "ABC", "XYZ"));
  EXPECT_EQ(data->messages.size(), 2u);
  EXPECT_EQ(data->messages[0]->networkNumber, 3);  // a stored message is never changed
  EXPECT_EQ(data->messages[1]->networkNumber, 0);
}

// TrimCallsign turns braces into blanks, removes the note 'Ambiguous - multiple entries' and trims
// both ends. A run of blanks between two words, as in 'AB  C', is kept.
TEST(TrimCallsign, RemovesBracesAndAmbiguityNotes) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"", ""},
      {"{ }", ""},
      {"{ABC}", "ABC"},
      {"ABC { DEF }", "ABC DEF"},
      {"AB{C}D", "AB C D"},
      {"ABC Ambiguous - multiple entries", "ABC"},
      {"ABC Ambiguous - multiple entries DEF", "ABC DEF"},
      {"  ABC\t", "ABC"},
      {"AB  C", "AB  C"},
      // The brace becomes a blank, which completes the note; it is then removed too.
      {"ABC Ambiguous -{multiple entries", "ABC"},
  };
  for (const auto& c : cases) EXPECT_EQ(TrimCallsign(c.in), c.out) << c.in;
}

// A project file may hold messages with an empty callsign, and a callsign may read like a
// mode: each text keeps its own key, so none of these stand in for another.
TEST(RecordAdder, StoredEmptyCallsignsAndModeLikeCallsignsKeepTheirOwnKeys) {
  struct Stored {
    const char* to;
    const char* from;
    const char* mode;
  };
  // Stored (to, from, mode) triples, all at 7000 and time 1000. Two have an empty callsign, and
  // one uses 'ALE' as both callsigns with an empty mode.
  const Stored stored[] = {{"ABC", "", "ALE"}, {"", "ABC", "ALE"}, {"ALE", "ALE", ""}};
  // Every call but one is at 1010, 10 s after the stored 1000, so only an exact key match refuses
  // it. The sounding at 1015 is refused by the sounding added at 1010 just before it.
  const Call calls[] = {
      {7000, "ALE", 1010, "ABC", "ALE", true},  // not the stored (ABC, "")
      {7000, "ALE", 1010, "ALE", "ABC", true},  // not the stored ("", ABC)
      {7000, "", 1010, "ALE", "ALE", false},    // the stored (ALE, ALE) itself
      {7000, "ALE", 1010, "ALE", "ALE", true},  // its callsigns, on another mode
      {7000, "ALE", 1010, "", "ALE", true},     // a sounding by ALE
      {7000, "ALE", 1015, "", "ALE", false},
      {7000, "ALE", 1010, "ABC", "", true},     // a lone TO to ABC
  };
  auto data = MakeNewDataSet();
  for (const Stored& s : stored) {
    auto m = std::make_shared<MessageClass>();
    *m = {1000, s.to, s.from, 7000, s.mode, 0};
    data->messages.push_back(m);
  }
  RecordAdder adder(*data);
  for (const Call& k : calls) {
    EXPECT_EQ(adder.AddIfNecessary(k.f, k.mode, k.t, k.to, k.from), k.added) << k.to << " / " << k.from << " " << k.mode;
  }
  EXPECT_EQ(data->messages.size(), 6u);  // three stored, three added
}
