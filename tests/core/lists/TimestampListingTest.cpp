/*
 * Checks the timestamp listing built from a callsign, frequency, mode and stamps, or from a
 * sounding or lone-TO record. The tests cover its title and its formatted rows.
 */
#include "core/lists/TimestampListing.h"

#include <gtest/gtest.h>

#include "core/shell/Timestamp.h"

namespace skein::test {
namespace {

using Texts = std::vector<std::string>;

TEST(TimestampListing, TitleNamesCallsignFrequencyModeAndRowCount) {
  const double t = TimestampFromParts(2024, 3, 5, 7, 8, 9);
  struct Case {
    double frequency;
    std::vector<double> stamps;
    const char* title;
  } cases[] = {
      {7102.5, {t, t, t}, "AAA 7102.5 USB - 3 entries"},
      {0, {}, "AAA  - 0 entries"},
      {-14.25, {t}, "AAA -14.2 USB - 1 entries"},
  };
  // The second case, with frequency 0 and no stamps, shows neither frequency nor mode, leaving two
  // blanks before the dash. In the third case, -14.25 shows with one decimal as -14.2.
  for (const Case& c : cases) EXPECT_EQ(ListTimestamps("AAA", c.frequency, "USB", c.stamps).title, c.title);

  // The title counts the rows, not the record's count field.
  SoundingClass sounding;
  sounding.fromCallsign = "SND";
  sounding.frequency = 5000;
  sounding.mode = "LSB";
  sounding.count = 99;
  sounding.timestamps = {t};
  EXPECT_EQ(ListTimestamps(sounding).title, "SND 5000.0 LSB - 1 entries");
  LoneToClass loneTo;
  loneTo.toCallsign = "TO";
  // A lone TO with default fields titles like the frequency-0 case.
  EXPECT_EQ(ListTimestamps(loneTo).title, "TO  - 0 entries");
}

TEST(TimestampListing, RowsRunOldestFirstWithEqualStampsRepeated) {
  const double a = TimestampFromParts(2024, 1, 2, 3, 4, 5);
  const double b = TimestampFromParts(2024, 11, 2, 3, 4, 5);
  const double c = TimestampFromParts(2025, 1, 1, 0, 0, 0);
  // The stamps arrive unordered and a appears twice. The rows sort them and keep both copies of a.
  const auto listing = ListTimestamps("X", 1, "AM", {c, a, b, a});
  EXPECT_EQ(listing.rows, (Texts{"2024-01-02 03:04:05", "2024-01-02 03:04:05", "2024-11-02 03:04:05",
                                 "2025-01-01 00:00:00"}));
}

}  // namespace
}  // namespace skein::test
