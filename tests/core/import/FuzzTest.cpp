// Random bytes through recognition and every reader: nothing may crash, and every
// sounding and lone TO keeps count equal to its number of time stamps. The text
// helpers that stand in for platform/Text.h on views must agree with it.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/import/ImportTestSupport.h"
#include "core/import/LogImporter.h"
#include "core/platform/Text.h"
#include "core/shell/Timestamp.h"

using namespace skein;
using namespace skein::test;

namespace {

// Bytes biased toward what the readers look for, so that inputs reach deep paths.
std::string RandomBytes(std::mt19937_64& rng, size_t maxLength) {
  // Structural tokens, number texts such as 1e-400 and -0, a zero byte, a BOM and broken UTF-8 are
  // mixed with single random bytes one time in three, so inputs often look almost like a log.
  static const std::vector<std::string> tokens = {
      "[", "]", "] ", "] [", " | ", "\t", " ", "  ", "TO ", "TIS ", "TWAS ", "TO", "TIS", "TWAS", "\",\"", "\"",
      "From: ", "To: ", "{", "}", " Ambiguous - multiple entries", "00", "14109.0", "7.5", "ALE", "2024-03-05",
      "13:45:10", "[2024-03-01 14:05:09 7850.0]", "PLAIN TEXT FORMAT", "MMSI Country", "\r", "\n", "\r\n",
      std::string(1, '\0'), "\xC3\xA9", "\xC3", "\xFF", "\xEF\xBB\xBF", "?", "9e99", "-0", "1e-400"};
  std::string out;
  // length is a target only: the loop stops once it is reached or passed, so the last token may
  // run past it.
  const size_t length = std::uniform_int_distribution<size_t>(0, maxLength)(rng);
  while (out.size() < length) {
    if (std::uniform_int_distribution<int>(0, 2)(rng) == 0) {
      out.push_back(static_cast<char>(std::uniform_int_distribution<int>(0, 255)(rng)));
    } else {
      out += tokens[std::uniform_int_distribution<size_t>(0, tokens.size() - 1)(rng)];
    }
  }
  return out;
}

// Runs every reader on the same file into one data set, so later readers also meet the records
// that earlier ones stored; the recognised code need not match any of them.
void ImportWithEveryReader(const std::string& path) {
  auto data = MakeNewDataSet();
  LogImporter importer(*data);
  const int64_t code = GuessFileFormat(path);
  EXPECT_TRUE(code == -1 || FindLogFormat(code) != nullptr) << code;
  importer.ImportTKALESpaceDelimiter(path);
  importer.ImportTKALETab1Delimiter(path);
  importer.ImportTKALETab2Delimiter(path);
  importer.ImportTKALETab3Delimiter(path);
  importer.ImportTKGMDSSDelimiter(path);
  importer.ImportKiwiSDRDelimiter(path);
  importer.ImportPlainTextFile(path);
  // An ASSERT failing inside this helper only returns from it; the caller checks HasFatalFailure
  // to stop.
  for (const auto& s : data->soundings) {
    ASSERT_EQ(s->count, static_cast<int64_t>(s->timestamps.size()));
    ASSERT_FALSE(s->fromCallsign.empty());
  }
  for (const auto& l : data->loneTos) {
    ASSERT_EQ(l->count, static_cast<int64_t>(l->timestamps.size()));
    ASSERT_FALSE(l->toCallsign.empty());
  }
  for (const auto& m : data->messages) {
    ASSERT_EQ(m->toCallsign.str().find('?'), std::string::npos);
    ASSERT_FALSE(m->fromCallsign.empty());
  }
}

// Reference for TrimCallsign: each brace mark and the ambiguity phrase, with or without blanks
// beside it, becomes one blank, and the result is trimmed. Longer marks come first, so a blank
// next to a brace is taken with it.
std::string LiteralTrimCallsign(std::string text) {
  for (const char* mark : {" { ", " } ", "{ ", "} ", " {", " }", "{", "}", " Ambiguous - multiple entries ",
                           "Ambiguous - multiple entries"}) {
    text = ReplaceAll(text, mark, " ");
  }
  return Trim(text);
}

}  // namespace

TEST(ImportFuzz, RandomBytesNeverBreakAReader) {
  std::mt19937_64 rng(20240305);
  TempDir dir;
  for (int i = 0; i < 2500; ++i) {
    const std::string bytes = RandomBytes(rng, 400);
    ImportWithEveryReader(dir.Write("fuzz.txt", bytes));
    // On the first fatal check the input number is reported and the remaining inputs are not run.
    if (HasFatalFailure()) {
      ADD_FAILURE() << "input " << i;
      return;
    }
  }
}

