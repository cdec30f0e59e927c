#pragma once
// Folding a renamed sounding or lone TO into the first other record of its list with
// the same frequency (exactly), mode and callsign: the time stamps move over, the
// renamed record leaves the list and its row the table, and the survivor's "Count" cell
// shows its new number of time stamps. A selected row that leaves leaves the survivor's
// row selected.
//
// One RenameMerge serves a whole batch of renames: it indexes the list by
// (frequency, mode, callsign) and the table's rows by record once, so renaming many rows
// costs one pass over the list and the table, not one per row. Rows and list elements
// leave in Finish(), so row numbers taken during the batch stay valid until then.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/model/Records.h"
#include "core/platform/Controls.h"

namespace skein {

struct WindowState;

template <class Record>
class RenameMerge {
 public:
  using Field = InternedText Record::*;
  static constexpr int kCountColumn = 2;

  RenameMerge(std::vector<std::shared_ptr<Record>>& list, ListBox& table, Field callsign);

  // Whether the record is (still) in the list.
  bool InList(const Record* record) const;
  // The first row of the table that shows the record; -1 when none does.
  int64_t RowOf(const Record* record) const;
  // Gives the record a new callsign, keeping the index in step.
  void SetCallsign(Record& record, const InternedText& callsign);
  // Folds the record, shown in `row` (-1: in no row), into the first other record of the
  // list with its frequency, mode and callsign. Nothing happens for a record without
  // time stamps, one that is not in the list (its stamps would be counted twice) or one
  // that matches none. True when it was folded.
  bool Merge(const std::shared_ptr<Record>& record, int64_t row);
  // Removes the folded records and their rows; sorts the survivors' time stamps.
  void Finish();

 private:
  static constexpr size_t kNotInList = static_cast<size_t>(-1);
  // Where a record stands: its first position in the list and the first row showing it.
  struct Place {
    size_t position = kNotInList;
    int64_t row = -1;
  };

  void Index(size_t position);
  void Unindex(size_t position);
  uint64_t KeyOf(const Record& record) const;
  bool SameKey(const Record& a, const Record& b) const;

  std::vector<std::shared_ptr<Record>>& list_;
  ListBox& table_;
  Field callsign_;
  std::unordered_map<const void*, Place> places_;
  // Hash of (frequency, mode, callsign) -> positions; equal hashes are checked field by field.
  std::unordered_multimap<uint64_t, size_t> keys_;
  std::unordered_multimap<const void*, int64_t> moreRows_;  // any further rows showing a record
  std::vector<bool> removed_;
  std::vector<int64_t> rowsToRemove_;
  std::unordered_set<Record*> touched_;
};

extern template class RenameMerge<SoundingClass>;
extern template class RenameMerge<LoneToClass>;

// The merges of one record after its callsign was edited in its table; `row` is the row
// it was edited in. The project's changed flag is left to the caller.
void TryToMergeSoundingsWith(WindowState& state, const std::shared_ptr<SoundingClass>& record, int64_t row);
void TryToMergeLoneTosWith(WindowState& state, const std::shared_ptr<LoneToClass>& record, int64_t row);

}  // namespace skein
