/*
 * Rebuilds the project's callsign list, its two count lists and every analysis table from the
 * project's messages. Callsign counts and the frequency census are both computed before anything
 * is written, so an exception from either leaves everything as it was. The three lists are then
 * swapped in together, the tables are emptied, and each table is refilled from the new lists. The
 * association table is updated last, after the lists have been replaced.
 */
#include "core/tables/UpdateTables.h"

#include <functional>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "core/model/FrequencyTexts.h"
#include "core/platform/Text.h"
#include "core/shell/Timestamp.h"
#include "core/tables/AssociationTable.h"
#include "core/tables/CallsignCounts.h"
#include "core/tables/FrequencyCensus.h"

namespace skein {

namespace {

std::string TotalText(int64_t rows) { return "Total: " + IntText(rows); }

void EmptyRebuiltTables(WindowState& state) {
  state.ListboxInput.DeleteAllRows();
  state.ListboxToCallsigns.DeleteAllRows();
  state.ListboxFromCallsigns.DeleteAllRows();
  state.ListboxCallsigns.DeleteAllRows();
  state.ListboxSoundings.DeleteAllRows();
  state.ListboxAllFrequencies.DeleteAllRows();
  state.ListboxAssociatedCallsigns.DeleteAllRows();
}

// Columns 0 to 3 of the message table. Column 4, the network, stays empty for
// FinalizeTables. Each row's texts go straight into the list: no strings per row.
void FillMessageTable(ListBox& table, const std::vector<std::shared_ptr<MessageClass>>& messages) {
  // Null messages are skipped here and in the fill loop, so the reserve matches the rows actually
  // added.
  int64_t rows = 0;
  for (const auto& message : messages) rows += message ? 1 : 0;
  table.Reserve(table.RowCount() + rows);
  FrequencyCellTexts cellTexts;
  std::string time;
  for (const auto& message : messages) {
    if (!message) continue;
    // A time stamp of zero or below shows as an empty time cell rather than a formatted one.
    if (message->timestamp > 0) {
      TimestampText(message->timestamp, time);
    } else {
      time.clear();
    }
    // Each row carries its message as the row's tag alongside the five texts.
    table.AddRow({cellTexts.Get(message->frequency, message->mode), time, message->toCallsign,
                  message->fromCallsign, std::string_view()},
                 message);
  }
}

// Rows in order of first appearance in the role; the count is the callsign's count in it.
void FillRoleTable(ListBox& table, Label& summary, const std::vector<size_t>& rows,
                   const std::vector<std::string>& callsigns, const std::vector<int64_t>& counts) {
  table.Reserve(table.RowCount() + static_cast<int64_t>(rows.size()));
  // The positions index the project's lists, which the caller has just swapped in from the same
  // count as the row-order list.
  for (const size_t position : rows) table.AddRow({callsigns[position], IntText(counts[position])});
  summary.SetText(TotalText(table.RowCount()));
}

void FillCallsignTable(WindowState& state, const DataSetClass& project) {
  const auto& callsigns = project.callsignsInDataSet;
  state.ListboxCallsigns.Reserve(state.ListboxCallsigns.RowCount() + static_cast<int64_t>(callsigns.size()));
  // The callsign list and both count lists come from one CountCallsigns result, so they have the
  // same length and index i is valid in all three.
  for (size_t i = 0; i < callsigns.size(); ++i) {
    state.ListboxCallsigns.AddRow(
        {callsigns[i], IntText(project.numberSentToCallsign[i]), IntText(project.numberSentFromCallsign[i])});
  }
  state.LabelCallsignsSummary.SetText(TotalText(state.ListboxCallsigns.RowCount()));
}

}  // namespace

void UpdateTables(WindowState& state) {
  if (!state.theDataSet) throw std::runtime_error("There is no open project.");
  DataSetClass& project = *state.theDataSet;

  CallsignCounts counts = CountCallsigns(project.messages);
  const FrequencyCensus census = CountFrequencies(project);

  // The three lists change together or not at all.
  project.callsignsInDataSet.swap(counts.callsigns);
  // After these swaps, counts holds the project's previous lists; only its toRows and fromRows are
  // still used below.
  project.numberSentToCallsign.swap(counts.sentTo);
  project.numberSentFromCallsign.swap(counts.sentFrom);

  // Emptying comes before any fill so that no table keeps rows from an earlier run.
  EmptyRebuiltTables(state);
  FillMessageTable(state.ListboxInput, project.messages);
  FillRoleTable(state.ListboxToCallsigns, state.LabelToSummary, counts.toRows, project.callsignsInDataSet,
                project.numberSentToCallsign);
  FillRoleTable(state.ListboxFromCallsigns, state.LabelFromSummary, counts.fromRows, project.callsignsInDataSet,
                project.numberSentFromCallsign);
  FillCallsignTable(state, project);
  FillFrequencyCensusList(state.ListboxAllFrequencies, census);
  UpdateAssociationTable(state);
}

}  // namespace skein
