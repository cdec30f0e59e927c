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
// A line's key is encoded and hashed once, and looked up and entered in one probe.
//
// A reader queues its lines, each key encoded as its line is queued; the lines are added
// strictly in queue order, so each one still meets every earlier line, while the keys of
// the lines a little further on are hashed and their index slots and entries fetched into
// the cache.
// Queued lines are added by Flush(), which the import runs after a file's last line and
// before passing on a read error. A long file is read and parsed on a second thread
// (AddWhileReading) while the calling thread adds its lines a chunk at a time, in the same
// order; the records are made on the calling thread alone, so they come from its heap.
//
// The index is built from the lists when the adder is made and follows every record
// it appends. Nothing else may change the three lists while an adder is in use.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/import/KeyIndex.h"
#include "core/import/TimeSet.h"
#include "core/model/InternCache.h"
#include "core/model/Records.h"

namespace skein {

class RecordAdder {
 public:
  explicit RecordAdder(DataSetClass& data);
  ~RecordAdder();
  RecordAdder(const RecordAdder&) = delete;
  RecordAdder& operator=(const RecordAdder&) = delete;

  // True when the project changed (a record appended or a time stamp added). Queued lines
  // are added first.
  bool AddIfNecessary(Frequency frequency, std::string_view mode, Timestamp timestamp, std::string_view toCallsign,
                      std::string_view fromCallsign);
  // AddIfNecessary without its answer, once the lines queued before are added; at the latest
  // by the next Flush() or AddIfNecessary(). The texts are copied.
  void Queue(Frequency frequency, std::string_view mode, Timestamp timestamp, std::string_view toCallsign,
             std::string_view fromCallsign);
  // Adds the queued lines in order.
  void Flush();

  // Runs `read` on a second thread, where it may only Queue() lines, and adds them here as
  // they come, in order. Returns once `read` has returned and all its lines are added. What
  // `read` throws is passed on after every line it queued before is added; what adding a
  // line throws stops the reading and is passed on, the later lines left out.
  void AddWhileReading(const std::function<void()>& read);

  DataSetClass& Data() { return data_; }

 private:
  static constexpr size_t kNoRecord = SIZE_MAX;
  struct FirstRecord {
    size_t index = kNoRecord;     // position of the first record of the key in its list
    Timestamp lastTimestamp = 0;  // the record's, kept here to spare a visit to it
    TimeSet times;
  };
  using KeyedIndex = KeyIndex<FirstRecord>;

  enum class Kind : uint8_t { kMessage, kSounding, kLoneTo };

  // A line past the tests that need no index, its key encoded (a NaN frequency has no key:
  // such a line is never a repeat and never repeated).
  struct Line {
    Kind kind = Kind::kMessage;
    bool keyed = false;
    uint32_t hash = 0;
    Frequency frequency = 0;
    Timestamp timestamp = 0;
    std::string_view key, mode, callsign1, callsign2;
  };
  // The kind of a line, or false for a line that adds nothing whatever the index holds.
  static bool KindOf(std::string_view toCallsign, std::string_view fromCallsign, Kind& kind);
  // Encodes the line's key at the end of `text`; the views of the result point into it. The
  // key is hashed apart, by Hash().
  static Line Encode(std::string& text, Kind kind, Frequency frequency, std::string_view mode, Timestamp timestamp,
                     std::string_view toCallsign, std::string_view fromCallsign);
  static Line& Hash(Line& line);
  static Line Hashed(Line line) { return Hash(line); }
  // Calls visit(index) with the index the line's kind goes to.
  template <class Visit>
  void WithIndexOf(const Line& line, Visit visit) const;
  void PrefetchSlot(const Line& line) const;
  void PrefetchEntry(const Line& line) const;
  bool AddLine(const Line& line);

  template <typename Record, InternedText Record::*Callsign>
  bool AddToKeyedList(std::vector<std::shared_ptr<Record>>& list, KeyedIndex& index, const Line& line);
  template <typename Record, InternedText Record::*Callsign>
  void IndexKeyedList(const std::vector<std::shared_ptr<Record>>& list, KeyedIndex& index);

  bool AddMessage(const Line& line);
  void IndexMessages();

  // Fills key_ with an unambiguous encoding of the key's parts.
  std::string_view MakeKey(Frequency frequency, std::string_view mode, std::string_view callsign1,
                           std::string_view callsign2 = {});

  // Adds the lines in order, warming the probes of the lines a little ahead.
  void AddAll(std::vector<Line>& lines);
  // On the reading thread: gives the queued lines to the adding thread once it has taken
  // the ones before.
  void HandOff();

  // Lines queued and not yet added. Their texts lie in queuedText_, which never grows while
  // lines are queued (it would move under their views): the lines before a line that does not
  // fit are added or handed over first. Its room is on the heap before a line's text goes in,
  // so swapping it with the text of a chunk handed over moves no byte.
  std::vector<Line> queued_;
  std::string queuedText_;
  struct Pipe;
  Pipe* pipe_ = nullptr;  // while AddWhileReading runs

  DataSetClass& data_;
  KeyIndex<TimeSet> messageIndex_;
  KeyedIndex soundingIndex_;
  KeyedIndex loneToIndex_;
  std::string key_;
  // The new records' texts: the pool is asked once per distinct text of the import.
  InternCache texts_;
};

}  // namespace skein
