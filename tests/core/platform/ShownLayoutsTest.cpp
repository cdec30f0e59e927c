#include "core/platform/ShownLayouts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace skein;

namespace {

struct ReadCase {
  const char* name;
  InputMade input;
  std::string read;  // the layout it is read against
};

// Three layouts: "A" painted at 1000 ms and on screen at server time 5000, "B" at 2000 ms,
// on screen at 6000, and "C" at 3000 ms, whose time the server has not told yet.
TEST(ShownLayoutsTest, AnInputIsReadAgainstTheLayoutOnScreenWhenItWasMade) {
  ShownTimes times;
  ShownLayouts<std::string> layouts;
  const uint64_t a = times.Painted(1000, true);
  layouts.Add(a, false, "A");
  times.ServerShowed(a, 5000);
  const uint64_t b = times.Painted(2000, true);
  layouts.Add(b, false, "B");
  times.ServerShowed(b, 6000);
  layouts.Add(times.Painted(3000, true), false, "C");

  const std::vector<ReadCase> cases = {
      {"made before B went on screen, taken long after", {5999, 3500}, "A"},
      {"made at the very time B went on screen", {6000, 3500}, "A"},
      {"made after B", {6001, 2500}, "B"},
      {"stamped by the server ahead of C's word", {7000, 3500}, "B"},
      {"made by the program itself, after C's paint", {std::nullopt, 3000}, "C"},
      {"made by the program itself, between the paints", {std::nullopt, 2999}, "B"},
      {"made before any layout kept", {4000, 3500}, "A"},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string* read = layouts.At(times, c.input);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(*read, c.read);
  }
}

TEST(ShownLayoutsTest, UnaskedRowsAreSeenOnlyAReactionTimeAfterTheyWentOnScreen) {
  ShownTimes times;
  ShownLayouts<std::string> layouts;
  layouts.Add(times.Painted(0, false), false, "before");
  const uint64_t store = times.Painted(1000, true);
  layouts.Add(store, true, "stored");
  times.ServerShowed(store, 50000);
  // A second store, a few milliseconds later, before the user could react to the first.
  const uint64_t second = times.Painted(1005, false);
  layouts.Add(second, true, "stored again");

  EXPECT_EQ(*layouts.At(times, {50000 + kReactionMs, 0}), "before");
  EXPECT_EQ(*layouts.At(times, {50001 + kReactionMs, 0}), "stored");
  EXPECT_EQ(*layouts.At(times, {std::nullopt, 1000 + kReactionMs - 1}), "before");
  EXPECT_EQ(*layouts.At(times, {std::nullopt, 1005 + kReactionMs}), "stored again");
}

// The server's clock wraps every 49.7 days; a layout shown just before the wrap is still
// earlier than an input made just after it.
TEST(ShownLayoutsTest, TheServersTimesCompareAcrossTheirWrap) {
  ShownTimes times;
  ShownLayouts<std::string> layouts;
  const uint64_t old = times.Painted(0, true);
  layouts.Add(old, false, "old");
  times.ServerShowed(old, 0xFFFFFF00u);
  const uint64_t wrapped = times.Painted(10, true);
  layouts.Add(wrapped, false, "new");
  times.ServerShowed(wrapped, 0xFFFFFFF0u);

  EXPECT_EQ(*layouts.At(times, {0x00000010u, 0}), "new");
  EXPECT_EQ(*layouts.At(times, {0xFFFFFFE0u, 0}), "old");
}

// Where the server's word about a round never comes, inputs stamped by the server are not
// read against the rows before it for ever.
TEST(ShownLayoutsTest, ARoundWhoseWordIsOverdueGoesByItsPaint) {
  ShownTimes times;
  ShownLayouts<std::string> layouts;
  layouts.Add(times.Painted(0, false), false, "before");
  layouts.Add(times.Painted(1000, true), false, "after");
  EXPECT_EQ(*layouts.At(times, {70000, 1000 + kServerSilenceMs}), "before");
  EXPECT_EQ(*layouts.At(times, {70000, 1001 + kServerSilenceMs}), "after");
}

TEST(ShownLayoutsTest, OnlyTheLastLayoutsAreKept) {
  ShownTimes times;
  ShownLayouts<int> layouts;
  EXPECT_EQ(layouts.At(times, {std::nullopt, 0}), nullptr);
  for (int i = 0; i < 20; ++i) layouts.Add(times.Painted(i, false), false, i);
  // Made before all of them: the oldest kept stands for what was shown then.
  EXPECT_EQ(*layouts.At(times, {std::nullopt, -1}), 12);
  EXPECT_TRUE(layouts.IsNewest(19));
  // Rounds long forgotten count as shown long ago.
  for (int i = 0; i < 300; ++i) times.Painted(100 + i, true);
  EXPECT_EQ(*layouts.At(times, {1, 0}), 19);
}

}  // namespace
