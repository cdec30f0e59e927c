#include "import/RecordAdder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace skein {

namespace {

constexpr double kRepeatWindow = 30.0;

bool WithinWindow(Timestamp a, Timestamp b) { return std::fabs(a - b) < kRepeatWindow; }

void AppendBytes(std::string& key, const void* bytes, size_t size) {
  key.append(static_cast<const char*>(bytes), size);
}

// The part's length (7 bits a byte, low bits first) and then its bytes, so that no two
// different keys encode alike.
void AppendPart(std::string& key, std::string_view part) {
  uint64_t size = part.size();
  while (size >= 0x80) {
    key.push_back(static_cast<char>(0x80 | (size & 0x7F)));
    size >>= 7;
  }
  key.push_back(static_cast<char>(size));
  key.append(part);
}

}  // namespace

RecordAdder::RecordAdder(DataSetClass& data) : data_(data) {
  IndexMessages();
  IndexKeyedList<SoundingClass, &SoundingClass::fromCallsign>(data_.soundings, soundingIndex_);
  IndexKeyedList<LoneToClass, &LoneToClass::toCallsign>(data_.loneTos, loneToIndex_);
}

std::string_view RecordAdder::MakeKey(Frequency frequency, std::string_view mode, std::string_view callsign1,
                                      std::string_view callsign2) {
  // -0.0 equals 0.0, so both get one key; NaN equals nothing and never gets here.
  const double f = frequency == 0 ? 0.0 : frequency;
  key_.clear();
  AppendBytes(key_, &f, sizeof f);
  AppendPart(key_, mode);
  AppendPart(key_, callsign1);
  AppendPart(key_, callsign2);
  return key_;
}

void RecordAdder::IndexMessages() {
  for (const auto& message : data_.messages) {
    if (!message || std::isnan(message->frequency)) continue;
    const std::string_view key = MakeKey(message->frequency, message->mode, message->toCallsign, message->fromCallsign);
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
