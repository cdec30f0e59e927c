/*
 * Tests the conversions between timestamp texts and seconds counted from the start of 1904.
 * Reading is lenient: any separators are accepted, missing fields read as zero, and out-of-range
 * fields carry into the next unit. The tests also cover writing into a reused string buffer and
 * whole-second round trips from year 1 to 9999.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "app/Timestamp.h"

using namespace skein;

TEST(Timestamp, EpochIsTheStartOf1904) {
  EXPECT_EQ(StringToTimestamp("1904-01-01 00:00:00"), 0.0);
  EXPECT_EQ(StringFromTimestamp(0), "1904-01-01 00:00:00");
  EXPECT_EQ(StringFromTimestamp(-1), "1903-12-31 23:59:59");
}

// Each case is checked against base, so it shows which parts of a text count: a fraction and
// trailing zone are dropped, and a missing time or seconds field reads as zero.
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
  for (const auto& c : cases) EXPECT_EQ(StringToTimestamp(c.text), c.expected) << c.text;
  EXPECT_EQ(StringFromTimestamp(base), "2024-05-06 07:08:09");
  // Printing truncates rather than rounds: 0.9 s past 07:08:09 still prints :09.
  EXPECT_EQ(StringFromTimestamp(base + 0.9), "2024-05-06 07:08:09");
}

TEST(Timestamp, ABufferReusedForManyTimeTextsHoldsOnlyTheLast) {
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
  // The buffer starts longer than any expected text, so each check also proves that nothing of the
  // earlier contents is left.
  for (const auto& c : cases) {
    TimestampText(c.t, text);
    EXPECT_EQ(text, c.expected);
    EXPECT_EQ(StringFromTimestamp(c.t), c.expected);
  }
}

TEST(Timestamp, ToleratesAnyText) {
  // Year 0, month 0, day 0 carried over: 30 November of year -1.
  EXPECT_EQ(StringFromTimestamp(StringToTimestamp("")), "-001-11-30 00:00:00");
  // Absurdly large fields still give a finite count, never infinity or NaN.
  EXPECT_TRUE(std::isfinite(StringToTimestamp("9e99-99-99 99:99:99")));
  EXPECT_TRUE(std::isfinite(StringToTimestamp("\xFF\xFE garbage")));
  EXPECT_EQ(StringFromTimestamp(StringToTimestamp("0999-01-01 00:00:00")), "0999-01-01 00:00:00");
}

TEST(Timestamp, RoundTripsWholeSecondsAcrossTheYears) {
  for (int year : {1, 999, 1600, 1903, 1904, 1970, 2000, 2024, 9999}) {
    for (const char* rest : {"-01-01 00:00:00", "-02-28 23:59:59", "-12-31 12:34:56"}) {
      char text[32];
      // %04d zero-pads years below 1000 (year 1 becomes "0001"), matching the printed form.
      std::snprintf(text, sizeof text, "%04d%s", year, rest);
      EXPECT_EQ(StringFromTimestamp(StringToTimestamp(text)), text);
    }
  }
  EXPECT_EQ(HourOfTimestamp(StringToTimestamp("2024-05-06 07:08:09")), 7);
  // 1900 lies before the epoch, so its timestamp is negative, yet the hour still reads 23.
  EXPECT_EQ(HourOfTimestamp(StringToTimestamp("1900-05-06 23:59:59")), 23);
}
