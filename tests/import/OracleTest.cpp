// The indexed duplicate test against the literal walk on generated lines: few
// callsigns, frequencies and modes, times clustered so that repeats within 30 s are
// common, time stamp 0 and odd values included. Every result and every field of
// every record, in order, must agree.

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

#include "ImportTestSupport.h"
#include "LiteralWalk.h"
#include "import/KeptRecordIndex.h"
#include "import/RecordAdder.h"

using namespace skein;
using namespace skein::test;

namespace {

struct Line {
  double f;
  std::string mode;
  double t;
  std::string to;
  std::string from;
};

template <typename T>
const T& Pick(std::mt19937_64& rng, const std::vector<T>& values) {
  return values[std::uniform_int_distribution<size_t>(0, values.size() - 1)(rng)];
}

Line RandomLine(std::mt19937_64& rng) {
  static const std::vector<std::string> callsigns = {"", "", "A1", "B2", "C3", "D?4", "E5"};
  static const std::vector<std::string> modes = {"ALE", "USB", "", "ALE "};
  static const std::vector<double> frequencies = {7000.0, 7000.5, 14109.0, 14109.000001, 0.0, -0.0};
  static const std::vector<double> bases = {0, 1000, 1060, 5000, -100, 3.8e9};
  static const std::vector<double> offsets = {0, 0.5, 10, 29, 29.9, 29.999999, 30, 30.000001, 45, 59.9, 60};
  Line line;
  line.to = Pick(rng, callsigns);
  line.from = Pick(rng, callsigns);
  line.mode = Pick(rng, modes);
  const int roll = std::uniform_int_distribution<int>(0, 99)(rng);
  line.f = roll == 0 ? std::numeric_limits<double>::quiet_NaN() : Pick(rng, frequencies);
  if (roll < 10) {
    line.t = 0;
  } else if (roll == 10) {
    line.t = std::numeric_limits<double>::quiet_NaN();
  } else if (roll == 11) {
    line.t = std::numeric_limits<double>::infinity();
  } else if (roll < 50) {
    line.t = Pick(rng, bases) + Pick(rng, offsets);
  } else {
    line.t = Pick(rng, bases) + std::uniform_int_distribution<int>(-90, 90)(rng);
  }
  return line;
}

// Feeds the same lines to the literal walk on `literal` and to an adder on `indexed`.
void FeedBoth(std::mt19937_64& rng, int lines, DataSetClass& literal, DataSetClass& indexed, const std::string& what) {
  RecordAdder adder(indexed);
  for (int i = 0; i < lines; ++i) {
    const Line l = RandomLine(rng);
    const bool expected = LiteralAddIfNecessary(literal, l.f, l.mode, l.t, l.to, l.from);
    ASSERT_EQ(adder.AddIfNecessary(l.f, l.mode, l.t, l.to, l.from), expected) << what << ", line " << i;
  }
  ASSERT_EQ(Dump(indexed), Dump(literal)) << what;
}

// As after loading a project: lastTimestamp is 0, and a key may have a twin record.
void AsLoaded(DataSetClass& data) {
  for (auto& s : data.soundings) s->lastTimestamp = 0;
  for (auto& l : data.loneTos) l->lastTimestamp = 0;
  if (!data.soundings.empty()) {
    auto twin = std::make_shared<SoundingClass>(*data.soundings.front());
    twin->timestamps = {2000};
    data.soundings.insert(data.soundings.begin() + static_cast<std::ptrdiff_t>(data.soundings.size() / 2), twin);
  }
  if (!data.loneTos.empty()) {
    auto twin = std::make_shared<LoneToClass>(*data.loneTos.back());
    twin->timestamps = {};
    twin->count = 0;
    data.loneTos.push_back(twin);
  }
}

}  // namespace

TEST(DuplicateIndexOracle, MatchesTheLiteralWalkOnAnEmptyProject) {
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    std::mt19937_64 rng(seed);
    auto literal = MakeNewDataSet();
    auto indexed = MakeNewDataSet();
    FeedBoth(rng, 1500, *literal, *indexed, "seed " + std::to_string(seed));
    if (HasFatalFailure()) return;
  }
}

