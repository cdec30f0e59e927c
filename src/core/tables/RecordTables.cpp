#include "core/tables/RecordTables.h"

#include <memory>
#include <string>
#include <string_view>

#include "core/model/FrequencyTexts.h"
#include "core/networks/NetworkLookups.h"
#include "core/platform/Text.h"
#include "core/state/WindowState.h"

namespace skein {

namespace {

// Soundings and lone TOs differ only in the callsign field, the table and the label's word.
template <class Record>
void FillRecordTable(WindowState& state, const CallsignNetworkIndex& index,
                     const std::vector<std::shared_ptr<Record>>& records, InternedText Record::*callsign,
                     ListBox& table, Label& summary, const char* word) {
  const auto& networks = state.theDataSet->networks;
  table.DeleteAllRows();
  table.Reserve(static_cast<int64_t>(records.size()));
  int64_t total = 0;
  FrequencyCellTexts cellTexts;
  for (const auto& record : records) {
    const std::string& name = (*record).*callsign;
    const int64_t position = index.IndexOf(name);
    table.AddRow({cellTexts.Get(record->frequency, record->mode), name, IntText(record->count),
                  position >= 0 ? std::string_view(networks[static_cast<size_t>(position)]->name) : std::string_view()},
                 record);
    total += static_cast<int64_t>(record->timestamps.size());
  }
  summary.SetText(IntText(total) + word);
}

}  // namespace

void FillCallsignNetworksTable(WindowState& state) {
  ListBox& table = state.ListboxCallsignsNetworks;
  table.DeleteAllRows();
  // Exact, so a million-row list is not copied while it grows.
  size_t rows = 0;
  for (const auto& network : state.theDataSet->networks) rows += network->members.size();
  table.Reserve(static_cast<int64_t>(rows));
  // A busy band gives a million rows among a few hundred networks: a row stores its callsign
  // only, and the network's name, as it stands now, is kept once per network and reached
  // through the row's tag.
  for (const auto& network : state.theDataSet->networks) {
    const auto name = std::make_shared<std::string>(network->name);
    for (const auto& member : network->members) table.AddRow({std::string_view(member)}, name);
  }
  table.SetCellSource([](const ListBox& list, int64_t row, int column) -> std::string_view {
    const auto* name = static_cast<const std::string*>(list.RowTagAt(row).get());
    return column == 1 && name ? std::string_view(*name) : std::string_view();
  });
}

void FillCallsignPairsTable(WindowState& state) {
  ListBox& table = state.ListboxCallsignPairsToMerge;
  table.DeleteAllRows();
  for (const auto& pair : state.theDataSet->callsignPairsToMerge) table.AddRow({pair->callsign1, pair->callsign2}, pair);
}

void FillSoundingsTable(WindowState& state, const CallsignNetworkIndex& index) {
  FillRecordTable(state, index, state.theDataSet->soundings, &SoundingClass::fromCallsign, state.ListboxSoundings,
                  state.LabelSoundingsSummary, " FROMs");
}

void FillLoneToTable(WindowState& state, const CallsignNetworkIndex& index) {
  FillRecordTable(state, index, state.theDataSet->loneTos, &LoneToClass::toCallsign, state.ListboxLoneTo,
                  state.LabelLoneToSummary, " TOs");
}

void FillSoundingsTable(WindowState& state) { FillSoundingsTable(state, CallsignNetworkIndex(*state.theDataSet)); }

void FillLoneToTable(WindowState& state) { FillLoneToTable(state, CallsignNetworkIndex(*state.theDataSet)); }

}  // namespace skein
