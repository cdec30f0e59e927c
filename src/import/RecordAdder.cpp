#include "import/RecordAdder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace skein {

namespace {

constexpr double kRepeatWindow = 30.0;

bool WithinWindow(Timestamp a, Timestamp b) { return std::fabs(a - b) < kRepeatWindow; }

// A bijective finaliser: every input bit moves every output bit, so the low bits that
// pick a slot and the high bits kept as its tag are both well spread.
uint64_t Mix(uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

}  // namespace

uint64_t RecordAdder::ChannelKey::Hash() const { return Mix(frequencyBits + Mix(mode)); }

uint64_t RecordAdder::RecordKey::Hash() const {
  return Mix(((static_cast<uint64_t>(callsign1) << 32) | callsign2) + Mix(channel));
}

RecordAdder::RecordAdder(DataSetClass& data) : data_(data) {
  TextId({});  // the empty text is id 0, which MakeKey gives without a lookup
  IndexMessages();
  IndexKeyedList<SoundingClass, &SoundingClass::fromCallsign>(data_.soundings, soundingIndex_);
  IndexKeyedList<LoneToClass, &LoneToClass::toCallsign>(data_.loneTos, loneToIndex_);
}

uint32_t RecordAdder::TextId(std::string_view text) {
  if (const uint32_t* id = texts_.Find(text)) return *id;
  const auto id = static_cast<uint32_t>(texts_.Size());
  texts_.Insert(text) = id;
  return id;
}

uint32_t RecordAdder::ChannelId(Frequency frequency, std::string_view mode) {
  // -0.0 equals 0.0, so both get one key; NaN equals nothing and never gets here.
  const uint64_t bits = std::bit_cast<uint64_t>(frequency == 0 ? 0.0 : frequency);
  if (haveLastChannel_ && bits == lastFrequencyBits_ && mode == lastMode_) return lastChannel_;
  const auto [id, isNew] = channels_.FindOrInsert({bits, TextId(mode)});
  if (isNew) *id = static_cast<uint32_t>(channels_.Size() - 1);
  haveLastChannel_ = true;
  lastFrequencyBits_ = bits;
  lastMode_.assign(mode);
  lastChannel_ = *id;
  return *id;
}

RecordAdder::RecordKey RecordAdder::MakeKey(Frequency frequency, std::string_view mode, std::string_view callsign1,
                                            std::string_view callsign2) {
  return {ChannelId(frequency, mode), TextId(callsign1), callsign2.empty() ? 0 : TextId(callsign2)};
}

void RecordAdder::IndexMessages() {
  for (const auto& message : data_.messages) {
    if (!message || std::isnan(message->frequency)) continue;
    const RecordKey key = MakeKey(message->frequency, message->mode, message->toCallsign, message->fromCallsign);
    messageIndex_.FindOrInsert(key).first->AddUnsorted(message->timestamp);
  }
  messageIndex_.ForEach([](TimeSet& times) { times.Finish(); });
}

template <typename Record, std::string Record::*Callsign>
void RecordAdder::IndexKeyedList(const std::vector<std::shared_ptr<Record>>& list, KeyedIndex& index) {
  for (size_t i = 0; i < list.size(); ++i) {
    const Record* record = list[i].get();
    if (!record || std::isnan(record->frequency)) continue;
    const auto [first, isNew] = index.FindOrInsert(MakeKey(record->frequency, record->mode, (*record).*Callsign));
    // A later record of the same key is never reached by the walk.
    if (!isNew) continue;
    first->index = i;
    first->lastTimestamp = record->lastTimestamp;
    for (Timestamp t : record->timestamps) first->times.AddUnsorted(t);
    first->times.Finish();
  }
}

bool RecordAdder::AddIfNecessary(Frequency frequency, std::string_view mode, Timestamp timestamp,
                                 std::string_view toCallsign, std::string_view fromCallsign) {
  if (toCallsign.find('?') != std::string_view::npos) return false;
  if (toCallsign.empty() && fromCallsign.empty()) return false;
  if (!toCallsign.empty() && !fromCallsign.empty()) {
    return AddMessage(frequency, mode, timestamp, toCallsign, fromCallsign);
  }
  if (!fromCallsign.empty()) {
    return AddToKeyedList<SoundingClass, &SoundingClass::fromCallsign>(data_.soundings, soundingIndex_, frequency,
                                                                       mode, timestamp, fromCallsign);
  }
  return AddToKeyedList<LoneToClass, &LoneToClass::toCallsign>(data_.loneTos, loneToIndex_, frequency, mode,
                                                               timestamp, toCallsign);
}

bool RecordAdder::AddMessage(Frequency frequency, std::string_view mode, Timestamp timestamp,
                             std::string_view toCallsign, std::string_view fromCallsign) {
  // NaN equals no frequency: such a message is never a repeat and never repeated.
  TimeSet* times = nullptr;
  if (!std::isnan(frequency)) {
    // A key entered here whose message then fails to be made (out of memory) keeps an
    // empty set, which finds no repeat: as if it had not been entered.
    const auto [set, isNew] = messageIndex_.FindOrInsert(MakeKey(frequency, mode, toCallsign, fromCallsign));
    if (!isNew && set->HasWithinWindow(timestamp)) return false;
    times = set;
  }
  auto message = std::make_shared<MessageClass>();
  message->timestamp = timestamp;
  message->toCallsign = toCallsign;
  message->fromCallsign = fromCallsign;
  message->frequency = frequency;
  message->mode = mode;
  data_.messages.push_back(std::move(message));
  if (times) times->Add(timestamp);
  return true;
}

template <typename Record, std::string Record::*Callsign>
bool RecordAdder::AddToKeyedList(std::vector<std::shared_ptr<Record>>& list, KeyedIndex& index,
                                 Frequency frequency, std::string_view mode, Timestamp timestamp,
                                 std::string_view callsign) {
  FirstRecord* first = nullptr;
  if (!std::isnan(frequency)) {
    first = index.FindOrInsert(MakeKey(frequency, mode, callsign)).first;
    // kNoRecord: a new key, or one whose record could not be made (out of memory).
    if (first->index != kNoRecord) {
      // The quick test against the time stamp added last, then the record's own list.
      if (timestamp > 0 && WithinWindow(timestamp, first->lastTimestamp)) return false;
      if (first->times.HasWithinWindow(timestamp)) return false;
      Record& record = *list[first->index];
      record.count += 1;
      record.timestamps.push_back(timestamp);
      record.lastTimestamp = timestamp;
      first->lastTimestamp = timestamp;
      first->times.Add(timestamp);
      return true;
    }
  }
  auto record = std::make_shared<Record>();
  record->frequency = frequency;
  (*record).*Callsign = callsign;
  record->mode = mode;
  record->count = 1;
  record->lastTimestamp = timestamp;
  record->timestamps.push_back(timestamp);
  list.push_back(std::move(record));
  if (first) {
    first->index = list.size() - 1;
    first->lastTimestamp = timestamp;
    first->times.Add(timestamp);
  }
  return true;
}

}  // namespace skein
