#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/model/FrequencyTexts.h"
#include "core/platform/Text.h"

using namespace skein;

TEST(FrequencyFormatting, RoundsToOneDecimalAndPadsTheIntegerPart) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double f;
    const char* hash;
    const char* zero;
  } cases[] = {
      {7040.5, "7040.5", "07040.5"},      {14000, "14000.0", "14000.0"},
      {7040.04, "7040.0", "07040.0"},     {7039.36, "7039.4", "07039.4"},
      // Exact halves round to even, as printf does.
      {7040.25, "7040.2", "07040.2"},     {7040.75, "7040.8", "07040.8"},
      {0.25, ".2", "00000.2"},            {2.5, "2.5", "00002.5"},
      // "#" writes no leading zero; "0" fills to five digits.
      {0.5, ".5", "00000.5"},             {0, ".0", "00000.0"},
      {3, "3.0", "00003.0"},              {12345.6, "12345.6", "12345.6"},
      // Rounding comes first; six digits and more are written in full.
      {99999.96, "100000.0", "100000.0"}, {123456.7, "123456.7", "123456.7"},
      // Negative values: the sign stands before the digits; a zero carries none.
      {-7040.5, "-7040.5", "-07040.5"},   {-0.5, "-.5", "-00000.5"},
      {-0.0, ".0", "00000.0"},            {-0.04, ".0", "00000.0"},
      {nan, ".0", "00000.0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatFrequencyHash(c.f), c.hash) << c.f;
    EXPECT_EQ(FormatFrequencyZero(c.f), c.zero) << c.f;
  }
}

TEST(FrequencyTexts, JoinFrequencyAndModeInEachForm) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double f;
    const char* mode;
    const char* full;
    const char* cell;
    const char* key;
  } cases[] = {
      {7040.5, "USB", "7040.5 USB", "7040.5 USB", "07040.5 USB"},
      {14000, "LSB", "14000.0 LSB", "14000.0 LSB", "14000.0 LSB"},
      {3000, "", "3000.0 ", "3000.0 ", "03000.0 "},
      {0.5, "USB", ".5 USB", ".5 USB", "00000.5 USB"},
      {7040.04, "USB", "7040.0 USB", "7040.0 USB", "07040.0 USB"},
      // Only a frequency above 0 reaches the table form.
      {0, "USB", ".0 USB", "USB", "00000.0 USB"},
      {0, "", ".0 ", "", "00000.0 "},
      {-5, "LSB", "-5.0 LSB", "LSB", "-00005.0 LSB"},
      {nan, "AM", ".0 AM", "AM", "00000.0 AM"},
      // The mode is used as given, blanks and case included.
      {7000, " my mode", "7000.0  my mode", "7000.0  my mode", "07000.0  my mode"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FrequencyString(c.f, c.mode), c.full) << c.f << " " << c.mode;
    EXPECT_EQ(FrequencyCellText(c.f, c.mode), c.cell) << c.f << " " << c.mode;
    EXPECT_EQ(FrequencyKey(c.f, c.mode), c.key) << c.f << " " << c.mode;
  }
}

