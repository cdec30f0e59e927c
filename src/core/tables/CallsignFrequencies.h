#pragma once
// From a callsign to the frequency keys it is heard on, on the "Associated" page: the
// selected association row's keys with their decode counts, and the two buttons that
// offer callsigns' keys to the chosen list. The keys come from the per-callsign index
// (core/state/CallsignKeyIndex.h), in the order the records first give them.

#include <cstdint>
#include <string>
#include <vector>

#include "core/state/WindowState.h"

namespace skein {

// A callsign's keys with the number of its decodes on each, first appearance first.
struct CallsignKeys {
  std::vector<std::string> keys;
  std::vector<int64_t> counts;
};
CallsignKeys KeysOfCallsign(WindowState& state, const std::string& callsign);

// Refills ListboxAssociatedOtherFreqsForCall with the keys of the selected row's
// callsign; empty while no row is selected.
void ListboxAssociatedCallsigns_Change(WindowState& state);
// "Add All": offers the keys of every callsign in the association table, each key once
// where the first of them gives it, to the chosen list (limit 100).
void PushButton3_Action(WindowState& state);
// "Add Callsign": appends the typed text, upper-cased, as a bare row of the association
// table and offers the keys of that upper-cased callsign to the chosen list.
void PushButton4_Action(WindowState& state);

}  // namespace skein
