/*
 * Folds renamed soundings or lone TOs into matching records of their list. The constructor maps
 * each record pointer to its list position and table rows, and indexes positions by a key hash.
 * SetCallsign keeps that index in step with a rename, Merge moves stamps and queues removals, and
 * Finish applies them and drops every index. So a batch runs the constructor, then any SetCallsign
 * and Merge calls, then one Finish.
 */
#include "core/editing/RenameMerge.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string_view>

#include "core/platform/Text.h"
#include "core/state/WindowState.h"

namespace skein {

template <class Record>
RenameMerge<Record>::RenameMerge(std::vector<std::shared_ptr<Record>>& list, ListBox& table, Field callsign)
    : list_(list), table_(table), callsign_(callsign), removed_(list.size(), false) {
  table.ForgetFolds();
  places_.reserve(list.size());
  keys_.reserve(list.size());
  for (size_t p = 0; p < list.size(); ++p) {
    if (!list[p]) continue;
    // A pointer listed twice keeps its first position and is indexed only once, so its stamps
    // cannot be found as a second match.
    Place& place = places_[list[p].get()];
    if (place.position != kNotInList) continue;
    place.position = p;
    Index(p);
  }
  for (int64_t r = 0; r < table.RowCount(); ++r) {
    const void* shown = table.RowTagAt(r).get();
    if (!shown) continue;
    Place& place = places_[shown];
    if (place.row < 0) {
      place.row = r;
    } else {
      // Rows after the first that show the same record go to moreRows_, so Merge can update every
      // Count cell of a survivor.
      moreRows_.emplace(shown, r);
    }
  }
}

// Frequency (with -0 as 0), mode and callsign.
template <class Record>
uint64_t RenameMerge<Record>::KeyOf(const Record& record) const {
  // SameKey compares with ==, where -0.0 equals 0.0, but their bit patterns differ; turning -0
  // into 0 before hashing keeps equal keys in one bucket.
  const double frequency = record.frequency == 0 ? 0.0 : record.frequency;
  uint64_t bits = 0;
  std::memcpy(&bits, &frequency, sizeof bits);
  uint64_t h = std::hash<uint64_t>{}(bits);
  h ^= std::hash<std::string_view>{}(record.mode) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  h ^= std::hash<std::string_view>{}(record.*callsign_) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h;
}

template <class Record>
bool RenameMerge<Record>::SameKey(const Record& a, const Record& b) const {
  return a.frequency == b.frequency && SameText(a.mode, b.mode) && SameText(a.*callsign_, b.*callsign_);
}

// A frequency that is not a number equals none, so such a record is never indexed.
template <class Record>
void RenameMerge<Record>::Index(size_t position) {
  const Record& record = *list_[position];
  if (std::isnan(record.frequency)) return;
  keys_.emplace(KeyOf(record), position);
}

template <class Record>
void RenameMerge<Record>::Unindex(size_t position) {
  const Record& record = *list_[position];
  if (std::isnan(record.frequency)) return;
  const auto [first, last] = keys_.equal_range(KeyOf(record));
  for (auto it = first; it != last; ++it) {
    if (it->second == position) {
      keys_.erase(it);
      return;
    }
  }
}

template <class Record>
bool RenameMerge<Record>::InList(const Record* record) const {
  const auto it = places_.find(record);
  return it != places_.end() && it->second.position != kNotInList;
}

template <class Record>
int64_t RenameMerge<Record>::RowOf(const Record* record) const {
  const auto it = places_.find(record);
  return it == places_.end() ? -1 : it->second.row;
}

template <class Record>
void RenameMerge<Record>::SetCallsign(Record& record, const InternedText& callsign) {
  const bool inList = InList(&record);
  const size_t position = inList ? places_[&record].position : kNotInList;
  // The key includes the callsign, so the entry leaves under the old key and returns under the new
  // one; otherwise Merge would search the new key and miss this record.
  if (inList) Unindex(position);
  record.*callsign_ = callsign;
  if (inList) Index(position);
}

template <class Record>
bool RenameMerge<Record>::Merge(const std::shared_ptr<Record>& record, int64_t row) {
  if (!record || record->timestamps.empty() || std::isnan(record->frequency) || !InList(record.get())) return false;
  Place& own = places_[record.get()];
  // The first other record of the list with the same key.
  size_t found = kNotInList;
  const auto [first, last] = keys_.equal_range(KeyOf(*record));
  for (auto it = first; it != last; ++it) {
    const size_t p = it->second;
    // keys_ yields equal hashes in no set order, so the lowest position is kept; a hash match is
    // confirmed field by field, and the record itself is skipped.
    if (p < found && list_[p].get() != record.get() && SameKey(*list_[p], *record)) found = p;
  }
  if (found == kNotInList) return false;
  Record* survivor = list_[found].get();

  survivor->timestamps.insert(survivor->timestamps.end(), record->timestamps.begin(), record->timestamps.end());
  // count grows by the moved stamps. Example: a survivor with 3 stamps that absorbs a record with
  // 2 ends with 5 stamps, and its Count cells below show 5.
  survivor->count += static_cast<int64_t>(record->timestamps.size());
  touched_.insert(survivor);

  Unindex(own.position);
  removed_[own.position] = true;
  // With its position cleared, InList is false for the folded record, so a second Merge of it
  // returns false and its stamps are not added twice.
  own.position = kNotInList;
  own.row = -1;
  if (row >= 0) {
    rowsToRemove_.push_back(row);
    table_.NoteFolded(record, list_[found]);
    // A selected row's record went into the survivor, and the user's place goes with it.
    if (const int64_t shown = RowOf(survivor); shown >= 0 && table_.Selected(row)) table_.SetSelected(shown, true);
  }

  const std::string count = IntText(static_cast<int64_t>(survivor->timestamps.size()));
  if (const int64_t shown = RowOf(survivor); shown >= 0) table_.SetCell(shown, kCountColumn, count);
  const auto [more, end] = moreRows_.equal_range(survivor);
  for (auto it = more; it != end; ++it) table_.SetCell(it->second, kCountColumn, count);
  return true;
}

template <class Record>
void RenameMerge<Record>::Finish() {
  // A survivor's stamps are sorted once here rather than after each fold: nothing reads
  // their order in between, and the sorted result is the same.
  for (Record* survivor : touched_) {
    // A stamp read from a damaged file may be NaN, which plain < cannot order: such stamps
    // go last, as the waterfall's entries keep them.
    std::sort(survivor->timestamps.begin(), survivor->timestamps.end(),
              [](double a, double b) { return a < b || (!std::isnan(a) && std::isnan(b)); });
    // The sort puts NaN stamps at the back, so lastTimestamp is NaN whenever the survivor holds
    // any.
    if (!survivor->timestamps.empty()) survivor->lastTimestamp = survivor->timestamps.back();
  }
  touched_.clear();
  if (!rowsToRemove_.empty()) table_.RemoveRows(std::move(rowsToRemove_));
  rowsToRemove_.clear();
  size_t kept = 0;
  for (size_t p = 0; p < list_.size(); ++p) {
    // Elements added to the list after construction lie past removed_ and are always kept; the
    // rest close up in their old order.
    if (p < removed_.size() && removed_[p]) continue;
    if (kept != p) list_[kept] = std::move(list_[p]);
    ++kept;
  }
  list_.resize(kept);
  // The batch is over: positions no longer match the list.
  places_.clear();
  keys_.clear();
  removed_.assign(list_.size(), false);
}

template class RenameMerge<SoundingClass>;
template class RenameMerge<LoneToClass>;

namespace {

template <class Record>
void MergeOne(std::vector<std::shared_ptr<Record>>& list, ListBox& table, InternedText Record::*callsign,
              const std::shared_ptr<Record>& record, int64_t row) {
  // Each call indexes the whole list and table for a single record, which costs one pass over each
  // per rename.
  RenameMerge<Record> merge(list, table, callsign);
  merge.Merge(record, row);
  merge.Finish();
}

}  // namespace

void TryToMergeSoundingsWith(WindowState& state, const std::shared_ptr<SoundingClass>& record, int64_t row) {
  // Without a data set nothing changes, not even the generation.
  if (!state.theDataSet) return;
  MergeOne(state.theDataSet->soundings, state.ListboxSoundings, &SoundingClass::fromCallsign, record, row);
  // The generation advances even when no record was folded.
  ++state.projectGeneration;
}

void TryToMergeLoneTosWith(WindowState& state, const std::shared_ptr<LoneToClass>& record, int64_t row) {
  if (!state.theDataSet) return;
  MergeOne(state.theDataSet->loneTos, state.ListboxLoneTo, &LoneToClass::toCallsign, record, row);
  ++state.projectGeneration;
}

}  // namespace skein
