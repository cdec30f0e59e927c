/*
 * Builds the time-stamp window's listing from a callsign, frequency, mode and time stamps; the two
 * overloads take these from a sounding or a lone TO.
 */
#include "core/lists/TimestampListing.h"

#include <algorithm>

#include "core/model/FrequencyTexts.h"
#include "core/platform/Text.h"
#include "core/shell/Timestamp.h"

namespace skein {

TimestampListing ListTimestamps(const std::string& callsign, Frequency frequency, const std::string& mode,
                                const std::vector<Timestamp>& timestamps) {
  TimestampListing listing;
  listing.rows.reserve(timestamps.size());
  // Each stamp is turned into text before sorting, so the order is CompareText's order of those
  // texts; stable_sort keeps equal texts in input order.
  for (const Timestamp t : timestamps) listing.rows.push_back(StringFromTimestamp(t));
  std::stable_sort(listing.rows.begin(), listing.rows.end(),
                   [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
  const std::string frequencyText = frequency != 0 ? FormatFrequencyHash(frequency) + " " + mode : std::string();
  // The count is of rows, so duplicate stamps each count once.
  listing.title = callsign + " " + frequencyText + " - " + IntText(static_cast<int64_t>(listing.rows.size())) +
                  " entries";
  return listing;
}

TimestampListing ListTimestamps(const SoundingClass& sounding) {
  return ListTimestamps(sounding.fromCallsign, sounding.frequency, sounding.mode, sounding.timestamps);
}

TimestampListing ListTimestamps(const LoneToClass& loneTo) {
  return ListTimestamps(loneTo.toCallsign, loneTo.frequency, loneTo.mode, loneTo.timestamps);
}

}  // namespace skein