TEST(DuplicateIndexOracle, MatchesTheLiteralWalkOnALoadedProject) {
  for (uint64_t seed = 101; seed <= 120; ++seed) {
    std::mt19937_64 rng(seed);
    auto literal = MakeNewDataSet();
    auto indexed = MakeNewDataSet();
    // Both projects get the same records, made by the walk alone.
    std::mt19937_64 first(seed * 7);
    std::mt19937_64 copy = first;
    for (int i = 0; i < 800; ++i) {
      const Line a = RandomLine(first);
      const Line b = RandomLine(copy);
      LiteralAddIfNecessary(*literal, a.f, a.mode, a.t, a.to, a.from);
      LiteralAddIfNecessary(*indexed, b.f, b.mode, b.t, b.to, b.from);
    }
    AsLoaded(*literal);
    AsLoaded(*indexed);
    // Two commands in a row: each builds its index from the lists as they are.
    FeedBoth(rng, 800, *literal, *indexed, "seed " + std::to_string(seed) + ", first command");
    if (HasFatalFailure()) return;
    FeedBoth(rng, 800, *literal, *indexed, "seed " + std::to_string(seed) + ", second command");
    if (HasFatalFailure()) return;
  }
}

namespace {

// Each command through the kept index, against the walk on a twin project.
void CommandOnBoth(std::mt19937_64& rng, int lines, DataSetClass& literal, std::shared_ptr<KeptRecordIndex>& kept,
                   const std::shared_ptr<DataSetClass>& indexed, uint64_t& generation, const std::string& what) {
  RecordAdder& adder = KeptRecordIndex::For(kept, indexed, generation);
  for (int i = 0; i < lines; ++i) {
    const Line l = RandomLine(rng);
    const bool expected = LiteralAddIfNecessary(literal, l.f, l.mode, l.t, l.to, l.from);
    ASSERT_EQ(adder.AddIfNecessary(l.f, l.mode, l.t, l.to, l.from), expected) << what << ", line " << i;
  }
  kept->Seal(++generation);
  ASSERT_EQ(Dump(*indexed), Dump(literal)) << what;
}

}  // namespace

// The index kept between commands: used again while nothing touched the records, made
// afresh after an edit (which moves the generation), after a change it was not told of,
// and for another project; every command's results are those of the walk.
TEST(DuplicateIndexOracle, AKeptIndexMatchesTheLiteralWalkAcrossCommands) {
  for (uint64_t seed = 201; seed <= 215; ++seed) {
    const std::string what = "seed " + std::to_string(seed);
    std::mt19937_64 rng(seed);
    auto literal = MakeNewDataSet();
    auto indexed = MakeNewDataSet();
    std::shared_ptr<KeptRecordIndex> kept;
    uint64_t generation = 0;
    CommandOnBoth(rng, 400, *literal, kept, indexed, generation, what + ", first");
    const std::weak_ptr<KeptRecordIndex> first = kept;
    CommandOnBoth(rng, 400, *literal, kept, indexed, generation, what + ", again");
    EXPECT_EQ(kept, first.lock()) << what;

    // An edit as deleting a callsign makes it: records go, time stamps change, generation moves.
    for (DataSetClass* d : {literal.get(), indexed.get()}) {
      if (!d->messages.empty()) d->messages.erase(d->messages.begin());
      if (!d->soundings.empty()) d->soundings.front()->timestamps = {1000};
      if (!d->loneTos.empty()) d->loneTos.pop_back();
    }
    ++generation;
    CommandOnBoth(rng, 400, *literal, kept, indexed, generation, what + ", after an edit");
    EXPECT_TRUE(first.expired()) << what;

    // A record added behind the index's back, the generation not moved: the lists tell.
    const std::weak_ptr<KeptRecordIndex> second = kept;
    for (DataSetClass* d : {literal.get(), indexed.get()}) {
      auto m = std::make_shared<MessageClass>();
      m->frequency = 7000.0;
      m->mode = "ALE";
      m->timestamp = 1000;
      m->toCallsign = "A1";
      m->fromCallsign = "B2";
      d->messages.push_back(m);
    }
    CommandOnBoth(rng, 400, *literal, kept, indexed, generation, what + ", after an unannounced record");
    EXPECT_TRUE(second.expired()) << what;

    // Another project at the same generation.
    const std::weak_ptr<KeptRecordIndex> third = kept;
    auto copy = std::make_shared<DataSetClass>(*indexed);
    CommandOnBoth(rng, 400, *literal, kept, copy, generation, what + ", another project");
    EXPECT_TRUE(third.expired()) << what;
    if (HasFatalFailure()) return;
  }
}
