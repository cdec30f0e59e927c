#include "core/shell/Timestamp.h"

#include <cmath>
#include <string>

#include "core/platform/Text.h"

namespace skein {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

constexpr int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days from 1970-01-01 to the given civil date (proleptic Gregorian; month 1..12).
constexpr int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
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

constexpr int64_t kEpochDays = DaysFromCivil(1904, 1, 1);

}  // namespace

Timestamp TimestampFromParts(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute,
                             int64_t second) {
  // Month 13 is January of the next year, month 0 December of the year before.
  year += FloorDiv(month - 1, 12);
  month = month - 1 - FloorDiv(month - 1, 12) * 12 + 1;
  const int64_t days = DaysFromCivil(year, month, 1) + (day - 1) - kEpochDays;
  return static_cast<double>(days) * kSecondsPerDay + static_cast<double>(hour) * 3600.0 +
         static_cast<double>(minute) * 60.0 + static_cast<double>(second);
}

namespace {

char* TwoDigits(char* p, char separator, int64_t value) {
  p[0] = separator;
  p[1] = static_cast<char>('0' + value / 10);
  p[2] = static_cast<char>('0' + value % 10);
  return p + 3;
}

}  // namespace

void AppendTimestampText(std::string& out, Timestamp t) {
  const int64_t whole = SaturatingToInt64(std::floor(t));
  // Keep the day count well inside the calendar arithmetic's range.
  const int64_t days = FloorDiv(whole, kSecondsPerDay);
  // The remainder lies in 0..86399; unsigned arithmetic reaches it even where days * 86400
  // alone would leave the 64-bit range (at the most negative whole seconds).
  const auto secs = static_cast<int64_t>(static_cast<uint64_t>(whole) -
                                         static_cast<uint64_t>(days) * static_cast<uint64_t>(kSecondsPerDay));
  int64_t y, m, d;
  CivilFromDays(days + kEpochDays, y, m, d);
  // Hand-made digits, as printf's "%04lld-%02lld-%02lld %02lld:%02lld:%02lld" writes them
  // (a negative year as "-" and at least three digits): this runs for every row of the
  // big tables.
  char text[48];
  char* p = text;
  if (y < 0) *p++ = '-';
  uint64_t magnitude = y < 0 ? 0 - static_cast<uint64_t>(y) : static_cast<uint64_t>(y);
  char digits[24];
  size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  for (size_t width = y < 0 ? 3 : 4; count < width; --width) *p++ = '0';
  while (count > 0) *p++ = digits[--count];
  p = TwoDigits(p, '-', m);
  p = TwoDigits(p, '-', d);
  p = TwoDigits(p, ' ', secs / 3600);
  p = TwoDigits(p, ':', secs / 60 % 60);
  p = TwoDigits(p, ':', secs % 60);
  out.append(text, p);
}

void TimestampText(Timestamp t, std::string& text) {
  text.clear();
  AppendTimestampText(text, t);
}

std::string StringFromTimestamp(Timestamp t) {
  std::string text;
  text.reserve(19);
  AppendTimestampText(text, t);
  return text;
}

Timestamp StringToTimestamp(std::string_view text) {
  auto piece = [&](int64_t start, int64_t count) {
    // A four-character piece can still hold "9e99"; keep the calendar arithmetic in range.
    const double value = ToNumber(Mid(text, start, count));
    return SaturatingToInt64(std::fmax(-1e9, std::fmin(1e9, value)));
  };
  return TimestampFromParts(piece(1, 4), piece(6, 2), piece(9, 2), piece(12, 2), piece(15, 2), piece(18, 2));
}

int64_t HourOfTimestamp(Timestamp t) {
  const int64_t whole = SaturatingToInt64(std::floor(t));
  const int64_t secs = whole - FloorDiv(whole, kSecondsPerDay) * kSecondsPerDay;
  return secs / 3600;
}

}  // namespace skein
