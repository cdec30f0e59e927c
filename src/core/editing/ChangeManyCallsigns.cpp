/*
 * Renames the callsign of rows chosen in one of the record tables. CollectSelectedRows takes the
 * selection as row numbers plus the record each row is tagged with. DoRename later applies a new
 * callsign to those records: soundings and lone TOs go through RenameMerge, while message TO or
 * FROM fields are set directly. Records that have left the project since the selection was taken
 * are passed over.
 */
#include "core/editing/ChangeManyCallsigns.h"

#include <unordered_map>
#include <unordered_set>

#include "core/editing/EmptyCallsign.h"
#include "core/editing/RenameMerge.h"
#include "core/state/WindowState.h"

namespace skein {

namespace {

constexpr int kRecordCallsignColumn = 1;
constexpr int kMessageToColumn = 2;
constexpr int kMessageFromColumn = 3;

template <class Record>
void RenameAndMerge(std::vector<std::shared_ptr<Record>>& list, ListBox& table, InternedText Record::*callsign,
                    const std::vector<RowTag>& records, const std::string& newCallsign) {
  RenameMerge<Record> merge(list, table, callsign);
  const InternedText newText(newCallsign);  // interned once, not per record
  for (const RowTag& tag : records) {
    const auto record = std::static_pointer_cast<Record>(tag);
    // Records removed from the list since the selection was taken are skipped.
    if (!record || !merge.InList(record.get())) continue;
    merge.SetCallsign(*record, newText);
    const int64_t row = merge.RowOf(record.get());
    // The callsign cell is rewritten before Merge receives the row; a record with no row (-1)
    // changes only in the list.
    if (row >= 0) table.SetCell(row, kRecordCallsignColumn, newCallsign);
    merge.Merge(record, row);
  }
  merge.Finish();
}

// Messages never merge: each chosen message still in the project gets the field and its
// row the cell. One pass over the project and one over the table find them.
void RenameMessages(DataSetClass& project, ListBox& table, InternedText MessageClass::*field, int column,
                    const std::vector<RowTag>& records, const std::string& newCallsign) {
  // Maps each chosen message to its first table row; duplicate tags collapse to one entry.
  std::unordered_map<const void*, int64_t> rowOf;  // -1: chosen, no row yet
  rowOf.reserve(records.size());
  for (const RowTag& tag : records) {
    if (tag) rowOf.emplace(tag.get(), -1);
  }
  const InternedText newText(newCallsign);  // interned once, not per message
  std::unordered_set<const void*> inProject;
  inProject.reserve(rowOf.size());
  for (const auto& message : project.messages) {
    if (rowOf.count(message.get())) inProject.insert(message.get());
  }
  for (int64_t r = 0; r < table.RowCount(); ++r) {
    const auto it = rowOf.find(table.RowTagAt(r).get());
    // The check it->second < 0 keeps the first row a message appears on when it is shown more than
    // once.
    if (it != rowOf.end() && it->second < 0) it->second = r;
  }
  for (const RowTag& tag : records) {
    // Messages deleted from the project since the selection was taken are not written to, even
    // though the tag still holds them.
    if (!tag || !inProject.count(tag.get())) continue;
    static_cast<MessageClass*>(tag.get())->*field = newText;
    if (const int64_t row = rowOf[tag.get()]; row >= 0) table.SetCell(row, column, newCallsign);
  }
}

}  // namespace

RenameRequest CollectSelectedRows(const ListBox& table, RenameKind kind) {
  RenameRequest request;
  request.kind = kind;
  const auto ranges = table.SelectedRanges();
  for (auto range = ranges.rbegin(); range != ranges.rend(); ++range) {
    // Ranges are walked last to first and each from its last row up, so ranges (1, 2) and (5, 6)
    // give rows 6, 5, 2, 1.
    for (int64_t r = range->second; r >= range->first; --r) {
      request.rows.push_back(r);
      request.records.push_back(table.RowTagAt(r));
    }
  }
  return request;
}

void DoRename(WindowState& state, const RenameRequest& request, const std::string& newCallsign) {
  // An empty callsign or no open project returns before anything is touched, and shows no message.
  if (IsEmptyCallsign(newCallsign) || !state.theDataSet) return;
  DataSetClass& project = *state.theDataSet;
  switch (request.kind) {
    case RenameKind::Soundings:
      RenameAndMerge(project.soundings, state.ListboxSoundings, &SoundingClass::fromCallsign, request.records,
                     newCallsign);
      break;
    case RenameKind::LoneTos:
      RenameAndMerge(project.loneTos, state.ListboxLoneTo, &LoneToClass::toCallsign, request.records, newCallsign);
      break;
    case RenameKind::MessageTos:
      RenameMessages(project, state.ListboxInput, &MessageClass::toCallsign, kMessageToColumn, request.records,
                     newCallsign);
      break;
    case RenameKind::MessageFroms:
      RenameMessages(project, state.ListboxInput, &MessageClass::fromCallsign, kMessageFromColumn, request.records,
                     newCallsign);
      break;
    case RenameKind::None:
      return;
  }
  // Reached for every kind but None, whether or not a chosen record was still present.
  project.dirty = true;
  ++state.projectGeneration;
}

}  // namespace skein
