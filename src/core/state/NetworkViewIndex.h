#pragma once
// Per-callsign counts of the project's records by exact frequency and mode, so that
// showing a network reads only its members' counts instead of walking every record.
// Built once per project change (see WindowState::projectGeneration) and shared by
// every selection until then.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/model/Records.h"

namespace skein {

struct WindowState;

struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

struct NetworkViewIndex {
  // How many records of one frequency and mode a callsign has; an entry exists once
  // any record was counted, also when its amount is 0.
  struct PairCount {
    int32_t pair = 0;
    int64_t count = 0;
  };
  // Per callsign id, its counts by pair in the order the pairs first came up in its
  // records. All callsigns' lists lie in one pair of arrays, each list exactly as long as
  // it needs; pairs and counts apart, so that an entry takes 12 bytes rather than 16.
  struct PairCounts {
    class Row {
     public:
      class const_iterator {
       public:
        const_iterator(const int32_t* pair, const int64_t* count) : pair_(pair), count_(count) {}
        PairCount operator*() const { return {*pair_, *count_}; }
        const_iterator& operator++() {
          ++pair_;
          ++count_;
          return *this;
        }
        bool operator==(const const_iterator& other) const { return pair_ == other.pair_; }

       private:
        const int32_t* pair_;
        const int64_t* count_;
      };
      Row(const int32_t* pairs, const int64_t* counts, size_t size) : pairs_(pairs), counts_(counts), size_(size) {}
      const_iterator begin() const { return {pairs_, counts_}; }
      const_iterator end() const { return {pairs_ + size_, counts_ + size_}; }
      size_t size() const { return size_; }

     private:
      const int32_t* pairs_;
      const int64_t* counts_;
      size_t size_;
    };
    std::vector<int32_t> pairs;
    std::vector<int64_t> counts;  // beside pairs
    std::vector<size_t> starts;   // a callsign's first entry; one more at the end
    size_t size() const { return starts.empty() ? 0 : starts.size() - 1; }
    Row operator[](size_t callsign) const {
      const size_t first = starts[callsign];
      return Row(pairs.data() + first, counts.data() + first, starts[callsign + 1] - first);
    }
  };
  // One exact frequency (compared as a double) with one mode.
  struct Pair {
    double frequency = 0;
    std::string mode;
  };

  // Ids of callsigns and of (frequency, mode) pairs; -1 when the records have none.
  int32_t CallsignId(std::string_view callsign) const;
  int32_t PairId(double frequency, std::string_view mode) const;

  std::unordered_map<std::string, int32_t, TextHash, std::equal_to<>> callsignIds;
  std::vector<Pair> pairs;
  // Normalised frequency bits to the pairs of that frequency (few modes each).
  std::unordered_map<uint64_t, std::vector<int32_t>> pairsByFrequency;
  // A message's frequency-table key ("#####.0" + " " + mode) to the pairs that give it.
  std::unordered_map<std::string, std::vector<int32_t>, TextHash, std::equal_to<>> pairsByKeyText;
  // Per callsign id: the messages sent from it.
  PairCounts sentFrom;
  // Per callsign id: messages to or from it (once each), soundings from it and lone
  // TOs to it, the last two by their count.
  PairCounts decodes;

  // What the index was built from; any difference makes it stale.
  struct Source {
    std::weak_ptr<DataSetClass> project;
    uint64_t generation = 0;
    RecordListsMark lists;
    uint64_t inputRevision = 0, soundingsRevision = 0, loneToRevision = 0;
  } source;
};

// Builds the index of the current project's records.
std::shared_ptr<NetworkViewIndex> BuildNetworkViewIndex(const WindowState& state);

// The content alone, from the records (safe away from the window); its source is empty.
std::shared_ptr<NetworkViewIndex> BuildNetworkViewIndexOf(const DataSetClass& project);

// The state's index, rebuilt first when the project, its record lists, the record
// tables or projectGeneration changed since it was built. An index computed ahead
// (WindowState::networkViewIndexAhead) is taken first; its worker's exception is thrown here.
const NetworkViewIndex& CurrentNetworkViewIndex(WindowState& state);

}  // namespace skein
