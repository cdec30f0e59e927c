/*
 * Converts between timestamps and the text "YYYY-MM-DD HH:MM:SS". A timestamp counts seconds from
 * the epoch day kEpochDays. Parts or text become days and seconds through integer calendar
 * arithmetic on day counts. In the other direction, seconds are split into floored whole days and
 * seconds of the day, so times before the epoch still give a time of day from 0 to 86399.
 */
#include "app/Timestamp.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/Text.h"

namespace skein {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Rounds toward negative infinity. FloorDiv(-1, 12) is -1 where plain division gives 0, and
// FloorDiv(-7, 2) is -4.
constexpr int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days from 1970-01-01 to the given civil date (proleptic Gregorian; month 1..12).
constexpr int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // The year is counted from March, so January and February belong to the year before and the leap
  // day ends the counted year.
  y -= m <= 2;
  const int64_t era = FloorDiv(y, 400);
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, int64_t& m, int64_t& d) {
  z += 719468;
  const int64_t era = FloorDiv(z, 146097);
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = yoe + era * 400 + (m <= 2);
}

// Computed at compile time. Subtracting it makes day 0 the epoch day.
constexpr int64_t kEpochDays = DaysFromCivil(1904, 1, 1);

}  // namespace

Timestamp TimestampFromParts(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute,
                             int64_t second) {
  // Month 13 is January of the next year, month 0 December of the year before.
  year += FloorDiv(month - 1, 12);
  // For month 13, FloorDiv(12, 12) = 1, so the year goes up by one and the month becomes 12 - 12 +
  // 1 = 1. For month 0, FloorDiv(-1, 12) = -1, so the year goes down by one and the month becomes
  // -1 + 12 + 1 = 12.
  month = month - 1 - FloorDiv(month - 1, 12) * 12 + 1;
  // A day past the month's end just adds days, so day 32 of month 1 lands in the next month.
  const int64_t days = DaysFromCivil(year, month, 1) + (day - 1) - kEpochDays;
  return static_cast<double>(days) * kSecondsPerDay + static_cast<double>(hour) * 3600.0 +
         static_cast<double>(minute) * 60.0 + static_cast<double>(second);
}

void TimestampText(Timestamp t, std::string& text) {
  const int64_t whole = SaturatingToInt64(std::floor(t));
  // Keep the day count well inside the calendar arithmetic's range.
  const int64_t days = FloorDiv(whole, kSecondsPerDay);
  // Always 0 to 86399. For whole = -1, days is -1 and secs is 86399, which is the last second of
  // the day before the epoch.
  const int64_t secs = whole - days * kSecondsPerDay;
  int64_t y, m, d;
  CivilFromDays(days + kEpochDays, y, m, d);
  // Hand-made digits: this runs for every row of the big tables.
  text.clear();
  if (y < 0) text.push_back('-');
  char year[24];
  const auto yearEnd = std::to_chars(year, year + sizeof year, y < 0 ? -y : y).ptr;
  const auto yearDigits = static_cast<size_t>(yearEnd - year);
  // Pads the year to four digits, or to three after a minus sign: 5 becomes "0005" and -5 becomes
  // "-005".
  if (yearDigits < 4 - (y < 0 ? 1u : 0u)) text.append(4 - (y < 0 ? 1 : 0) - yearDigits, '0');
  text.append(year, yearDigits);
  auto two = [&text](char separator, int64_t value) {
    text.push_back(separator);
    // Writes exactly two digits, which fits month, day, hour, minute and second, all of them below
    // 100.
    text.push_back(static_cast<char>('0' + value / 10));
    text.push_back(static_cast<char>('0' + value % 10));
  };
  two('-', m);
  two('-', d);
  two(' ', secs / 3600);
  two(':', secs / 60 % 60);
  two(':', secs % 60);
}

std::string StringFromTimestamp(Timestamp t) {
  std::string text;
  // A four-digit year gives 19 characters, so there is no reallocation.
  text.reserve(20);
  TimestampText(t, text);
  return text;
}

Timestamp StringToTimestamp(std::string_view text) {
  // Reads the layout TimestampText writes. The year is at positions 1 to 4, the month at 6 to 7,
  // and so on, with separators skipped.
  auto piece = [&](int64_t start, int64_t count) {
    // A four-character piece can still hold "9e99"; keep the calendar arithmetic in range.
    const double value = ToNumber(Mid(text, start, count));
    return SaturatingToInt64(std::fmax(-1e9, std::fmin(1e9, value)));
  };
  return TimestampFromParts(piece(1, 4), piece(6, 2), piece(9, 2), piece(12, 2), piece(15, 2), piece(18, 2));
}

int64_t HourOfTimestamp(Timestamp t) {
  const int64_t whole = SaturatingToInt64(std::floor(t));
  // The same floored split as TimestampText, so a negative timestamp still gives an hour from 0 to
  // 23.
  const int64_t secs = whole - FloorDiv(whole, kSecondsPerDay) * kSecondsPerDay;
  return secs / 3600;
}

}  // namespace skein
