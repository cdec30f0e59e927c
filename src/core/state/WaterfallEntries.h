#pragma once
// The waterfall's entries rebuilt from the project: one per time stamp of every sounding
// and lone TO and one per message, in time order, with their bounds, the summary line
// above the canvas and the ranges of the two scroll bars.

#include <string>
#include <string_view>

#include "core/model/Records.h"

namespace skein {

struct WindowState;

// Empties the entries, resets the selection and the two filters (keeping the highlight
// colours), adds the kinds of entry the window does not hide, sorts them by time (entries
// with equal time stamps keep their order: soundings, lone TOs, messages, each in list
// order), then writes WaterfallStatusLabel and the ranges of the two waterfall scroll bars.
// Without entries the summary is "-" and both ranges are 0..0.
void UpdateEntries(WindowState& state, WaterfallEntriesClass& entries, const DataSetClass& project);

// The kinds of record the waterfall shows.
struct WaterfallKinds {
  bool froms = true;     // soundings
  bool tos = true;       // lone TOs
  bool messages = true;
  bool operator==(const WaterfallKinds&) const = default;
};
WaterfallKinds ShownWaterfallKinds(const WindowState& state);

// UpdateEntries in two halves, so that the first can run away from the window. The first
// reads the records alone and returns the entries' texts, lists and bounds (the rest of
// the result is default); `callsignsHint` only sizes the text table.
WaterfallEntriesClass ComputeWaterfallEntries(const DataSetClass& project, WaterfallKinds kinds, size_t callsignsHint);
// The second takes over what the first computed into `entries` and does the rest of
// UpdateEntries: selection, filters, summary, scroll ranges, redraw.
void ShowComputedEntries(WindowState& state, WaterfallEntriesClass& entries, WaterfallEntriesClass&& computed);

// Appends one entry and widens the bounds (a value that is not a number widens none).
void AddEntry(WaterfallEntriesClass& entries, double frequency, std::string_view mode, Timestamp timestamp,
              std::string_view fromCallsign, std::string_view toCallsign);

// The summary of the bounds: first and last time, the span in seconds, lowest and highest
// frequency and their distance in kHz.
std::string WaterfallSummary(const WaterfallEntriesClass& entries);

}  // namespace skein
