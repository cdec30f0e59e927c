/*
 * Tests TextTable, which numbers each distinct byte string by the order it is first interned. It
 * gives back the text for a number and the number for a text, with -1 when absent. The tests cover
 * exact byte comparison, growth to 100000 entries, Clear, and Reserve called at any point.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/TextTable.h"

namespace skein::test {
namespace {

using namespace std::string_literals;

TEST(TextTableTest, NumbersTextsByFirstAppearanceAndComparesBytesExactly) {
  TextTable table;
  // Lengths around 23 bytes, where texts stop being kept beside their hash.
  const std::string x23(23, 'x'), x24(24, 'x'), y300(300, 'y');
  // Repeats at positions 6, 7, 13 and 14 get the numbers already given (0, 2, 8, 9); x23 + "x"
  // equals x24, so it reuses 8. Case, a trailing space and an embedded NUL each make a new text.
  const std::vector<std::string> texts = {"AB1", "ab1", "", "AB1 ", "A\0B"s, "A"s, "AB1", "", "\xC3\xA9",
                                          x23, x24, y300, y300 + "z", x23 + "x", y300};
  std::vector<uint32_t> ids;
  for (const auto& t : texts) ids.push_back(table.Intern(t));
  EXPECT_EQ(ids, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 0, 2, 6, 7, 8, 9, 10, 8, 9}));
  EXPECT_EQ(table.Size(), 11u);
  for (size_t k = 0; k < texts.size(); ++k) {
    EXPECT_EQ(table.Text(ids[k]), texts[k]) << k;
    EXPECT_EQ(table.Find(texts[k]), ids[k]) << k;
  }
  // Prefixes of stored texts must not match, including one cut just before an embedded NUL.
  EXPECT_EQ(table.Find("AB"), -1);
  EXPECT_EQ(table.Find("A\0"s), -1);
  EXPECT_EQ(table.Find(std::string(22, 'x')), -1);
  EXPECT_EQ(table.Find(std::string(299, 'y')), -1);
}

TEST(TextTableTest, KeepsEveryNumberWhileGrowingAndStartsAgainWhenCleared) {
  TextTable table;
  for (int round = 0; round < 2; ++round) {
    // ASSERT stops at the first wrong number, since every later number would be off with it.
    for (int k = 0; k < 100000; ++k) ASSERT_EQ(table.Intern("CALL" + std::to_string(k)), static_cast<uint32_t>(k));
    for (int k = 0; k < 100000; k += 997) {
      EXPECT_EQ(table.Intern("CALL" + std::to_string(k)), static_cast<uint32_t>(k));
      EXPECT_EQ(table.Text(static_cast<uint32_t>(k)), "CALL" + std::to_string(k));
    }
    EXPECT_EQ(table.Size(), 100000u);
    // After Clear, numbering starts again from 0, which the second round checks by repeating the
    // first.
    table.Clear();
    EXPECT_EQ(table.Size(), 0u);
    EXPECT_EQ(table.Find("CALL0"), -1);
  }
}

// Room asked for at any point, smaller or larger than what the table holds, keeps every
// number and every later look-up.
TEST(TextTableTest, ReservingKeepsNumbersWhereverItIsAsked) {
  struct Case {
    int after, room;
  };
  // Each pair gives how many texts are interned before Reserve is called and the room asked for;
  // at 5000 the call comes after all texts are in.
  const Case cases[] = {{0, 0}, {0, 5000}, {0, 50}, {10, 3}, {700, 100000}, {4999, 1}, {5000, 5000}};
  for (const Case& c : cases) {
    TextTable table;
    for (int k = 0; k < 5000; ++k) {
      if (k == c.after) table.Reserve(static_cast<size_t>(c.room));
      ASSERT_EQ(table.Intern("CALL" + std::to_string(k)), static_cast<uint32_t>(k)) << c.after << " " << c.room;
    }
    if (c.after == 5000) table.Reserve(static_cast<size_t>(c.room));
    for (int k = 0; k < 5000; k += 7) {
      ASSERT_EQ(table.Find("CALL" + std::to_string(k)), k) << c.after << " " << c.room;
      ASSERT_EQ(table.Text(static_cast<uint32_t>(k)), "CALL" + std::to_string(k));
    }
    EXPECT_EQ(table.Find("CALL5000"), -1);
    EXPECT_EQ(table.Intern("CALL5000"), 5000u);
    EXPECT_EQ(table.Size(), 5001u);
  }
}

}  // namespace
}  // namespace skein::test
