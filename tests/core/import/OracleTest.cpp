// The indexed duplicate test against the literal walk on generated lines: few
// callsigns, frequencies and modes, times clustered so that repeats within 30 s are
// common, time stamp 0 and odd values included. Every result and every field of
// every record, in order, must agree.

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/import/ImportTestSupport.h"
#include "core/import/LiteralWalk.h"
#include "core/import/RecordAdder.h"

using namespace skein;
using namespace skein::test;

namespace {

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

