#pragma once
// The callsigns that the messages name, with the number of messages to and from each:
// the project's callsign list and its two count lists, and the TO and FROM tables.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/model/Records.h"

namespace skein {

struct CallsignCounts {
  // Every TO and FROM callsign once, in order of first appearance (a message's TO
  // before its FROM).
  std::vector<std::string> callsigns;
  // Parallel to `callsigns`: messages sent to / from each.
  std::vector<int64_t> sentTo;
  std::vector<int64_t> sentFrom;
  // Positions in `callsigns`, in order of first appearance as a TO / a FROM callsign:
  // the rows of the TO and FROM tables.
  std::vector<size_t> toRows;
  std::vector<size_t> fromRows;
};

// One pass over the messages in stored order; null entries are skipped.
CallsignCounts CountCallsigns(const std::vector<std::shared_ptr<MessageClass>>& messages);

}  // namespace skein
