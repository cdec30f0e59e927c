#pragma once
// What a time-stamp window shows for one sounding or lone TO: a title naming the
// callsign, the frequency and mode and the number of rows, and one row per time stamp
// in ascending order. A copy: the window does not follow later changes of the record.

#include <string>
#include <vector>

#include "core/model/Records.h"

namespace skein {

struct TimestampListing {
  std::string title;
  std::vector<std::string> rows;
};

// Rows are the time-stamp texts sorted as texts (fixed-width fields, so in time order);
// the title is "AAA 7102.5 USB - 3 entries", with neither frequency nor mode when the
// frequency is 0 ("AAA  - 0 entries").
TimestampListing ListTimestamps(const std::string& callsign, Frequency frequency, const std::string& mode,
                                const std::vector<Timestamp>& timestamps);
TimestampListing ListTimestamps(const SoundingClass& sounding);
TimestampListing ListTimestamps(const LoneToClass& loneTo);

}  // namespace skein
