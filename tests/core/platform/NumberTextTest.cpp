// Texts of real numbers: the shortest exact form, and the short form for read-outs.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/platform/NumberText.h"

using namespace skein;

namespace {

// The text must read back as the identical double: -0.0 prints as "0", NaN and negative infinity
// get lowercase names, and 0.020378372916897192 needs all seventeen significant digits.
TEST(NumberTextTest, TheDefaultTextReadsBackAsTheSameNumber) {
  const std::pair<double, const char*> cases[] = {
      {50, "50"},     {22500, "22500"}, {0.1, "0.1"},       {-3, "-3"},
      {2e20, "2e+20"}, {-0.0, "0"},     {100.5, "100.5"},   {0.020378372916897192, "0.020378372916897192"},
      {std::numeric_limits<double>::quiet_NaN(), "nan"},    {-std::numeric_limits<double>::infinity(), "-inf"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(DefaultRealText(value), text) << value;
}

// Seven significant digits, so 0.05518919 keeps 5518919, while 90000 stays in fixed form and 1e300
// switches to exponent form.
TEST(NumberTextTest, TheShortTextKeepsSevenDigits) {
  EXPECT_EQ(ShortRealText(std::pow(25.0, -0.9), 7), "0.05518919");
  EXPECT_EQ(ShortRealText(90000, 7), "90000");
  EXPECT_EQ(ShortRealText(25, 7), "25");
  EXPECT_EQ(ShortRealText(1e300, 7), "1e+300");
  EXPECT_EQ(ShortRealText(-0.0, 7), "0");
}

}  // namespace
