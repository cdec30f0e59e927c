#pragma once
// Each callsign's frequency keys with their decode counts, in the order in which the
// records first give each key: its messages (to or from it, once each), then its
// soundings, then the lone TOs to it, each list first to last. Built in one walk of the
// records and kept until the project changes (see WindowState::projectGeneration), so
// looking up thousands of callsigns never walks the records again.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/Records.h"

namespace skein {

struct WindowState;

class CallsignKeyIndex {
 public:
  struct KeyCount {
    int32_t key = 0;  // position in Keys()
    int64_t count = 0;
  };
  struct Entries {
    const KeyCount* first = nullptr;
    const KeyCount* last = nullptr;
    const KeyCount* begin() const { return first; }
    const KeyCount* end() const { return last; }
    bool empty() const { return first == last; }
  };

  // Null entries of the record lists are skipped.
  static std::shared_ptr<CallsignKeyIndex> Build(const DataSetClass& project);

  // The keys of a callsign (exact, case-sensitive text), empty when no record names it.
  Entries Of(std::string_view callsign) const;
  const std::vector<std::string>& Keys() const { return keys_; }

  // What the index was built from; any difference makes it stale.
  struct Source {
    std::weak_ptr<DataSetClass> project;
    uint64_t generation = 0;
    const void* messages = nullptr;
    const void* soundings = nullptr;
    const void* loneTos = nullptr;
    size_t messageCount = 0, soundingCount = 0, loneToCount = 0;
    uint64_t inputRevision = 0, soundingsRevision = 0, loneToRevision = 0;
    bool SameAs(const Source& other) const;
  };
  Source source;

 private:
  friend class CallsignKeyIndexBuilder;
  std::vector<std::string> keys_;
  std::vector<std::string> callsigns_;  // sorted by text, for lookups
  std::vector<int32_t> callsignOrder_;  // callsigns_[i] has the entries of id callsignOrder_[i]
  std::vector<size_t> start_;           // entries of id c: entries_[start_[c]] .. entries_[start_[c + 1]]
  std::vector<KeyCount> entries_;
};

// The state's index, rebuilt first when the project, its record lists, the record
// tables or projectGeneration changed since it was built. Throws std::runtime_error
// when no project is open.
const CallsignKeyIndex& CurrentCallsignKeyIndex(WindowState& state);

}  // namespace skein
