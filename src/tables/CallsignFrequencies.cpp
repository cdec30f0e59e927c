/*
 * Looks up a callsign's frequency keys and counts in the cached CallsignKeyIndex, and fills a
 * listbox or the chosen-frequency list with them. The two button actions gather keys for one
 * callsign or for every listed callsign, taking each key once in first-seen order through a mark
 * per key id. They then offer the keys to AddChosenFrequency with kChosenLimit.
 */
#include "tables/CallsignFrequencies.h"

#include "platform/Text.h"
#include "tables/CallsignKeyIndex.h"
#include "tables/ChosenFrequencies.h"

namespace skein {

namespace {

// Appends the callsign's keys that `seen` lacks to `order`, marking them seen.
void CollectKeys(const CallsignKeyIndex& index, std::string_view callsign, std::vector<char>& seen,
                 std::vector<int32_t>& order) {
  for (const auto& entry : index.Of(callsign)) {
    // seen must be sized to this index's key count, since entry.key is used directly as its
    // position.
    char& mark = seen[static_cast<size_t>(entry.key)];
    if (mark) continue;
    mark = 1;
    order.push_back(entry.key);
  }
}

// Offers each key, in order, to the chosen list.
void OfferKeys(WindowState& state, const CallsignKeyIndex& index, const std::vector<int32_t>& order) {
  for (const int32_t key : order) AddChosenFrequency(state, index.Keys()[static_cast<size_t>(key)], kChosenLimit);
}

}  // namespace

CallsignKeys KeysOfCallsign(WindowState& state, const std::string& callsign) {
  CallsignKeys result;
  // With no project, the result is empty instead of CurrentCallsignKeyIndex throwing.
  if (!state.theDataSet) return result;
  const CallsignKeyIndex& index = CurrentCallsignKeyIndex(state);
  for (const auto& entry : index.Of(callsign)) {
    result.keys.push_back(index.Keys()[static_cast<size_t>(entry.key)]);
    result.counts.push_back(entry.count);
  }
  return result;
}

void ListboxAssociatedCallsigns_Change(WindowState& state) {
  ListBox& list = state.ListboxAssociatedOtherFreqsForCall;
  list.DeleteAllRows();
  const int64_t row = state.ListboxAssociatedCallsigns.ListIndex();
  // With no row selected, the list is left empty.
  if (row < 0) return;
  const CallsignKeys found = KeysOfCallsign(state, state.ListboxAssociatedCallsigns.Cell(row, 0));
  for (size_t i = 0; i < found.keys.size(); ++i) list.AddRow({found.keys[i], IntText(found.counts[i])});
}

void PushButton3_Action(WindowState& state) {
  if (!state.theDataSet) return;
  const ListBox& table = state.ListboxAssociatedCallsigns;
  const CallsignKeyIndex& index = CurrentCallsignKeyIndex(state);
  // One seen vector for all rows, so a key several callsigns share is offered once. Rows with keys
  // k1, k2 and k2, k3 give the order k1, k2, k3.
  std::vector<char> seen(index.Keys().size(), 0);
  std::vector<int32_t> order;
  for (int64_t r = 0; r < table.RowCount(); ++r) CollectKeys(index, table.Cell(r, 0), seen, order);
  OfferKeys(state, index, order);
}

void PushButton4_Action(WindowState& state) {
  if (state.TextField1.empty() || !state.theDataSet) return;
  // One text for the row and for the scan: a row reading "ABC1" lists what ABC1 has.
  const std::string callsign = UpperCase(state.TextField1);
  // The row is added even when the callsign has no keys.
  state.ListboxAssociatedCallsigns.AddRow({callsign});
  const CallsignKeyIndex& index = CurrentCallsignKeyIndex(state);
  std::vector<char> seen(index.Keys().size(), 0);
  std::vector<int32_t> order;
  CollectKeys(index, callsign, seen, order);
  OfferKeys(state, index, order);
}

}  // namespace skein
