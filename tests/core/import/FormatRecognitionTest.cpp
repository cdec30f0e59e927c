/*
 * Tests the steps of format recognition: how FormatFromCounts turns per-layout feature counts into
 * a code, how CountFormatFeatures scores one line, how GuessFileFormat reads a whole file by its
 * first line or by those counts, and how codes map to named formats through FindLogFormat.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/import/FormatRecognition.h"
#include "core/import/ImportTestSupport.h"
#include "core/import/LogFormat.h"

using namespace skein;
using namespace skein::test;

// The cases expect a tab1 count above the space count to win even against larger tab2 or tab3
// counts, as {0,3,40,0} gives 1. Otherwise only a strictly highest count among all four wins, and
// any tie at the top, all zero included, gives -1.
TEST(FormatRecognition, DecidesByStrictlyHighestCount) {
  const struct {
    FormatCounts counts;
    int64_t code;
  } cases[] = {
      {{12, 0, 0, 0}, 0},  {{0, 3, 0, 0}, 1},  {{0, 3, 40, 0}, 1}, {{0, 0, 40, 20}, 2},
      {{0, 0, 20, 40}, 3}, {{5, 5, 0, 0}, -1}, {{0, 0, 7, 7}, -1}, {{0, 0, 0, 0}, -1},
      {{5, 0, 5, 0}, -1},  {{5, 0, 0, 5}, -1}, {{1, 0, 2, 2}, -1},
      {{3, 4, 4, 4}, 1},   // tab1 needs to beat space alone
      {{4, 4, 9, 0}, 2},   // tab1 level with space does not win
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatFromCounts(c.counts), c.code)
        << c.counts.space << " " << c.counts.tab1 << " " << c.counts.tab2 << " " << c.counts.tab3;
  }
}

// In these cases a line adds at most one to space or tab1, even the bracketed line that holds ' |
// '. Tab fields count one each: a bare TO, TIS or TWAS toward tab3, and such a word followed by a
// blank and text toward tab2. TOX and TISX add nothing.
TEST(FormatRecognition, CountsOneFeaturePerLineExceptTabFields) {
  const struct {
    const char* line;
    FormatCounts counts;
  } cases[] = {
      {"[14109 ALE d t A] TO A | TIS B", {1, 0, 0, 0}},
      {"x | TO\tA", {0, 1, 0, 0}},
      {"TO\tABC\tTIS\tXYZ", {0, 0, 0, 2}},
      {"TO ABC\tTIS XYZ", {0, 0, 2, 0}},
      {"3\t14109 ALE\td\tt\t27\tTO ABC\tTWAS X\tTWAS", {0, 0, 2, 1}},
      {"TOX\tTISX\tTO", {0, 0, 0, 1}},
      {"", {0, 0, 0, 0}},
      {" [x", {0, 0, 0, 0}},
      {"x |y", {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    FormatCounts counts;
    CountFormatFeatures(c.line, counts);
    EXPECT_EQ(counts.space, c.counts.space) << c.line;
    EXPECT_EQ(counts.tab1, c.counts.tab1) << c.line;
    EXPECT_EQ(counts.tab2, c.counts.tab2) << c.line;
    EXPECT_EQ(counts.tab3, c.counts.tab3) << c.line;
  }
}

// A first line that is a GMDSS header, the exact plain text marker or a KiwiSDR head decides the
// code alone. Otherwise the cases expect the first line to be left out of the counts, so a single
// record there gives -1. The KiwiSDR head allows a BOM, a CR line end and trailing blanks, and its
// positions count characters, so two-byte letters do not shift them.
TEST(FormatRecognition, RecognisesFilesByFirstLineOrCounts) {
  const std::string spaceLine = "[14109.0 ALE 2024-03-05 13:45:10 A1] TIS XYZ\n";
  const std::string kiwiLine = "[2024-03-01 14:05:09 7850.0] [From: STN1]";
  const struct {
    const char* name;
    std::string text;
    int64_t code;
  } cases[] = {
      {"empty file", "", -1},
      {"a lone record on the first line is not enough", spaceLine, -1},
      {"GMDSS header, titles in any order", "\"MMSI\",\"SecondTelecom\",\"FirstTelecom\",\"Address Country\",\"MMSI Country\"", 10},
      {"GMDSS header missing a title falls through", "\"MMSI Country\",\"Address Country\",\"FirstTelecom\"\n" + spaceLine, 0},
      {"plain text marker", "PLAIN TEXT FORMAT\r\n", 12},
      {"marker with a trailing blank is scored", "PLAIN TEXT FORMAT \n" + spaceLine, 0},
      {"KiwiSDR head", kiwiLine, 11},
      {"KiwiSDR head with a BOM and CR line end", "\xEF\xBB\xBF" + kiwiLine + "\r" + kiwiLine, 11},
      {"KiwiSDR head with trailing blanks", kiwiLine + " \t\n", 11},
      {"KiwiSDR positions count characters", "[20\xC3\xA9\xC3\xA9-03-01 14:05:09 7850.0] [From: STN1]", 11},
      {"short KiwiSDR first line is scored like any other", "[2024-03-01 14:05:09]\n" + kiwiLine + "\n", 0},
      {"KiwiSDR head needs the closing bracket", kiwiLine + " x\n", -1},
      {"space layout", "header\n" + spaceLine + spaceLine, 0},
      {"tab layout (1)", "h\n3\t14109.0 ALE\t2021-03-14\t18:22:05\t27\tTO A | TIS B\n", 1},
      {"tab layout (2)", "h\n3\t14109.0 ALE\t2021-03-14\t18:22:05\t27\tTO A\tTIS B\n", 2},
      {"tab layout (3)", "h\n3\t14109.0\tALE\t2021-03-14\t18:22:05\t27\tTO\tA\tTIS\tB\n", 3},
      {"tie between layouts", "h\nTO A\tTIS\n", -1},
  };
  // Every case rewrites the same log.txt in one directory.
  TempDir dir;
  for (const auto& c : cases) {
    EXPECT_EQ(GuessFileFormat(dir.Write("log.txt", c.text)), c.code) << c.name;
  }
}

TEST(FormatRecognition, NoFileGivesMinusOneAndAnUnreadableFileThrows) {
  EXPECT_EQ(GuessFileFormat(""), -1);
  TempDir dir;
  EXPECT_THROW(GuessFileFormat(dir.Path("missing.txt")), FileError);
}

TEST(FormatRecognition, EveryCodeHasOneNamedFormat) {
  const struct {
    int64_t code;
    const char* name;
  } cases[] = {{0, "Tarnwick ALE Space Delimited"}, {1, "Tarnwick ALE Tab (1) Delimited"},
               {2, "Tarnwick ALE Tab (2) Delimited"}, {3, "Tarnwick ALE Tab (3) Delimited"},
               {10, "Tarnwick GMDSS CSV"}, {11, "KiwiSDR"}, {12, "Plain Text"}};
  for (const auto& c : cases) {
    const LogFormat* format = FindLogFormat(c.code);
    ASSERT_NE(format, nullptr) << c.code;
    EXPECT_EQ(format->name, c.name);
  }
  EXPECT_EQ(FindLogFormat(-1), nullptr);
  EXPECT_EQ(FindLogFormat(4), nullptr);
}
