/*
 * Gives each (frequency, mode) pair of a NetworkViewIndex a deduplicated key text, then builds
 * per-callsign key lists from the index's decode entries. CurrentCallsignKeyIndex rebuilds it
 * whenever the state holds a different network view index.
 */
#include "core/state/CallsignKeyIndex.h"

#include <stdexcept>
#include <unordered_map>

#include "core/model/FrequencyTexts.h"
#include "core/platform/Text.h"
#include "core/state/NetworkViewIndex.h"
#include "core/state/WindowState.h"

namespace skein {

// Pairs that print the same key (7040.04 and 7040.0 USB, or -0.0 and 0.0) share it.
CallsignKeyIndex::CallsignKeyIndex(std::shared_ptr<const NetworkViewIndex> records) : records_(std::move(records)) {
  std::unordered_map<std::string, int32_t> positions;
  keyOfPair_.reserve(records_->pairs.size());
  for (const auto& pair : records_->pairs) {
    std::string key = FrequencyKey(pair.frequency, pair.mode);
    // Only the first pair printing a key inserts it; later ones reuse its position, so keys_ keeps
    // first-appearance order and keyOfPair_ runs parallel to the pairs.
    const auto [found, added] = positions.emplace(key, static_cast<int32_t>(keys_.size()));
    if (added) keys_.push_back(std::move(key));
    keyOfPair_.push_back(found->second);
  }
}

void CallsignKeyIndex::Collect(std::string_view callsign, KeyList& list) const {
  const int32_t id = records_->CallsignId(callsign);
  if (id < 0) return;
  // A list reused across callsigns keeps its slots, so a key already collected is summed into
  // rather than added twice.
  if (list.slot.size() < keys_.size()) list.slot.resize(keys_.size(), -1);
  // The records' pairs of a callsign stand in order of first appearance, so its keys do.
  for (const auto& entry : records_->decodes[static_cast<size_t>(id)]) {
    const int32_t key = keyOfPair_[static_cast<size_t>(entry.pair)];
    int32_t& slot = list.slot[static_cast<size_t>(key)];
    if (slot < 0) {
      slot = static_cast<int32_t>(list.keys.size());
      list.keys.push_back(key);
      list.counts.push_back(0);
    }
    int64_t& count = list.counts[static_cast<size_t>(slot)];
    // Saturating, so a huge total stops at the int64 maximum instead of wrapping.
    count = SaturatingAdd(count, entry.count);
  }
}

const CallsignKeyIndex& CurrentCallsignKeyIndex(WindowState& state) {
  if (!state.theDataSet) throw std::runtime_error("There is no open project.");
  CurrentNetworkViewIndex(state);
  // The pointer comparison is what notices that CurrentNetworkViewIndex rebuilt the index just
  // above.
  if (!state.callsignKeyIndex || state.callsignKeyIndex->Records() != state.networkViewIndex)
    state.callsignKeyIndex = std::make_shared<CallsignKeyIndex>(state.networkViewIndex);
  return *state.callsignKeyIndex;
}

}  // namespace skein