TEST(FrequencyTexts, KeysSortAsTextInFrequencyOrderUpToFiveDigits) {
  std::vector<std::string> keys = {FrequencyKey(14000, "LSB"), FrequencyKey(7040, "USB"),
                                   FrequencyKey(3000, "USB"), FrequencyKey(7040, "LSB")};
  std::stable_sort(keys.begin(), keys.end(),
                   [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
  EXPECT_EQ(keys, (std::vector<std::string>{"03000.0 USB", "07040.0 LSB", "07040.0 USB", "14000.0 LSB"}));
  // A six-digit key takes its place as text.
  EXPECT_LT(CompareText(FrequencyKey(123456.7, "USB"), FrequencyKey(99999, "USB")), 0);
}

TEST(FreqAndModeFromString, NeedsExactlyTwoParts) {
  struct Case {
    const char* text;
    double f;
    const char* mode;
  } cases[] = {
      {"14100.0 USB", 14100.0, "USB"},
      {"7039.4 LSB", 7039.4, "LSB"},
      {"USB", 0, ""},                // the table form of a frequency of 0
      {"14100.0 ", 14100.0, ""},     // two parts, the second empty
      {"14100.0  USB", 0, ""},       // three parts
      {"14100.0 my mode", 0, ""},    // a mode holding a blank
      {"", 0, ""},
      {"abc USB", 0, "USB"},         // two parts, the first not a number
      {" USB", 0, "USB"},
      {".5 USB", 0.5, "USB"},
      {"-7040.5 USB", -7040.5, "USB"},
  };
  for (const auto& c : cases) {
    std::string mode = "left over";
    EXPECT_DOUBLE_EQ(FreqAndModeFromString(c.text, mode), c.f) << c.text;
    EXPECT_EQ(mode, c.mode) << c.text;
  }
}

TEST(SplitFrequencyKey, TakesTheFirstTwoPiecesWhateverFollows) {
  struct Case {
    const char* key;
    double f;
    const char* mode;
  } cases[] = {
      {"07040.5 USB", 7040.5, "USB"},
      {"00000.0 USB", 0, "USB"},
      {"03000.0 ", 3000, ""},            // empty mode
      {"00000.0 my mode", 0, "my"},      // a mode with a blank comes back cut
      {"07040.0  USB", 7040, ""},        // two blanks: the second piece is empty
      {"123456.7 LSB", 123456.7, "LSB"},
      {"-00005.0 LSB", -5, "LSB"},
      {"07040.5", 7040.5, ""},
  };
  for (const auto& c : cases) {
    std::string mode = "left over";
    EXPECT_DOUBLE_EQ(SplitFrequencyKey(c.key, mode), c.f) << c.key;
    EXPECT_EQ(mode, c.mode) << c.key;
  }
  // The value read back is the printed one, not the record's.
  std::string mode;
  EXPECT_DOUBLE_EQ(SplitFrequencyKey(FrequencyKey(7040.04, "USB"), mode), 7040.0);
  EXPECT_DOUBLE_EQ(SplitFrequencyKey(FrequencyKey(7040.25, "USB"), mode), 7040.2);
}

TEST(SortFrequencyStrings, OrdersByFrequencyWithLsbFirstAndUsbLast) {
  std::vector<std::string> list = {"7000.0 USB", "USB", "7000.0 LSB", "3500.0 USB"};
  SortFrequencyStrings(list);
  EXPECT_EQ(list, (std::vector<std::string>{"USB", "3500.0 USB", "7000.0 LSB", "7000.0 USB"}));

  list = {"7000.0 USB", "7000.0 AM", "7000.0 LSB", "7000.0 FM", "7000.0 "};
  SortFrequencyStrings(list);
  EXPECT_EQ(list, (std::vector<std::string>{"7000.0 LSB", "7000.0 AM", "7000.0 FM", "7000.0 ", "7000.0 USB"}));
}

TEST(SortFrequencyStrings, KeepsTheOrderOfEqualValues) {
  // Texts that do not split count as 0, like the mode alone and a frequency of 0.
  std::vector<std::string> list = {"14100.0 USB", "AM", "7000.0 my mode", "", ".0 FM", "LSB", "-5.0 AM"};
  SortFrequencyStrings(list);
  EXPECT_EQ(list,
            (std::vector<std::string>{"-5.0 AM", "AM", "7000.0 my mode", "", ".0 FM", "LSB", "14100.0 USB"}));

  std::vector<std::string> empty;
  SortFrequencyStrings(empty);
  EXPECT_TRUE(empty.empty());
}

namespace {

// "%.1f" from printf, then the two layouts' rules for the integer part and the sign.
std::string PrintedFrequency(double f, bool zeroPad) {
  std::vector<char> buffer(400);
  std::snprintf(buffer.data(), buffer.size(), "%.1f", f);
  std::string text = buffer.data();
  const bool negative = text[0] == '-' && text != "-0.0";
  if (text[0] == '-') text.erase(0, 1);
  std::string integer = text.substr(0, text.find('.'));
  const std::string fraction = text.substr(text.find('.'));
  if (zeroPad && integer.size() < 5) integer.insert(0, 5 - integer.size(), '0');
  if (!zeroPad && integer == "0") integer.clear();
  return (negative ? "-" : "") + integer + fraction;
}

}  // namespace

TEST(FrequencyFormatting, WritesWhatPrintfWritesOverASweep) {
  std::vector<double> values = {0.05, 0.15, 0.25, 0.35, 0.45, 1e15 + 0.5, 4503599627370495.5, 9007199254740993.0,
                                1e20, 1.5e300, -1.5e300, std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::denorm_min()};
  // Every half and near-half of a tenth up to 3 MHz, then every 37th up to 30 MHz.
  for (int k = -2000; k <= 300000; k += k < 30000 ? 1 : 37) {
    const double half = (k + 0.5) / 10.0;
    values.push_back(half);
    values.push_back(std::nextafter(half, 1e9));
    values.push_back(std::nextafter(half, -1e9));
  }
  std::mt19937_64 rng(7040);
  std::uniform_real_distribution<double> exponent(-8, 18);
  for (int i = 0; i < 50000; ++i) {
    const double f = std::pow(10.0, exponent(rng));
    values.push_back(i % 2 ? f : -f);
  }
  for (double f : values) {
    ASSERT_EQ(FormatFrequencyHash(f), PrintedFrequency(f, false)) << std::hexfloat << f;
    ASSERT_EQ(FormatFrequencyZero(f), PrintedFrequency(f, true)) << std::hexfloat << f;
  }
}