// Very long single lines: a KiwiSDR head followed by 2u << 20 = 2097152 bytes with no line break,
// a bracket before a megabyte of blanks, a megabyte of braces in a tab field, and lines of only
// tabs or only one UTF-8 lead byte.
TEST(ImportFuzz, LinesOfMegabytes) {
  std::mt19937_64 rng(7);
  TempDir dir;
  std::string huge = "[2024-03-01 14:05:09 7850.0] [From: ";
  while (huge.size() < (2u << 20)) huge += RandomBytes(rng, 64);
  for (char& c : huge) {
    if (c == '\n' || c == '\r') c = ']';  // one line of two megabytes
  }
  const std::string texts[] = {
      huge,
      "[" + std::string(1u << 20, ' ') + "14109.0 ALE 2024-03-05 13:45:10 A1] TIS XYZ",
      "h\n3\t14109.0 ALE\t2021-03-14\t18:22:05\t27\tTIS " + std::string(1u << 20, '{'),
      std::string(1u << 20, '\t'),
      std::string(1u << 20, '\xC3'),
  };
  for (const std::string& text : texts) {
    ImportWithEveryReader(dir.Write("huge.txt", text));
    if (HasFatalFailure()) return;
  }
}

// SplitInto and TrimView return views into the input and must match Split and Trim piece for
// piece. parts is reused across calls, so the size check passes only if SplitInto replaces its
// contents.
TEST(ImportFuzz, ViewHelpersAgreeWithTheTextRules) {
  std::mt19937_64 rng(99);
  std::vector<std::string_view> parts;
  for (int i = 0; i < 5000; ++i) {
    const std::string s = RandomBytes(rng, 40);
    ASSERT_EQ(std::string(TrimView(s)), Trim(s));
    ASSERT_EQ(TrimCallsign(s), LiteralTrimCallsign(s));
    for (const char* delimiter : {"\t", "] [", " | ", "\",\""}) {
      SplitInto(s, delimiter, parts);
      const std::vector<std::string> expected = Split(s, delimiter);
      ASSERT_EQ(parts.size(), expected.size());
      for (size_t k = 0; k < parts.size(); ++k) ASSERT_EQ(std::string(parts[k]), expected[k]);
    }
    for (const char delimiter : {'\t', ' ', '|', '\xC3'}) {
      SplitInto(s, delimiter, parts);
      const std::vector<std::string> expected = Split(s, std::string(1, delimiter));
      ASSERT_EQ(parts.size(), expected.size());
      for (size_t k = 0; k < parts.size(); ++k) ASSERT_EQ(std::string(parts[k]), expected[k]);
    }
    // LeadingCharBytes(s, n) must give the byte length of the first n characters as Left counts
    // them, and LastCharBytes that of the last character, broken UTF-8 included.
    for (size_t n = 0; n <= 4; ++n) ASSERT_EQ(LeadingCharBytes(s, n), Left(s, static_cast<int64_t>(n)).size());
    ASSERT_EQ(LastCharBytes(s), Right(s, 1).size());
  }
}

// ReadTimeText must equal StringToTimestamp on every input, including damaged digits, stray
// separators and a two-byte letter.
TEST(ImportFuzz, TimeTextShortcutAgreesWithTheTimestampReader) {
  std::mt19937_64 rng(5);
  const std::string alphabet = "0123456789- :9\xC3\xA9";
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  for (int i = 0; i < 20000; ++i) {
    std::string s = "2024-03-05 13:45:10.5";
    // Change a few bytes of a well-formed text, or cut it, or pad it.
    for (int k = std::uniform_int_distribution<int>(0, 3)(rng); k > 0; --k) {
      s[std::uniform_int_distribution<size_t>(0, s.size() - 1)(rng)] = alphabet[pick(rng)];
    }
    // Cutting to 17 bytes leaves "2024-03-05 13:45:" with no seconds; 23 bytes pads two blanks
    // after ".5".
    s.resize(std::uniform_int_distribution<size_t>(17, 23)(rng), ' ');
    ASSERT_EQ(ReadTimeText(s), StringToTimestamp(s)) << s;
  }
  for (const char* s : {"0000-00-00 00:00:00", "9999-99-99 99:99:99", "2024-02-30 24:60:60", "1903-12-31 23:59:59"}) {
    EXPECT_EQ(ReadTimeText(s), StringToTimestamp(s)) << s;
  }
}
