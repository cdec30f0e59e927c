#include "core/state/WaterfallEntries.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

#include "core/model/FrequencyTexts.h"
#include "core/platform/Text.h"
#include "core/shell/Timestamp.h"
#include "core/state/WaterfallRedraw.h"
#include "core/state/WaterfallTexts.h"
#include "core/state/WindowState.h"

namespace skein {

namespace {

constexpr double kNoLowBound = 9.9e31;
constexpr double kNoHighBound = -10;

// Puts entry order[i] at i for the three lists together, one cycle of the permutation at a
// time: no second copy of any list. `order` is used up (each visited place is marked).
void PermuteInPlace(WaterfallEntriesClass& e, std::vector<uint32_t>& order) {
  constexpr uint32_t kDone = UINT32_MAX;
  for (size_t start = 0; start < order.size(); ++start) {
    if (order[start] == kDone) continue;
    const double timestamp = e.timestamps[start];
    const double frequency = e.frequencies[start];
    const WaterfallEntriesClass::Names names = e.names[start];
    size_t at = start;
    while (order[at] != start) {
      const size_t from = order[at];
      e.timestamps[at] = e.timestamps[from];
      e.frequencies[at] = e.frequencies[from];
      e.names[at] = e.names[from];
      order[at] = kDone;
      at = from;
    }
    e.timestamps[at] = timestamp;
    e.frequencies[at] = frequency;
    e.names[at] = names;
    order[at] = kDone;
  }
}

using TimeKey = std::pair<double, uint32_t>;

// A time stamp that is not a number sorts as +inf, after every real one.
double SortKey(double t) { return std::isnan(t) ? INFINITY : t; }

// The entries [first, last) in stable time order, as (key, index): an empty list when they
// already stand in that order, so that a part in order costs no keys at all.
std::vector<TimeKey> SortedPart(const std::vector<double>& timestamps, size_t first, size_t last) {
  bool inOrder = true;
  for (size_t i = first + 1; i < last && inOrder; ++i) inOrder = SortKey(timestamps[i - 1]) <= SortKey(timestamps[i]);
  if (inOrder) return {};
  std::vector<TimeKey> keys(last - first);
  for (size_t i = first; i < last; ++i) keys[i - first] = {SortKey(timestamps[i]), static_cast<uint32_t>(i)};
  // The index breaks ties, which keeps equal time stamps in the order they were added.
  std::sort(keys.begin(), keys.end());
  return keys;
}

// Stable time order; a time stamp that is not a number goes last. The messages, added from
// `firstMessage` on, mostly come in log order already: the two parts are put in order
// apart, keys made only for a part out of order, and merged.
void SortByTime(WaterfallEntriesClass& e, size_t firstMessage) {
  const size_t n = e.timestamps.size();
  bool inOrder = true;
  for (size_t i = 1; i < n && inOrder; ++i) inOrder = e.timestamps[i - 1] <= e.timestamps[i];
  if (inOrder && (n == 0 || !std::isnan(e.timestamps[0]))) return;
  std::vector<TimeKey> records = SortedPart(e.timestamps, 0, firstMessage);
  std::vector<TimeKey> messages = SortedPart(e.timestamps, firstMessage, n);
  // A part in order reads its keys from the entries themselves.
  auto at = [&](const std::vector<TimeKey>& keys, size_t first, size_t k) {
    return keys.empty() ? TimeKey{SortKey(e.timestamps[first + k]), static_cast<uint32_t>(first + k)} : keys[k];
  };
  // No two keys are equal (the index differs), so merging the sorted parts gives the order
  // of sorting the whole.
  std::vector<uint32_t> order;
  order.reserve(n);
  size_t a = 0, b = 0;
  const size_t aEnd = firstMessage, bEnd = n - firstMessage;
  while (a < aEnd && b < bEnd) {
    const TimeKey ka = at(records, 0, a), kb = at(messages, firstMessage, b);
    if (kb < ka) {
      order.push_back(kb.second);
      ++b;
    } else {
      order.push_back(ka.second);
      ++a;
    }
  }
  for (; a < aEnd; ++a) order.push_back(at(records, 0, a).second);
  for (; b < bEnd; ++b) order.push_back(at(messages, firstMessage, b).second);
  // Freed before the lists move: the peak of a big add.
  std::vector<TimeKey>().swap(records);
  std::vector<TimeKey>().swap(messages);
  PermuteInPlace(e, order);
}

void Append(WaterfallEntriesClass& e, double frequency, Timestamp timestamp, WaterfallEntriesClass::Names names) {
  e.frequencies.push_back(frequency);
  e.timestamps.push_back(timestamp);
  e.names.push_back(names);
  if (timestamp > e.maxTimestamp) e.maxTimestamp = timestamp;
  if (timestamp < e.minTimestamp) e.minTimestamp = timestamp;
  if (frequency > e.maxFrequency) e.maxFrequency = frequency;
  if (frequency < e.minFrequency) e.minFrequency = frequency;
}

// Numbers the modes of consecutive records, which mostly repeat, without hashing each.
class ModeIds {
 public:
  explicit ModeIds(TextTable& texts) : texts_(texts) {}
  uint32_t Of(const std::string& mode) {
    if (last_ == nullptr || *last_ != mode) {
      id_ = texts_.Intern(mode);
      last_ = &mode;
    }
    return id_;
  }

