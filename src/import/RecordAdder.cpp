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

void AppendPart(std::string& key, std::string_view part) {
  const uint64_t size = part.size();
  AppendBytes(key, &size, sizeof size);
  key.append(part);
}

}  // namespace

void RecordAdder::TimeSet::Add(Timestamp t) {
  if (!std::isfinite(t)) return;
  // Logs arrive mostly in time order, so this is nearly always an append.
  sorted_.insert(std::upper_bound(sorted_.begin(), sorted_.end(), t), t);
}

void RecordAdder::TimeSet::AddUnsorted(Timestamp t) {
  if (std::isfinite(t)) sorted_.push_back(t);
}

void RecordAdder::TimeSet::Sort() { std::sort(sorted_.begin(), sorted_.end()); }

bool RecordAdder::TimeSet::HasWithinWindow(Timestamp t) const {
  if (!std::isfinite(t)) return false;
  const auto next = std::lower_bound(sorted_.begin(), sorted_.end(), t);
  if (next != sorted_.end() && WithinWindow(*next, t)) return true;
  return next != sorted_.begin() && WithinWindow(*(next - 1), t);
}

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
    MakeKey(message->frequency, message->mode, message->toCallsign, message->fromCallsign);
    auto it = messageIndex_.find(std::string_view(key_));
    if (it == messageIndex_.end()) it = messageIndex_.emplace(key_, TimeSet()).first;
    it->second.AddUnsorted(message->timestamp);
  }
  for (auto& [key, times] : messageIndex_) times.Sort();
}

template <typename Record, std::string Record::*Callsign>
void RecordAdder::IndexKeyedList(const std::vector<std::shared_ptr<Record>>& list, KeyMap<FirstRecord>& index) {
  for (size_t i = 0; i < list.size(); ++i) {
    const Record* record = list[i].get();
    if (!record || std::isnan(record->frequency)) continue;
    MakeKey(record->frequency, record->mode, record->*Callsign);
    // A later record of the same key is never reached by the walk.
    if (index.find(std::string_view(key_)) != index.end()) continue;
    FirstRecord& first = index.emplace(key_, FirstRecord()).first->second;
    first.index = i;
    for (Timestamp t : record->timestamps) first.times.AddUnsorted(t);
    first.times.Sort();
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
  const bool indexed = !std::isnan(frequency);
  auto it = messageIndex_.end();
  if (indexed) {
    MakeKey(frequency, mode, toCallsign, fromCallsign);
    it = messageIndex_.find(std::string_view(key_));
    if (it != messageIndex_.end() && it->second.HasWithinWindow(timestamp)) return false;
  }
  auto message = std::make_shared<MessageClass>();
  message->timestamp = timestamp;
  message->toCallsign = toCallsign;
  message->fromCallsign = fromCallsign;
  message->frequency = frequency;
  message->mode = mode;
  data_.messages.push_back(std::move(message));
  if (indexed) {
    if (it == messageIndex_.end()) it = messageIndex_.emplace(key_, TimeSet()).first;
    it->second.Add(timestamp);
  }
  return true;
}

template <typename Record, std::string Record::*Callsign>
bool RecordAdder::AddToKeyedList(std::vector<std::shared_ptr<Record>>& list, KeyMap<FirstRecord>& index,
                                 Frequency frequency, std::string_view mode, Timestamp timestamp,
                                 std::string_view callsign) {
  const bool indexed = !std::isnan(frequency);
  if (indexed) {
    MakeKey(frequency, mode, callsign);
    const auto it = index.find(std::string_view(key_));
    if (it != index.end()) {
      Record& record = *list[it->second.index];
      // The quick test against the time stamp added last, then the record's own list.
      if (timestamp > 0 && WithinWindow(timestamp, record.lastTimestamp)) return false;
      if (it->second.times.HasWithinWindow(timestamp)) return false;
      record.count += 1;
      record.timestamps.push_back(timestamp);
      record.lastTimestamp = timestamp;
      it->second.times.Add(timestamp);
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
  if (indexed) {
    FirstRecord& first = index.emplace(key_, FirstRecord()).first->second;
    first.index = list.size() - 1;
    first.times.Add(timestamp);
  }
  return true;
}

}  // namespace skein
