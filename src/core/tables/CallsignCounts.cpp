#include "core/tables/CallsignCounts.h"

#include <string_view>

#include "core/model/TextTable.h"

namespace skein {

namespace {

// Callsign to its position in the list; equal bytes are the same callsign.
class CallsignIndex {
 public:
  explicit CallsignIndex(CallsignCounts& counts) : counts_(counts) {}

  size_t PositionOf(const std::string& callsign) {
    const size_t position = positions_.Intern(callsign);
    if (position == counts_.callsigns.size()) {
      counts_.callsigns.push_back(callsign);
      counts_.sentTo.push_back(0);
      counts_.sentFrom.push_back(0);
    }
    return position;
  }

 private:
  CallsignCounts& counts_;
  TextTable positions_;  // numbered in the order the list is filled
};

}  // namespace

CallsignCounts CountCallsigns(const std::vector<std::shared_ptr<MessageClass>>& messages) {
  CallsignCounts counts;
  CallsignIndex index(counts);
  for (const auto& message : messages) {
    if (!message) continue;
    const size_t to = index.PositionOf(message->toCallsign);
    const size_t from = index.PositionOf(message->fromCallsign);
    // A count still at 0 means this is the callsign's first message in that role.
    if (counts.sentTo[to]++ == 0) counts.toRows.push_back(to);
    if (counts.sentFrom[from]++ == 0) counts.fromRows.push_back(from);
  }
  return counts;
}

}  // namespace skein
