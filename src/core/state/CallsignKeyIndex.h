#pragma once
// Each callsign's frequency keys with their decode counts, in the order in which the
// records first give each key: its messages (to or from it, once each), then its
// soundings, then the lone TOs to it, each list first to last.
//
// The records are walked once per project change already, for the network view's
// per-callsign counts by exact frequency and mode (core/state/NetworkViewIndex.h);
// this reads those counts by key, so looking up thousands of callsigns never walks the
// records, and the page adds no second index of a million records.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace skein {

struct NetworkViewIndex;
struct WindowState;

class CallsignKeyIndex {
 public:
  explicit CallsignKeyIndex(std::shared_ptr<const NetworkViewIndex> records);

  // Keys gathered over one or more callsigns: each key once, where it first came.
  struct KeyList {
    std::vector<int32_t> keys;    // positions in Keys()
    std::vector<int64_t> counts;  // parallel to keys: the decodes on each
    std::vector<int32_t> slot;    // per key position: its place in `keys`, -1 when absent
  };
  // Adds the callsign's keys (exact, case-sensitive text) and decodes to the list.
  void Collect(std::string_view callsign, KeyList& list) const;
  const std::vector<std::string>& Keys() const { return keys_; }
  const std::shared_ptr<const NetworkViewIndex>& Records() const { return records_; }

 private:
  std::shared_ptr<const NetworkViewIndex> records_;
  std::vector<std::string> keys_;
  std::vector<int32_t> keyOfPair_;  // by the records' (frequency, mode) pair
};

// The state's index, made anew when the network view's index was rebuilt (which it is
// first when the project, its record lists, the record tables or projectGeneration
// changed). Throws std::runtime_error when no project is open.
const CallsignKeyIndex& CurrentCallsignKeyIndex(WindowState& state);

}  // namespace skein
