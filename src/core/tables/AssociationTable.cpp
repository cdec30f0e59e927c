#include "core/tables/AssociationTable.h"

#include <algorithm>
#include <array>
#include <bit>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/model/FrequencyTexts.h"
#include "core/platform/NumericCells.h"
#include "core/platform/Text.h"
#include "core/tables/IdTable.h"

namespace skein {

namespace {

// Counts per callsign and chosen key position. Callsigns get their rows in the order
// they are first met; a record finds its chosen positions through its channel, so the
// key text of a channel is made once, not once per record.
class AssociationCounter {
 public:
  explicit AssociationCounter(const std::vector<std::string>& chosenKeys) : keyCount_(chosenKeys.size()) {
    for (size_t k = 0; k < chosenKeys.size(); ++k) positionsOfKey_[chosenKeys[k]].push_back(k);
  }

  // The chosen positions whose key is the record's own key; null when there are none.
  const std::vector<size_t>* Positions(double frequency, const std::string& mode) {
    const uint64_t bits = std::bit_cast<uint64_t>(frequency);
    const int32_t id = channelIds_.Intern(
        IdTable::Mix(bits) ^ std::hash<std::string_view>{}(mode),
        [&](int32_t c) { return channels_[size_t(c)].bits == bits && SameText(channels_[size_t(c)].mode, mode); },
        [&] {
          const auto found = positionsOfKey_.find(FrequencyKey(frequency, mode));
          channels_.push_back({bits, mode, found == positionsOfKey_.end() ? nullptr : &found->second});
          return static_cast<int32_t>(channels_.size() - 1);
        });
    return channels_[size_t(id)].positions;
  }

  void Add(const std::string& callsign, size_t position, int64_t amount) {
    auto& counts = counts_[Row(callsign)];
    for (auto& entry : counts) {
      if (entry.position == position) {
        entry.count = SaturatingAdd(entry.count, amount);
        return;
      }
    }
    counts.push_back({position, amount});
  }

  size_t Rows() const { return callsigns_.size(); }
  std::string_view Callsign(size_t row) const { return callsigns_[row]; }
  // The row's count on each chosen key, 0 where it has none.
  void Counts(size_t row, std::vector<int64_t>& dense) const {
    dense.assign(keyCount_, 0);
    for (const auto& entry : counts_[row]) dense[entry.position] = entry.count;
  }

 private:
  // A callsign is heard on a few of the chosen keys: its counts are kept by key, not in
  // a full row per callsign, which at 20,000 callsigns by 100 keys is memory to fault in.
  struct KeyCount {
    size_t position;
    int64_t count;
  };

  size_t Row(const std::string& callsign) {
    const int32_t row = rowIds_.Intern(
        std::hash<std::string_view>{}(callsign), [&](int32_t r) { return SameText(callsigns_[size_t(r)], callsign); },
        [&] {
          callsigns_.push_back(callsign);
          counts_.emplace_back();
          return static_cast<int32_t>(callsigns_.size() - 1);
        });
    return static_cast<size_t>(row);
  }

  struct Channel {
    uint64_t bits;
    std::string_view mode;  // views the record's text for the length of the step
    const std::vector<size_t>* positions;
  };

  size_t keyCount_;
  std::unordered_map<std::string, std::vector<size_t>> positionsOfKey_;
  std::vector<Channel> channels_;
  IdTable channelIds_;
  std::vector<std::string_view> callsigns_;  // views the records' texts for the length of the step
  std::vector<std::vector<KeyCount>> counts_;  // by row
  IdTable rowIds_;
};

void CountRecords(const DataSetClass& project, AssociationCounter& counter) {
  for (const auto& m : project.messages) {
    if (!m) continue;
    const auto* positions = counter.Positions(m->frequency, m->mode);
    if (!positions) continue;
    for (const size_t k : *positions) {
      counter.Add(m->fromCallsign, k, 1);
      counter.Add(m->toCallsign, k, 1);
    }
  }
  for (const auto& s : project.soundings) {
    if (!s) continue;
    if (const auto* positions = counter.Positions(s->frequency, s->mode)) {
      for (const size_t k : *positions) counter.Add(s->fromCallsign, k, s->count);
    }
  }
  for (const auto& l : project.loneTos) {
    if (!l) continue;
    if (const auto* positions = counter.Positions(l->frequency, l->mode)) {
      for (const size_t k : *positions) counter.Add(l->toCallsign, k, l->count);
    }
  }
}

// Most cells hold small counts, and a 20,000-callsign table has two million of them:
// their texts are made once.
class CountTexts {
 public:
  CountTexts() {
    for (int64_t i = 0; i < static_cast<int64_t>(small_.size()); ++i) small_[static_cast<size_t>(i)] = IntText(i);
  }
  // The text of a count; a large one is made in `spare`, whose texts must not move while the
  // view is in use.
  std::string_view Of(int64_t count, std::vector<std::string>& spare) const {
    if (count >= 0 && count < static_cast<int64_t>(small_.size())) return small_[static_cast<size_t>(count)];
    spare.push_back(IntText(count));
    return spare.back();
  }

 private:
  std::array<std::string, 256> small_;
};

void AppendRows(ListBox& table, const AssociationCounter& counter, size_t keyCount, int64_t minimum) {
  const CountTexts texts;
  std::vector<int64_t> counts;
  std::vector<std::string_view> cells;
  std::vector<std::string> largeCounts;
  table.Reserve(table.RowCount() + static_cast<int64_t>(counter.Rows()));
  for (size_t row = 0; row < counter.Rows(); ++row) {
    counter.Counts(row, counts);
    int64_t hits = 0;
    for (const int64_t count : counts) hits += count > 0 ? 1 : 0;
    if (hits < minimum) continue;
    cells.clear();
    largeCounts.clear();
    largeCounts.reserve(counts.size());  // no regrowth: the views into it stay put
    cells.reserve(keyCount + 1);
    cells.push_back(counter.Callsign(row));
    for (const int64_t count : counts) cells.push_back(texts.Of(count, largeCounts));
    table.AddRow(std::span<const std::string_view>(cells));
  }
}

}  // namespace

void UpdateAssociationTable(WindowState& state) {
  ListBox& table = state.ListboxAssociatedCallsigns;
  ListBox& chosen = state.ListboxAssociatedFreqs;
  const int keyColumns = std::max(table.ColumnCount() - 1, 0);
  for (int c = 1; c <= keyColumns; ++c) table.SetHeading(c, " ");
  table.SetHeading(0, "Callsign");

  chosen.SetSortedColumn(0, true);
  chosen.Sort();
  std::vector<std::string> keys;
  for (int64_t r = 0; r < chosen.RowCount() && r < keyColumns; ++r) {
    keys.emplace_back(chosen.Cell(r, 0));
    table.SetHeading(static_cast<int>(r) + 1, keys.back());
  }
  if (keys.empty() || !state.theDataSet) return;

  AssociationCounter counter(keys);
  CountRecords(*state.theDataSet, counter);
  const int64_t minimum = SaturatingToInt64(ToNumber(state.PopupMenuMinNumReqAssociated.Text()));
  AppendRows(table, counter, keys.size(), minimum);
}

bool ListboxAssociatedCallsigns_CompareRows(const ListBox& list, int64_t row1, int64_t row2, int column,
                                            int& result) {
  if (column <= 0) return false;
  result = CompareNumericCells(list, row1, row2, column);
  return true;
}

}  // namespace skein
