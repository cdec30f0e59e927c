#pragma once
// The time stamps of one key of the duplicate index, for one question: does any of
// them lie within 30 seconds of t, as |a - b| < 30.0 in double arithmetic?
//
// For a fixed finite t, t - b is monotone in b, so the values within the window form
// one run of the sorted values around t, and t's nearest neighbours on either side
// answer for all of them. A value that is not finite is never within the window of
// anything and is not kept.
//
// One or two values sit in place (most message keys). More are kept sorted: the
// newest ones in a tail of bounded length, older ones in full chunks with their
// maxima beside them. A log in time order only appends to the tail; a log added out
// of order inserts into one bounded chunk and never moves the rest.
//
// A busy log has millions of keys, so the set keeps to 40 bytes: the tail's size and
// room sit beside its values' address, so appending reads the tail's end at once.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/model/Records.h"

namespace skein {

class TimeSet {
 public:
  void Add(Timestamp t);
  // Values in any order, then Finish() once before the next Add or question.
  void AddUnsorted(Timestamp t);
  void Finish();

  bool HasWithinWindow(Timestamp t) const;

 private:
  static constexpr uint32_t kInPlace = 2;
  static constexpr uint32_t kChunk = 256;

  struct Older {
    std::vector<std::vector<Timestamp>> chunks;  // sorted within and across, all below the tail
    std::vector<Timestamp> maxima;               // the last value of each chunk
  };

  bool InPlace() const { return room_ == 0; }
  void LeaveInPlace();
  // True when t needs no more (taken in place, or not finite); otherwise the set is out of its
  // in-place form with Max() raised, and t is still to be stored.
  bool TookInPlace(Timestamp t);
  // `newest`: t is known to be at or above every stored value.
  void AddSorted(Timestamp t, bool newest);
  void InsertIntoOlder(Timestamp t);
  // Moves the first `count` values of the tail into a new last chunk.
  void RetireFromTail(uint32_t count);
  // Room for at least `count` tail values, keeping the ones there.
  void Reserve(uint32_t count);
  void Push(Timestamp t);

  // Once the values have left their place, the first place keeps the largest value: in
  // a log in time order it alone answers.
  Timestamp& Max() { return inPlace_[0]; }
  Timestamp Max() const { return inPlace_[0]; }

  // In place: size_ values in inPlace_, room_ 0. Else size_ values in tail_, room for room_.
  uint32_t size_ = 0;
  uint32_t room_ = 0;
  Timestamp inPlace_[kInPlace] = {};
  std::unique_ptr<Timestamp[]> tail_;
  std::unique_ptr<Older> older_;
};

}  // namespace skein