 private:
  TextTable& texts_;
  const std::string* last_ = nullptr;
  uint32_t id_ = 0;
};

void SetRange(RangeControl& bar, int64_t minimum, int64_t maximum) {
  bar.SetMinimum(minimum);
  bar.SetMaximum(maximum);
}

// Returns where the messages start.
size_t AddRecords(WaterfallEntriesClass& e, const DataSetClass& project, WaterfallKinds kinds, size_t callsignsHint) {
  TextTable& texts = e.texts;
  texts.Reserve(texts.Size() + callsignsHint);
  const uint32_t none = texts.Intern("");
  ModeIds modes(texts);
  if (kinds.froms) {
    for (const auto& s : project.soundings) {
      const WaterfallEntriesClass::Names names{none, texts.Intern(s->fromCallsign), modes.Of(s->mode)};
      for (double t : s->timestamps) Append(e, s->frequency, t, names);
    }
  }
  if (kinds.tos) {
    for (const auto& l : project.loneTos) {
      const WaterfallEntriesClass::Names names{texts.Intern(l->toCallsign), none, modes.Of(l->mode)};
      for (double t : l->timestamps) Append(e, l->frequency, t, names);
    }
  }
  const size_t firstMessage = e.Count();
  if (kinds.messages) {
    const auto& messages = project.messages;
    constexpr size_t kAhead = 8;
    for (size_t i = 0; i < messages.size(); ++i) {
      if (i + kAhead < messages.size()) {
        texts.Prefetch(messages[i + kAhead]->toCallsign);
        texts.Prefetch(messages[i + kAhead]->fromCallsign);
      }
      const MessageClass& m = *messages[i];
      const WaterfallEntriesClass::Names names{texts.Intern(m.toCallsign), texts.Intern(m.fromCallsign),
                                               modes.Of(m.mode)};
      Append(e, m.frequency, m.timestamp, names);
    }
  }
  return firstMessage;
}

// The entries' lists and bounds, emptied, then filled from the records in time order.
void FillEntries(WaterfallEntriesClass& e, const DataSetClass& project, WaterfallKinds kinds, size_t callsignsHint) {
  e.texts.Clear();
  e.names.clear();
  e.frequencies.clear();
  e.timestamps.clear();
  e.minFrequency = kNoLowBound;
  e.maxFrequency = kNoHighBound;
  e.minTimestamp = kNoLowBound;
  e.maxTimestamp = kNoHighBound;

  size_t count = 0;
  if (kinds.froms) {
    for (const auto& s : project.soundings) count += s->timestamps.size();
  }
  if (kinds.tos) {
    for (const auto& l : project.loneTos) count += l->timestamps.size();
  }
  if (kinds.messages) count += project.messages.size();
  e.names.reserve(count);
  e.frequencies.reserve(count);
  e.timestamps.reserve(count);
  SortByTime(e, AddRecords(e, project, kinds, callsignsHint));
}

// What the window does with freshly filled entries: the view's own state starts over and
// the summary and scroll ranges follow the new bounds.
void ShowFilledEntries(WindowState& state, WaterfallEntriesClass& e) {
  e.drawnEntries.clear();
  e.drawnX.clear();
  e.drawnY.clear();
  e.selectedEntry = -1;
  if (!e.highlightDict) e.highlightDict.emplace();
  e.networkToShow = -1;
  e.callsignToShow.clear();

  state.WaterfallStatusLabel.SetText(WaterfallSummary(e));
  // Bounds that no entry widened (no entries, or none with a number) give empty ranges.
  if (e.minTimestamp <= e.maxTimestamp) {
    SetRange(state.WaterfallScrollBarVertical, 0, SaturatingToInt64(e.maxTimestamp - e.minTimestamp));
  } else {
    SetRange(state.WaterfallScrollBarVertical, 0, 0);
  }
  if (e.minFrequency <= e.maxFrequency) {
    SetRange(state.WaterfallScrollBarHorizontal, std::max<int64_t>(0, SaturatingToInt64((e.minFrequency - 100) * 1000)),
             SaturatingToInt64(1000 * e.maxFrequency));
  } else {
    SetRange(state.WaterfallScrollBarHorizontal, 0, 0);
  }
  ++e.revision;
  RequestWaterfallRedraw(state);
}

}  // namespace

void AddEntry(WaterfallEntriesClass& e, double frequency, std::string_view mode, Timestamp timestamp,
              std::string_view fromCallsign, std::string_view toCallsign) {
  const WaterfallEntriesClass::Names names{e.texts.Intern(toCallsign), e.texts.Intern(fromCallsign),
                                           e.texts.Intern(mode)};
  Append(e, frequency, timestamp, names);
}

std::string WaterfallSummary(const WaterfallEntriesClass& e) {
  if (e.timestamps.empty()) return "-";
  std::string text = StringFromTimestamp(e.minTimestamp);
  text += ' ';
  text += StringFromTimestamp(e.maxTimestamp);
  text += ' ';
  text += GeneralNumberText(e.maxTimestamp - e.minTimestamp);
  text += " sec ";
  text += FormatFrequencyHash(e.minFrequency);
  text += ' ';
  text += FormatFrequencyHash(e.maxFrequency);
  text += ' ';
  text += WholeNumberText(e.maxFrequency - e.minFrequency);
  text += " kHz ";
  return text;
}

WaterfallKinds ShownWaterfallKinds(const WindowState& state) {
  return {!state.waterfallHideFroms, !state.waterfallHideTos, !state.waterfallHideMessages};
}

WaterfallEntriesClass ComputeWaterfallEntries(const DataSetClass& project, WaterfallKinds kinds, size_t callsignsHint) {
  WaterfallEntriesClass e;
  FillEntries(e, project, kinds, callsignsHint);
  return e;
}

void ShowComputedEntries(WindowState& state, WaterfallEntriesClass& e, WaterfallEntriesClass&& computed) {
  e.texts = std::move(computed.texts);
  e.names = std::move(computed.names);
  e.frequencies = std::move(computed.frequencies);
  e.timestamps = std::move(computed.timestamps);
  e.minFrequency = computed.minFrequency;
  e.maxFrequency = computed.maxFrequency;
  e.minTimestamp = computed.minTimestamp;
  e.maxTimestamp = computed.maxTimestamp;
  ShowFilledEntries(state, e);
}

void UpdateEntries(WindowState& state, WaterfallEntriesClass& e, const DataSetClass& project) {
  // Filled in place, so that the lists of the last rebuild lend their room to this one.
  FillEntries(e, project, ShownWaterfallKinds(state), project.callsignsInDataSet.size());
  ShowFilledEntries(state, e);
}

}  // namespace skein
