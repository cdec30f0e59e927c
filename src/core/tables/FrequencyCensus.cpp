/*
 * Counts decodes per frequency key across a project's messages, lone TOs and soundings.
 * CensusCounter maps each exact (frequency bits, mode) channel to a position in its key list, so
 * FrequencyKey runs once per channel. Different channels that print the same key share one
 * position and one total. TakeSorted orders the positions by CompareText and moves the keys out,
 * which uses up the counter. The list fill and the column comparison serve ListboxAllFrequencies.
 */
#include "core/tables/FrequencyCensus.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <numeric>
#include <string_view>
#include <unordered_map>

#include "core/model/FrequencyTexts.h"
#include "core/platform/Text.h"

namespace skein {

namespace {

// A record's channel as read: the frequency's bits and the mode. Equal channels give
// equal keys, so the key text is made once per channel, not once per record.
struct Channel {
  uint64_t bits;
  std::string_view mode;
  bool operator==(const Channel&) const = default;
};

struct ChannelHash {
  size_t operator()(const Channel& c) const {
    // Combines the hashes of both fields. Equality still compares bits and mode, so a hash
    // collision costs an extra comparison and never merges two channels.
    return std::hash<uint64_t>{}(c.bits) ^ (std::hash<std::string_view>{}(c.mode) * 0x9E3779B97F4A7C15ull);
  }
};

class CensusCounter {
 public:
  void Add(double frequency, const std::string& mode, int64_t weight) {
    // Keying on raw bits makes 0.0 and -0.0 separate channels; PositionOfKey may still give them
    // one key position.
    const Channel channel{std::bit_cast<uint64_t>(frequency), mode};
    auto found = channels_.find(channel);
    if (found == channels_.end()) found = channels_.emplace(channel, PositionOfKey(frequency, mode)).first;
    totals_[found->second] = SaturatingAdd(totals_[found->second], weight);
  }

  FrequencyCensus TakeSorted() {
    std::vector<size_t> order(keys_.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // stable_sort keeps first-seen order among keys that CompareText calls equal. keyPositions_
    // matches exact strings, so such keys can differ in text.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return CompareText(keys_[a], keys_[b]) < 0; });
    FrequencyCensus census;
    census.keys.reserve(order.size());
    census.totals.reserve(order.size());
    for (const size_t i : order) {
      // Keys are moved out, so after this call the counter holds moved-from strings; the census is
      // taken once per counter.
      census.keys.push_back(std::move(keys_[i]));
      census.totals.push_back(totals_[i]);
    }
    return census;
  }

 private:
  // Different frequencies can print the same key (7040.04 and 7040.0): one entry.
  size_t PositionOfKey(double frequency, const std::string& mode) {
    std::string key = FrequencyKey(frequency, mode);
    const auto found = keyPositions_.find(key);
    if (found != keyPositions_.end()) return found->second;
    const size_t position = keys_.size();
    keyPositions_.emplace(key, position);
    keys_.push_back(std::move(key));
    totals_.push_back(0);
    return position;
  }

  // These views point into the records' mode strings, so the records must outlive the counter.
  // CountFrequencies keeps the project borrowed for the whole walk.
  std::unordered_map<Channel, size_t, ChannelHash> channels_;  // views the records' modes
  std::unordered_map<std::string, size_t> keyPositions_;
  std::vector<std::string> keys_;
  std::vector<int64_t> totals_;
};

}  // namespace

FrequencyCensus CountFrequencies(const DataSetClass& project) {
  CensusCounter counter;
  for (const auto& message : project.messages) {
    // Messages weigh 1 each. Example: a sounding with count 5 on the same key as two messages
    // gives that key a total of 7.
    if (message) counter.Add(message->frequency, message->mode, 1);
  }
  for (const auto& loneTo : project.loneTos) {
    if (loneTo) counter.Add(loneTo->frequency, loneTo->mode, loneTo->count);
  }
  for (const auto& sounding : project.soundings) {
    if (sounding) counter.Add(sounding->frequency, sounding->mode, sounding->count);
  }
  return counter.TakeSorted();
}

void FillFrequencyCensusList(ListBox& list, const FrequencyCensus& census) {
  // The list is appended to, not cleared, so the reserve covers existing rows plus the new ones.
  list.Reserve(list.RowCount() + static_cast<int64_t>(census.keys.size()));
  for (size_t k = 0; k < census.keys.size(); ++k) list.AddRow({census.keys[k], IntText(census.totals[k])});
}

bool ListboxAllFrequencies_CompareRows(const ListBox& list, int64_t row1, int64_t row2, int column, int& result) {
  if (column != 1) return false;
  const double first = ToNumber(list.Cell(row1, 1));
  const double second = ToNumber(list.Cell(row2, 1));
  // Cells are compared as numbers, so "9" sorts before "10", whereas text order would put it
  // after.
  result = first < second ? -1 : (first > second ? 1 : 0);
  return true;
}

}  // namespace skein
