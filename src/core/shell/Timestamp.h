#pragma once
// Time stamps: seconds since 1904-01-01 00:00:00 on the proleptic Gregorian calendar,
// wall-clock time with no zone or daylight saving, so each time text maps to exactly
// one time stamp and back. Components out of range carry into the next unit.

#include <string>
#include <string_view>

#include "core/model/Records.h"

namespace skein {

// "YYYY-MM-DD hh:mm:ss" of the whole second in which the time stamp lies.
std::string StringFromTimestamp(Timestamp t);
// The same text appended to `out`, for a caller that builds a longer text or reuses one.
void AppendTimestampText(std::string& out, Timestamp t);
// The same text written into `text` (replacing what it held), so that a loop reuses one buffer.
void TimestampText(Timestamp t, std::string& text);
// Reads the six pieces by position (separators are not looked at); never fails.
Timestamp StringToTimestamp(std::string_view text);
// The time stamp of a calendar date and time, with carry-over.
Timestamp TimestampFromParts(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute,
                             int64_t second);
// The hour of day, 0..23, of a time stamp.
int64_t HourOfTimestamp(Timestamp t);

}  // namespace skein
