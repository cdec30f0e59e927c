/*
 * Tests conversion between timestamps, held as double seconds from the epoch, and date-time texts.
 * Reading is tolerant: separators, trailing fractions and suffixes are ignored, missing fields
 * count as zero, and out-of-range fields carry into the next unit. Writing floors to whole seconds
 * and pads years to four digits, with a sign for negative years. The output is checked against a
 * chrono and printf reference over fixed awkward values, a seeded random sweep, and saturating
 * extremes.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "core/shell/Timestamp.h"

using namespace skein;

TEST(Timestamp, EpochIsTheStartOf1904) {
  EXPECT_EQ(StringToTimestamp("1904-01-01 00:00:00"), 0.0);
  EXPECT_EQ(StringFromTimestamp(0), "1904-01-01 00:00:00");
  // One second before the epoch falls on the last second of the previous day.
  EXPECT_EQ(StringFromTimestamp(-1), "1903-12-31 23:59:59");
}

TEST(Timestamp, TextsReadAsTheirTimeStamps) {
  const Timestamp base = StringToTimestamp("2024-05-06 07:08:09");
  struct Case {
    const char* text;
    Timestamp expected;
  } cases[] = {
      {"2024/05/06T07.08.09", base},
      {"2024-05-06 07:08:09.750 UTC", base},
      {"2024-05-06", base - (7 * 3600 + 8 * 60 + 9)},
      {"2024-05-06 07:0", base - (8 * 60 + 9)},
      {"2024-05-07 00:00:00", base - (7 * 3600 + 8 * 60 + 9) + 86400},
      {"2024-13-01 00:00:00", StringToTimestamp("2025-01-01 00:00:00")},  // month 13 carries over
      {"2024-03-00 00:00:00", StringToTimestamp("2024-02-29 00:00:00")},  // day 0: the day before
      {"2024-04-31 00:00:00", StringToTimestamp("2024-05-01 00:00:00")},
      {"2024-05-06 24:00:00", StringToTimestamp("2024-05-07 00:00:00")},
  };
  // Fields missing from a short text, like the seconds of "07:0", count as zero. A month, day or
  // hour past its range carries into the next larger unit.
  for (const auto& c : cases) EXPECT_EQ(StringToTimestamp(c.text), c.expected) << c.text;
  EXPECT_EQ(StringFromTimestamp(base), "2024-05-06 07:08:09");
  // Fractions are dropped, not rounded: 0.9 s later still prints :09.
  EXPECT_EQ(StringFromTimestamp(base + 0.9), "2024-05-06 07:08:09");
}

TEST(Timestamp, ABufferReusedForManyTimeTextsHoldsOnlyTheLast) {
  // The buffer starts longer than any result, so TimestampText must replace its whole content, not
  // only the front.
  std::string text = "a longer text left over from another use of the buffer";
  struct Case {
    Timestamp t;
    const char* expected;
  } cases[] = {
      {StringToTimestamp("2024-05-06 07:08:09"), "2024-05-06 07:08:09"},
      {-1, "1903-12-31 23:59:59"},
      {StringToTimestamp(""), "-001-11-30 00:00:00"},  // a short negative year, padded
      {TimestampFromParts(12345, 1, 2, 3, 4, 5), "12345-01-02 03:04:05"},
      {StringToTimestamp("0007-01-01 00:00:00"), "0007-01-01 00:00:00"},
  };
  // Year -1 prints as "-001", and year 12345 prints at its full width.
  for (const auto& c : cases) {
    TimestampText(c.t, text);
    EXPECT_EQ(text, c.expected);
    EXPECT_EQ(StringFromTimestamp(c.t), c.expected);
  }
}

TEST(Timestamp, ToleratesAnyText) {
  // Year 0, month 0, day 0 carried over: 30 November of year -1.
  EXPECT_EQ(StringFromTimestamp(StringToTimestamp("")), "-001-11-30 00:00:00");
  EXPECT_TRUE(std::isfinite(StringToTimestamp("9e99-99-99 99:99:99")));
  EXPECT_TRUE(std::isfinite(StringToTimestamp("\xFF\xFE garbage")));
  // A three-digit year is padded to four digits.
  EXPECT_EQ(StringFromTimestamp(StringToTimestamp("0999-01-01 00:00:00")), "0999-01-01 00:00:00");
}

TEST(Timestamp, RoundTripsWholeSecondsAcrossTheYears) {
  for (int year : {1, 999, 1600, 1903, 1904, 1970, 2000, 2024, 9999}) {
    for (const char* rest : {"-01-01 00:00:00", "-02-28 23:59:59", "-12-31 12:34:56"}) {
      char text[32];
      std::snprintf(text, sizeof text, "%04d%s", year, rest);
      EXPECT_EQ(StringFromTimestamp(StringToTimestamp(text)), text);
    }
  }
  EXPECT_EQ(HourOfTimestamp(StringToTimestamp("2024-05-06 07:08:09")), 7);
  // An hour before the epoch is still counted from the start of its own day.
  EXPECT_EQ(HourOfTimestamp(StringToTimestamp("1900-05-06 23:59:59")), 23);
}

namespace {

// The time text the long way: the calendar from the standard library, the digits from
// printf.
std::string PrintedTimestamp(Timestamp t) {
  using namespace std::chrono;
  const auto whole = static_cast<int64_t>(std::floor(t));
  // This is floor division. For whole = -1, whole / 86400 is 0 with remainder -1, so dayCount
  // becomes -1 and secs 86399, which prints as 23:59:59 of the day before.
  const int64_t dayCount = whole / 86400 - (whole % 86400 < 0 ? 1 : 0);
  const int64_t secs = whole - dayCount * 86400;
  // The day count is added to the epoch day through the chrono calendar, which handles leap years.
  const year_month_day date{sys_days{year{1904} / January / 1} + days{dayCount}};
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u %02lld:%02lld:%02lld", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<long long>(secs / 3600), static_cast<long long>(secs / 60 % 60),
                static_cast<long long>(secs % 60));
  return text;
}

}  // namespace

TEST(Timestamp, TextsAreThoseOfTheCalendarWrittenByPrintf) {
  const Timestamp y2024 = StringToTimestamp("2024-01-01 00:00:00");
  // Values at the edges of a second, of a day, of leap days and of the printable years, plus ±2^32
  // seconds.
  const Timestamp awkward[] = {
      0.0, -0.0, 0.5, -0.5, 0.999999999, -1e-300, 59.999999, 60.0, 86399.5, 86400.0, -86400.0, -86400.5,
      y2024 - 1e-6, y2024 + 0.5, y2024 + 86400.0 * 59 + 43199.5,  // 29 February
      StringToTimestamp("1900-02-28 23:59:59") + 1.0,             // no 29 February in 1900
      StringToTimestamp("2000-02-29 12:00:00"), StringToTimestamp("0001-01-01 00:00:00") - 0.25,
      StringToTimestamp("9999-12-31 23:59:59") + 0.75, StringToTimestamp("0000-03-01 00:00:00"),
      StringToTimestamp("-999-06-15 06:30:00"), StringToTimestamp("-001-12-31 23:59:59") + 1.0,
      StringToTimestamp("32000-12-31 23:59:59"), 4294967296.0, -4294967296.0,
  };
  for (Timestamp t : awkward) EXPECT_EQ(StringFromTimestamp(t), PrintedTimestamp(t)) << std::hexfloat << t;

  // A sweep from year -2000 to 12000 in uneven steps, landing on every time of day.
  std::mt19937_64 rng(1904);
  std::uniform_real_distribution<double> when(StringToTimestamp("-2000-01-01 00:00:00"),
                                              StringToTimestamp("12000-01-01 00:00:00"));
  // Half the draws are fractional and half whole; the fixed seed makes every run draw the same
  // values.
  for (int i = 0; i < 200000; ++i) {
    const Timestamp t = i % 2 ? when(rng) : std::floor(when(rng));
    ASSERT_EQ(StringFromTimestamp(t), PrintedTimestamp(t)) << std::hexfloat << t;
  }
}

TEST(Timestamp, TextsOfExtremeValuesStayWithinTheCalendar) {
  // Beyond the 64-bit seconds the time saturates; not a number counts as the epoch.
  const struct {
    Timestamp t;
    const char* text;
  } cases[] = {
      {std::numeric_limits<double>::quiet_NaN(), "1904-01-01 00:00:00"},
      {1e300, "292277026530-12-04 15:30:07"},
      {std::numeric_limits<double>::infinity(), "292277026530-12-04 15:30:07"},
      {-1e300, "-292277022723-01-25 08:29:52"},
      {-std::numeric_limits<double>::infinity(), "-292277022723-01-25 08:29:52"},
  };
  // NaN prints as the epoch, and each infinity prints like the huge finite value of its sign.
  for (const auto& c : cases) EXPECT_EQ(StringFromTimestamp(c.t), c.text) << c.t;
  std::string text = "at ";
  // AppendTimestampText adds the time after the existing text instead of replacing it.
  AppendTimestampText(text, StringToTimestamp("2024-05-06 07:08:09"));
  EXPECT_EQ(text, "at 2024-05-06 07:08:09");
}
