#pragma once
// The one record builder of every log reader (Window1.AddIfNecessary). A line becomes
// a message, a new or extended sounding or lone TO, or is refused as unusable or as a
// repeat within 30 seconds of a stored one.
//
// The decision is the one of a walk through the project's lists in order, answered
// from an index instead:
// - messages: a repeat exists when any stored message of the same frequency, mode
//   and callsigns lies within the window, so each key keeps its time stamps sorted;
// - soundings and lone TOs: the walk ends at the first record whose key matches
//   (its quick test against `lastTimestamp` and then its time stamps decide), so each
//   key points at that first record alone, with its time stamps sorted.
// "Within the window" is |a - b| < 30.0 in double arithmetic (see TimeSet.h).
// Keys compare as the walk does: texts byte for byte, frequencies by ==, so -0.0 and
// 0.0 share a key and a NaN frequency matches nothing (such records are not indexed).
// Each text (callsign or mode) and each frequency-and-mode pair gets a small id the
// first time it is seen, so a key is three ids: the same callsign on every line is
// hashed once per line, and the big index compares words, never texts.
//
// The index is built from the lists when the adder is made and follows every record
// it appends. Nothing else may change the three lists while an adder is in use: between
// commands, KeptRecordIndex decides whether an adder still follows the lists.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "import/FixedKeyIndex.h"
#include "import/KeyIndex.h"
#include "import/TimeSet.h"
#include "model/Records.h"

namespace skein {

class RecordAdder {
 public:
  explicit RecordAdder(DataSetClass& data);
  RecordAdder(const RecordAdder&) = delete;
  RecordAdder& operator=(const RecordAdder&) = delete;

  // True when the project changed (a record appended or a time stamp added).
  bool AddIfNecessary(Frequency frequency, std::string_view mode, Timestamp timestamp, std::string_view toCallsign,
                      std::string_view fromCallsign);

  DataSetClass& Data() { return data_; }

 private:
  // A frequency and a mode id: the channel of a record.
  struct ChannelKey {
    uint64_t frequencyBits = 0;  // of the frequency with -0.0 made 0.0; never a NaN
    uint32_t mode = 0;
    bool operator==(const ChannelKey&) const = default;
    uint64_t Hash() const;
  };
  // A channel and one or two callsign ids (the second 0 where a record has one callsign).
  struct RecordKey {
    uint32_t channel = 0;
    uint32_t callsign1 = 0;
    uint32_t callsign2 = 0;
    bool operator==(const RecordKey&) const = default;
    uint64_t Hash() const;
  };
  static constexpr size_t kNoRecord = SIZE_MAX;
  struct FirstRecord {
    size_t index = kNoRecord;     // position of the first record of the key in its list
    Timestamp lastTimestamp = 0;  // the record's, kept here to spare a visit to it
    TimeSet times;
  };
  using KeyedIndex = FixedKeyIndex<RecordKey, FirstRecord>;

  template <typename Record, std::string Record::*Callsign>
  bool AddToKeyedList(std::vector<std::shared_ptr<Record>>& list, KeyedIndex& index, Frequency frequency,
                      std::string_view mode, Timestamp timestamp, std::string_view callsign);
  template <typename Record, std::string Record::*Callsign>
  void IndexKeyedList(const std::vector<std::shared_ptr<Record>>& list, KeyedIndex& index);

  bool AddMessage(Frequency frequency, std::string_view mode, Timestamp timestamp, std::string_view toCallsign,
                  std::string_view fromCallsign);
  void IndexMessages();

  uint32_t TextId(std::string_view text);
  uint32_t ChannelId(Frequency frequency, std::string_view mode);
  RecordKey MakeKey(Frequency frequency, std::string_view mode, std::string_view callsign1,
                    std::string_view callsign2 = {});

  DataSetClass& data_;
  KeyIndex<uint32_t> texts_;  // callsigns and modes
  FixedKeyIndex<ChannelKey, uint32_t> channels_;
  // The channel of the line before: logs often stay on one.
  bool haveLastChannel_ = false;
  uint64_t lastFrequencyBits_ = 0;
  std::string lastMode_;
  uint32_t lastChannel_ = 0;
  FixedKeyIndex<RecordKey, TimeSet> messageIndex_;
  KeyedIndex soundingIndex_;
  KeyedIndex loneToIndex_;
};

}  // namespace skein
