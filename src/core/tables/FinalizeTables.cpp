#include "core/tables/FinalizeTables.h"

#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/model/FrequencyTexts.h"
#include "core/model/TextTable.h"
#include "core/networks/NetworkLookups.h"
#include "core/platform/Text.h"
#include "core/state/ChainOverlap.h"
#include "core/state/WaterfallEntries.h"
#include "core/state/WindowState.h"
#include "core/tables/RecordTables.h"
#include "core/tables/Statistics.h"

namespace skein {

namespace {

// A million message rows name a few hundred frequency texts: each distinct text is
// hashed into a flat table, so a network's frequencies are kept as numbers.
class MessageRowLookups {
 public:
  explicit MessageRowLookups(size_t networks) : touched_(networks) {}

  // Whether the network at `position` gets the frequency text as new; its list as it stood
  // before the first row counts as present.
  bool IsNewFrequency(size_t position, const std::vector<std::string>& list, std::string_view frequency) {
    if (!touched_[position]) {
      touched_[position] = true;
      for (const auto& present : list) present_.insert(Key(position, present));
    }
    return present_.insert(Key(position, frequency)).second;
  }

  bool Touched(size_t position) const { return touched_[position]; }

 private:
  uint64_t Key(size_t position, std::string_view frequency) {
    return static_cast<uint64_t>(position) << 32 | frequencies_.Intern(frequency);
  }

  TextTable frequencies_;
  std::vector<bool> touched_;
  std::unordered_set<uint64_t> present_;  // (network position, frequency number)
};

// Counts per callsign numbered in order of first appearance: hashed once per cell into a
// flat table, and moved into the project's map once per callsign in the same order.
class DecodeCounter {
 public:
  explicit DecodeCounter(size_t expectedCallsigns) {
    callsigns_.Reserve(expectedCallsigns);
    counts_.reserve(expectedCallsigns);
  }
  void Prefetch(std::string_view callsign) const { callsigns_.Prefetch(callsign); }
  void Add(std::string_view callsign, double n) {
    const uint32_t id = callsigns_.Intern(callsign);
    if (id == counts_.size()) {
      counts_.push_back(SaturatingToInt64(n));
    } else {
      counts_[id] = SaturatingToInt64(static_cast<double>(counts_[id]) + n);
    }
  }
  void MoveInto(DecodeCounts& map) const {
    map.reserve(callsigns_.Size());
    for (uint32_t id = 0; id < callsigns_.Size(); ++id) map.try_emplace(std::string(callsigns_.Text(id)), counts_[id]);
  }

 private:
  TextTable callsigns_;
  std::vector<int64_t> counts_;
};

}  // namespace

void FillMessageNetworkColumn(WindowState& state) { FillMessageNetworkColumn(state, CallsignNetworkIndex(*state.theDataSet)); }

void FillMessageNetworkColumn(WindowState& state, const CallsignNetworkIndex& index) {
  auto& networks = state.theDataSet->networks;
  ListBox& table = state.ListboxInput;
  MessageRowLookups lookups(networks.size());
  for (int64_t row = 0; row < table.RowCount(); ++row) {
    const std::string_view to = table.Cell(row, 2);
    const int64_t position = index.IndexOf(to);
    const auto message = std::static_pointer_cast<MessageClass>(table.RowTagAt(row));
    if (position < 0) {
      table.SetCell(row, 4, "Network ?");
      // The message must not keep the number of a network it no longer belongs to.
      if (message) message->networkNumber = -1;
      continue;
    }
    NetworkClass& network = *networks[static_cast<size_t>(position)];
    table.SetCell(row, 4, network.name);
    // The network at `position` carries the number NetworkOf(to) gives, so no second look-up.
    if (message) message->networkNumber = network.number;
    const std::string_view frequency = table.Cell(row, 0);
    if (lookups.IsNewFrequency(static_cast<size_t>(position), network.frequencyStrings, frequency)) {
      network.frequencyStrings.emplace_back(frequency);
    }
  }
  // Sorting once per network after the last row gives the order of sorting after every row.
  for (size_t p = 0; p < networks.size(); ++p) {
    if (lookups.Touched(p)) SortFrequencyStrings(networks[p]->frequencyStrings);
  }
  state.LabelInputSummary.SetText(IntText(table.RowCount()) + " messages");
}

void CountDecodesPerCallsign(WindowState& state) {
  auto& decodes = state.theDataSet->decodesPerCallsign;
  if (!decodes) decodes.emplace();
  decodes->clear();
  DecodeCounter counter(state.theDataSet->callsignsInDataSet.size());
  for (const ListBox* table : {&state.ListboxSoundings, &state.ListboxLoneTo}) {
    for (int64_t row = 0; row < table->RowCount(); ++row) counter.Add(table->Cell(row, 1), ToNumber(table->Cell(row, 2)));
  }
  const ListBox& messages = state.ListboxInput;
  constexpr int64_t kAhead = 8;
  for (int64_t row = 0; row < messages.RowCount(); ++row) {
    if (row + kAhead < messages.RowCount()) {
      counter.Prefetch(messages.Cell(row + kAhead, 2));
      counter.Prefetch(messages.Cell(row + kAhead, 3));
    }
    counter.Add(messages.Cell(row, 2), 1);
    counter.Add(messages.Cell(row, 3), 1);
  }
  counter.MoveInto(*decodes);
}

void FinalizeTables(WindowState& state) { FinalizeTables(state, nullptr); }

void FinalizeTables(WindowState& state, ChainOverlap* overlap) {
  // None of the first five steps changes a member or a number, so one index serves them all.
  const CallsignNetworkIndex index(*state.theDataSet);
  FillMessageNetworkColumn(state, index);
  FillCallsignNetworksTable(state);
  FillCallsignPairsTable(state);
  FillSoundingsTable(state, index);
  FillLoneToTable(state, index);
  DataSetClass& project = *state.theDataSet;
  if (!project.waterfallEntries) project.waterfallEntries = std::make_shared<WaterfallEntriesClass>();
  if (overlap) {
    overlap->UpdateEntries(state, *project.waterfallEntries);
  } else {
    UpdateEntries(state, *project.waterfallEntries, project);
  }
  CountDecodesPerCallsign(state);
  UpdateTimeFrequencyStatisticsListbox(state);
}

}  // namespace skein
