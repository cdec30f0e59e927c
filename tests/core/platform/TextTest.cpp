/*
 * Tests the string helpers from Text.h: ToNumber's reading of a leading decimal number, checked
 * bit for bit against strtod and against a digit-rebuilding reference reader over generated
 * inputs. It also covers character-counted slicing on UTF-8, splitting and trimming, saturating
 * conversions and addition, cuts at character boundaries, display lines cut with an ellipsis, and
 * NeutralText's marking of line breaks, controls and direction controls across every code point.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>

#include "core/platform/Text.h"

using namespace skein;

// Only spaces and tabs are skipped first, so "\n5" gives 0; hex, inf, nan and out-of-range values
// give 0; a dangling "e" or "e+" is ignored; a comma ends the number.
TEST(ToNumber, ReadsTheLeadingDecimalNumber) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"7040.5", 7040.5},   {"  \t12 kHz", 12},   {"-3.25x", -3.25}, {"+8", 8},       {".5", 0.5},
      {".", 0},             {"", 0},              {"abc", 0},        {"08", 8},       {"1e3", 1000},
      {"1E-2", 0.01},       {"2e", 2},            {"2e+", 2},        {"0x1A", 0},     {"inf", 0},
      {"nan", 0},           {"1e400", 0},         {"12,5", 12},      {"\n5", 0},      {"3.", 3},
      {"-.5", -0.5},        {"00012.500", 12.5},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(ToNumber(c.text), c.value) << c.text;
}

// Plain decimal texts of every length give strtod's correctly rounded value to the last bit.
TEST(ToNumber, GivesTheCorrectlyRoundedValueOfEveryLength) {
  // A fixed seed makes any failing text repeat on every run.
  std::mt19937_64 random(11);
  for (int i = 0; i < 200000; ++i) {
    std::string text = random() % 4 == 0 ? "-" : "";
    const int whole = static_cast<int>(random() % 18);
    const int fraction = static_cast<int>(random() % 24);
    for (int d = 0; d < whole; ++d) text += static_cast<char>('0' + random() % 10);
    // With no whole digits at least one fraction digit is forced, so the text is never empty, "-"
    // or a bare ".".
    if (fraction > 0 || whole == 0) text += '.';
    for (int d = 0; d < fraction || (whole == 0 && d == 0); ++d) text += static_cast<char>('0' + random() % 10);
    if (random() % 5 == 0) text += "e" + std::to_string(static_cast<int>(random() % 60) - 30);
    const double expected = std::strtod(text.c_str(), nullptr);
    const double got = ToNumber(text);
    // memcmp compares bits, so "-0.0" must give negative zero, which EXPECT_EQ on doubles would
    // accept as equal to positive zero.
    ASSERT_EQ(std::memcmp(&expected, &got, sizeof got), 0) << text << " " << got << " " << expected;
  }
}

namespace {

// The reading as it was done before the in-place reader: the number rebuilt as digits and
// an exponent and read by strtod.
double ReferenceNumber(std::string_view t) {
  size_t i = 0;
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
  bool negative = false;
  // The sign is kept apart and applied after strtod, so a negative zero comes out as -0.0.
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  std::string digits;
  int64_t exponent = 0;
  bool any = false;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') digits.push_back(t[i++]), any = true;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') digits.push_back(t[i++]), --exponent, any = true;
  }
  // A sign or point with no digit reads as 0.
  if (!any) return 0.0;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    size_t j = i + 1;
    bool expNegative = false;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) expNegative = t[j++] == '-';
    // The exponent counts only when a digit follows, so "2e+" reads as 2.
    if (j < t.size() && t[j] >= '0' && t[j] <= '9') {
      int64_t e = 0;
      while (j < t.size() && t[j] >= '0' && t[j] <= '9') {
        // Digits past 100000 are read but no longer added, so a huge exponent cannot overflow and
        // still drives the value to infinity or zero.
        if (e < 100000) e = e * 10 + (t[j] - '0');
        ++j;
      }
      exponent += expNegative ? -e : e;
    }
  }
  // For "12.5e3" this builds "125e2".
  const std::string text = (digits.empty() ? std::string("0") : digits) + "e" + std::to_string(exponent);
  const double value = std::strtod(text.c_str(), nullptr);
  // An overflow to infinity reads as 0, as "1e400" does above.
  if (std::isinf(value) || std::isnan(value)) return 0.0;
  return negative ? -value : value;
}

}  // namespace

// Generated texts near every edge (long digit runs, exponents at the ends of the range,
// subnormals, dangling exponents, trailing text): the same bits as the reference reading.
TEST(ToNumber, GivesTheSameBitsAsTheReferenceReading) {
  std::mt19937_64 rng(2024);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); };
  const char* tails[] = {"", "x", " kHz", "e", "e+", "E-", ".", "e5x", ",5"};
  for (int n = 0; n < 200000; ++n) {
    std::string t(static_cast<size_t>(pick(3)), ' ');
    if (pick(3) == 0) t += pick(2) ? '-' : '+';
    const int digits = pick(5) == 0 ? pick(40) : pick(12);
    // point runs from -1 to digits: -1 puts no point in, digits puts a point after the last digit.
    const int point = pick(digits + 2) - 1;
    for (int d = 0; d < digits; ++d) {
      if (d == point) t += '.';
      // One digit in four is forced to 0 to make runs of zeros.
      t += static_cast<char>('0' + (pick(4) == 0 ? 0 : pick(10)));
    }
    if (point == digits) t += '.';
    if (pick(2)) {
      t += pick(2) ? 'e' : 'E';
      if (pick(2)) t += pick(2) ? '-' : '+';
      // The magnitudes reach toward the ends of double range, into subnormals, and past the
      // reference reader's exponent cap.
      const int magnitudes[] = {pick(30), 290 + pick(40), 300 + pick(30), pick(400), 99990 + pick(30)};
      t += std::to_string(magnitudes[pick(5)]);
    }
    t += tails[pick(9)];
    const double expected = ReferenceNumber(t);
    const double actual = ToNumber(t);
    ASSERT_EQ(std::memcmp(&expected, &actual, sizeof actual), 0) << t << " gives " << actual << ", not " << expected;
  }
}

TEST(TextSlicing, CountsCharactersAndNeverFailsPastTheEnd) {
  // Positions are 1-based characters; a length past the end is clamped and a start past the end
  // gives "".
  EXPECT_EQ(Mid("2024-05-06", 6, 2), "05");
  EXPECT_EQ(Mid("abc", 3, 5), "c");
  EXPECT_EQ(Mid("abc", 4, 2), "");
  EXPECT_EQ(Mid("abc", 10), "");
  EXPECT_EQ(Left("abc", 10), "abc");
  EXPECT_EQ(Right("abcdef", 2), "ef");
  // "é" is two bytes and one character; a stray byte counts as one.
  EXPECT_EQ(CharLength("h\xC3\xA9llo"), 5);
  // From character 2, two characters are "é" (two bytes) and "l".
  EXPECT_EQ(Mid("h\xC3\xA9llo", 2, 2), "\xC3\xA9l");
  EXPECT_EQ(CharLength("a\xFF" "b"), 3);
  // A lone lead byte at the end still counts as a character.
  EXPECT_EQ(Mid("a\xC3", 2, 1), "\xC3");
}

TEST(TextSplitting, GivesEmptyFieldsBetweenDelimiters) {
  // A trailing delimiter gives a trailing empty field, and empty input gives one empty field.
  EXPECT_EQ(Split("a,,b,", ","), (std::vector<std::string>{"a", "", "b", ""}));
  EXPECT_EQ(Split("", ","), (std::vector<std::string>{""}));
  EXPECT_EQ(Split("a\tb", "\t"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(ReplaceAll("[A][B]", "[", ""), "A]B]");
  // Spaces, tabs, CR and LF go from both ends; the inner blank stays.
  EXPECT_EQ(Trim(" \t x y \r\n"), "x y");
}

TEST(SaturatingConversion, ClampsInsteadOfOverflowing) {
  EXPECT_EQ(SaturatingToInt64(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(SaturatingToInt64(1e300), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(SaturatingToInt64(-1e300), std::numeric_limits<int64_t>::min());
  // Conversion truncates toward zero, and NaN gives 0.
  EXPECT_EQ(SaturatingToInt64(-2.7), -2);
  EXPECT_EQ(SaturatingToInt32(5e9), std::numeric_limits<int32_t>::max());
}

TEST(SaturatingAdd, StopsAtTheEndItRunsInto) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  EXPECT_EQ(SaturatingAdd(2, -5), -3);
  EXPECT_EQ(SaturatingAdd(kMax - 1, 1), kMax);
  EXPECT_EQ(SaturatingAdd(kMax, 1), kMax);
  EXPECT_EQ(SaturatingAdd(kMin, -1), kMin);
  // Operands of opposite sign cannot overflow, so the exact sum -1 is kept.
  EXPECT_EQ(SaturatingAdd(kMax, kMin), -1);
}

TEST(CutAtCharBoundary, NeverSplitsACharacter) {
  std::string text(254, 'a');
  text += "\xC3\xA9";  // bytes 255 and 256
  // Cutting at 255 would split the two-byte character at bytes 255 and 256, so the cut falls back
  // to 254.
  EXPECT_EQ(CutAtCharBoundary(text, 255).size(), 254u);
  EXPECT_EQ(CutAtCharBoundary("short", 255), "short");
}

TEST(ShownLine, ALongLineIsCutAtAWholeCharacterWithAnEllipsis) {
  const std::string ellipsis = "\xE2\x80\xA6";
  const std::string euro = "\xE2\x82\xAC";
  const size_t n = kDisplayLineBytes;
  // n-1 bytes plus the three-byte euro make n+2 bytes; the euro cannot fit whole, so the cut falls
  // back to n-1.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {std::string(n, 'A'), std::string(n, 'A')},
      {std::string(n + 1, 'A'), std::string(n, 'A') + ellipsis},
      {std::string(n - 1, 'A') + euro, std::string(n - 1, 'A') + ellipsis},
      {std::string(1 << 20, 'Z'), std::string(n, 'Z') + ellipsis},
  };
  for (const auto& [line, shown] : cases) EXPECT_EQ(ShownLine(line), shown) << line.size();
  std::string out = "a\n";
  // The shown line is appended after what the string already holds.
  AppendShownLine(out, std::string(n + 5, 'B'));
  EXPECT_EQ(out, "a\n" + std::string(n, 'B') + ellipsis);
}

TEST(UpperCase, RaisesAsciiLettersAndLeavesEveryOtherByte) {
  EXPECT_EQ(UpperCase("abc1 Xy-z"), "ABC1 XY-Z");
  EXPECT_EQ(UpperCase(""), "");
  // Only ASCII letters change, so multi-byte sequences pass through untouched.
  EXPECT_EQ(UpperCase("\xC3\xA9t\xC3\xA9"), "\xC3\xA9T\xC3\xA9");  // UTF-8 stays valid
}

namespace {

// Standard UTF-8: one to four bytes, chosen by the code point's range.
std::string Utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

// The mark each character gets, written from the list of what must not act on its
// neighbours; the character itself when it stays.
std::string ExpectedMark(char32_t c) {
  if (c == '\t') return Utf8(c);
  // Tab stays as it is; any other code below 0x20 becomes 0x2400 plus that code, so LF (0x0A)
  // becomes 0x240A.
  if (c < 0x20) return Utf8(0x2400 + c);
  if (c == 0x7F) return Utf8(0x2421);
  // C1 controls and the listed direction and separator code points become 0xFFFD; every other
  // character stays.
  const bool control = (c >= 0x80 && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
                       (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x206F);
  return control ? Utf8(0xFFFD) : Utf8(c);
}

}  // namespace

TEST(NeutralText, MarksExactlyTheLineBreaksControlsAndDirectionControls) {
  // Surrogates have no UTF-8 form, so they are skipped.
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const std::string text = "a" + Utf8(c) + "b";
    const std::string expected = "a" + ExpectedMark(c) + "b";
    ASSERT_EQ(NeutralText(text), expected) << std::hex << static_cast<uint32_t>(c);
    // FindUnsafeChar must give byte offset 1, just after "a", exactly when the character is
    // changed, and npos otherwise.
    ASSERT_EQ(FindUnsafeChar(text), expected == text ? std::string::npos : 1u) << std::hex << static_cast<uint32_t>(c);
  }
}

TEST(NeutralText, FindsControlsInsideBrokenCharactersAndLeavesStrayBytes) {
  const std::string rlo = "\xE2\x80\xAE";
  const std::string mark = "\xEF\xBF\xBD";
  struct Case {
    std::string text;
    std::string neutral;
  } cases[] = {
      {"", ""},
      {"K1ABC", "K1ABC"},
      {"W2\r\nXYZ", "W2\xE2\x90\x8D\xE2\x90\x8AXYZ"},
      {"A" + rlo + "0.0007" + rlo, "A" + mark + "0.0007" + mark},
      // A decoder restarts at a byte that cannot continue a character: so does the search.
      {"\xF0" + rlo + "X", "\xF0" + mark + "X"},
      {"\xE2\x80" + rlo, "\xE2\x80" + mark},
      {"\xC2\n", "\xC2\xE2\x90\x8A"},
      // Cut short: not a control, left for the decoder to show.
      {"X\xE2\x80", "X\xE2\x80"},
      {"\xC2", "\xC2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NeutralText(c.text), c.neutral) << c.text;
    // AppendNeutral must leave the existing prefix as it is and add the same text that NeutralText
    // returns.
    std::string appended = "kept ";
    AppendNeutral(appended, c.text);
    EXPECT_EQ(appended, "kept " + c.neutral);
  }
}
