/*
 * Folds a sounding or lone-TO record into another record with the same frequency, mode and
 * callsign, then drops it from the list and its table. The constructor maps each record to its
 * list position and each shown record to its table rows. It also groups positions by a key built
 * from frequency, mode and callsign, and SetCallsign and Merge keep that grouping current while a
 * batch runs. Finish sorts the survivors' stamps, removes the queued rows and compacts the list,
 * which ends the batch.
 */
#include "ui/lists/RenameMerge.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Text.h"
#include "ui/mainwindow/WindowState.h"

namespace skein {

template <class Record>
RenameMerge<Record>::RenameMerge(std::vector<std::shared_ptr<Record>>& list, ListBox& table, Field callsign)
    : list_(list), table_(table), callsign_(callsign), removed_(list.size(), false) {
  positions_.reserve(list.size());
  keys_.reserve(list.size());
  for (size_t p = 0; p < list.size(); ++p) {
    if (!list[p]) continue;
    positions_.emplace(list[p].get(), p);
    Index(p);
  }
  rows_.reserve(static_cast<size_t>(table.RowCount()));
  for (int64_t r = 0; r < table.RowCount(); ++r) {
    const void* shown = table.RowTagAt(r).get();
    if (!shown) continue;
    // A record shown in several rows keeps its first row in rows_ and the rest in moreRows_, so a
    // count update reaches every row.
    if (!rows_.emplace(shown, r).second) moreRows_.emplace(shown, r);
  }
}

// Frequency bits (with -0 as 0), then the mode's length, the mode and the callsign.
template <class Record>
std::string RenameMerge<Record>::KeyOf(const Record& record) const {
  // -0.0 == 0 holds, so a negative zero is written as +0.0 and matches 0.0.
  const double frequency = record.frequency == 0 ? 0.0 : record.frequency;
  const uint64_t modeLength = record.mode.size();
  // The mode's length comes before the mode so mode and callsign cannot run together: mode AB with
  // callsign C and mode A with callsign BC give different keys.
  std::string key(2 * sizeof(uint64_t), '\0');
  std::memcpy(key.data(), &frequency, sizeof frequency);
  std::memcpy(key.data() + sizeof frequency, &modeLength, sizeof modeLength);
  key += record.mode;
  key += record.*callsign_;
  return key;
}

// A frequency that is not a number equals none, so such a record is never indexed.
template <class Record>
void RenameMerge<Record>::Index(size_t position) {
  const Record& record = *list_[position];
  if (std::isnan(record.frequency)) return;
  auto& positions = keys_[KeyOf(record)];
  // Positions stay ascending, so a key's first entry is its earliest record in the list.
  positions.insert(std::lower_bound(positions.begin(), positions.end(), position), position);
}

template <class Record>
void RenameMerge<Record>::Unindex(size_t position) {
  const Record& record = *list_[position];
  if (std::isnan(record.frequency)) return;
  const auto it = keys_.find(KeyOf(record));
  if (it == keys_.end()) return;
  auto& positions = it->second;
  const auto at = std::lower_bound(positions.begin(), positions.end(), position);
  if (at != positions.end() && *at == position) positions.erase(at);
  // An emptied key is dropped, so Merge never finds a key with no positions.
  if (positions.empty()) keys_.erase(it);
}

template <class Record>
int64_t RenameMerge<Record>::RowOf(const Record* record) const {
  const auto it = rows_.find(record);
  return it == rows_.end() ? -1 : it->second;
}

template <class Record>
void RenameMerge<Record>::SetCallsign(Record& record, std::string callsign) {
  const auto it = positions_.find(&record);
  // The key includes the callsign, so the position is taken out under the old key and put back
  // under the new one; otherwise Merge would still find the record under its old name.
  if (it != positions_.end()) Unindex(it->second);
  record.*callsign_ = std::move(callsign);
  if (it != positions_.end()) Index(it->second);
}

template <class Record>
bool RenameMerge<Record>::Merge(const std::shared_ptr<Record>& record, int64_t row) {
  if (!record || record->timestamps.empty() || std::isnan(record->frequency)) return false;
  // A record missing from positions_ is not in the list or was already folded in this batch.
  const auto own = positions_.find(record.get());
  if (own == positions_.end()) return false;
  const auto key = keys_.find(KeyOf(*record));
  if (key == keys_.end()) return false;
  Record* survivor = nullptr;
  // The survivor is the earliest other position that has the same key.
  for (const size_t p : key->second) {
    if (list_[p].get() != record.get()) {
      survivor = list_[p].get();
      break;
    }
  }
  if (!survivor) return false;

  survivor->timestamps.insert(survivor->timestamps.end(), record->timestamps.begin(), record->timestamps.end());
  // count grows by the number of stamps moved, while the shown cells get the survivor's total
  // number of stamps.
  survivor->count += static_cast<int64_t>(record->timestamps.size());
  touched_.insert(survivor);

  const size_t position = own->second;
  Unindex(position);
  removed_[position] = true;
  positions_.erase(own);
  if (row >= 0) rowsToRemove_.push_back(row);

  const std::string count = IntText(static_cast<int64_t>(survivor->timestamps.size()));
  if (const auto shown = rows_.find(survivor); shown != rows_.end()) table_.SetCell(shown->second, kCountColumn, count);
  const auto [first, last] = moreRows_.equal_range(survivor);
  for (auto it = first; it != last; ++it) table_.SetCell(it->second, kCountColumn, count);
  return true;
}

template <class Record>
void RenameMerge<Record>::Finish() {
  // A survivor's stamps are sorted once here rather than after each fold: nothing reads
  // their order in between, and the sorted result is the same.
  for (Record* survivor : touched_) {
    std::sort(survivor->timestamps.begin(), survivor->timestamps.end());
    if (!survivor->timestamps.empty()) survivor->lastTimestamp = survivor->timestamps.back();
  }
  touched_.clear();
  if (!rowsToRemove_.empty()) table_.RemoveRows(std::move(rowsToRemove_));
  rowsToRemove_.clear();
  size_t kept = 0;
  for (size_t p = 0; p < list_.size(); ++p) {
    if (p < removed_.size() && removed_[p]) continue;
    // Compaction keeps the remaining records in their order.
    if (kept != p) list_[kept] = std::move(list_[p]);
    ++kept;
  }
  list_.resize(kept);
  // The batch is over: positions no longer match the list.
  positions_.clear();
  keys_.clear();
  removed_.assign(list_.size(), false);
}

// The member definitions live in this file, so only these two record types can use the template.
template class RenameMerge<SoundingClass>;
template class RenameMerge<LoneToClass>;

namespace {

template <class Record>
void MergeOne(std::vector<std::shared_ptr<Record>>& list, ListBox& table, std::string Record::*callsign,
              const std::shared_ptr<Record>& record, int64_t row) {
  RenameMerge<Record> merge(list, table, callsign);
  merge.Merge(record, row);
  merge.Finish();
}

}  // namespace

void TryToMergeSoundingsWith(WindowState& state, const std::shared_ptr<SoundingClass>& record, int64_t row) {
  if (!state.theDataSet) return;
  // projectGeneration is bumped whether or not a merge happened, so indexes checked against it are
  // rebuilt.
  MergeOne(state.theDataSet->soundings, state.ListboxSoundings, &SoundingClass::fromCallsign, record, row);
  ++state.projectGeneration;
}

void TryToMergeLoneTosWith(WindowState& state, const std::shared_ptr<LoneToClass>& record, int64_t row) {
  if (!state.theDataSet) return;
  MergeOne(state.theDataSet->loneTos, state.ListboxLoneTo, &LoneToClass::toCallsign, record, row);
  ++state.projectGeneration;
}

}  // namespace skein
