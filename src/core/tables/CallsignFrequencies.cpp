/*
 * Finds the frequency keys a callsign is heard on, for the "Associated" page, and passes them to
 * the chosen list. Each path gets the index from CurrentCallsignKeyIndex. Collect fills a KeyList
 * with key numbers and counts, and index.Keys() turns each number back into key text. Offers go
 * through AddChosenFrequency with kChosenLimit, so that call is where keys already listed, or a
 * full list, are turned away.
 */
#include "core/tables/CallsignFrequencies.h"

#include "core/platform/Text.h"
#include "core/state/CallsignKeyIndex.h"
#include "core/tables/ChosenFrequencies.h"

namespace skein {

namespace {

// Offers each key, in order, to the chosen list.
void OfferKeys(WindowState& state, const CallsignKeyIndex& index, const CallsignKeyIndex::KeyList& list) {
  // Each number in list.keys is a position in Keys(). A refused offer does not stop the loop;
  // later keys are still offered.
  for (const int32_t key : list.keys) AddChosenFrequency(state, index.Keys()[static_cast<size_t>(key)], kChosenLimit);
}

}  // namespace

CallsignKeys KeysOfCallsign(WindowState& state, const std::string& callsign) {
  CallsignKeys result;
  // Without a project there is no index to ask, so the result is empty.
  if (!state.theDataSet) return result;
  const CallsignKeyIndex& index = CurrentCallsignKeyIndex(state);
  CallsignKeyIndex::KeyList list;
  index.Collect(callsign, list);
  for (const int32_t key : list.keys) result.keys.push_back(index.Keys()[static_cast<size_t>(key)]);
  result.counts = std::move(list.counts);
  return result;
}

void ListboxAssociatedCallsigns_Change(WindowState& state) {
  ListBox& list = state.ListboxAssociatedOtherFreqsForCall;
  list.DeleteAllRows();
  const int64_t row = state.ListboxAssociatedCallsigns.ListIndex();
  // A negative ListIndex means no row is selected; the list was already emptied above.
  if (row < 0) return;
  const CallsignKeys found = KeysOfCallsign(state, std::string(state.ListboxAssociatedCallsigns.Cell(row, 0)));
  for (size_t i = 0; i < found.keys.size(); ++i) list.AddRow({found.keys[i], IntText(found.counts[i])});
}

void PushButton3_Action(WindowState& state) {
  if (!state.theDataSet) return;
  const ListBox& table = state.ListboxAssociatedCallsigns;
  const CallsignKeyIndex& index = CurrentCallsignKeyIndex(state);
  CallsignKeyIndex::KeyList list;
  // All rows share one KeyList, so a key several callsigns give stays where the first of them put
  // it.
  for (int64_t r = 0; r < table.RowCount(); ++r) index.Collect(table.Cell(r, 0), list);
  OfferKeys(state, index, list);
}

void PushButton4_Action(WindowState& state) {
  if (state.TextField1.empty() || !state.theDataSet) return;
  // One text for the row and for the scan: a row reading "ABC1" lists what ABC1 has.
  const std::string callsign = UpperCase(state.TextField1);
  state.ListboxAssociatedCallsigns.AddRow({callsign});
  const CallsignKeyIndex& index = CurrentCallsignKeyIndex(state);
  CallsignKeyIndex::KeyList list;
  index.Collect(callsign, list);
  OfferKeys(state, index, list);
}

}  // namespace skein
