#include "import/RecordAdder.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>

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

namespace {

// Lines handed to the adding thread at a time: enough that handing over costs little.
constexpr size_t kBatchLines = 2048;
// Queued texts beyond this (very long lines) are added at once instead of being held.
constexpr size_t kBatchTextBytes = 1 << 18;
// How far ahead of the line being added its slot, and then its entry, are fetched: far enough
// for them to arrive in time, near enough that they are still cached when needed.
constexpr size_t kSlotAhead = 16;
constexpr size_t kEntryAhead = 8;

// Where the key encoding puts a line's frequency: -0.0 equals 0.0, so both get one key.
double KeyFrequency(Frequency frequency) { return frequency == 0 ? 0.0 : frequency; }

}  // namespace

std::string_view RecordAdder::MakeKey(Frequency frequency, std::string_view mode, std::string_view callsign1,
                                      std::string_view callsign2) {
  // NaN equals nothing and never gets here.
  const double f = KeyFrequency(frequency);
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

bool RecordAdder::KindOf(std::string_view toCallsign, std::string_view fromCallsign, Kind& kind) {
  if (toCallsign.find('?') != std::string_view::npos) return false;
  if (toCallsign.empty() && fromCallsign.empty()) return false;
  if (!toCallsign.empty() && !fromCallsign.empty()) {
    kind = Kind::kMessage;
  } else {
    kind = fromCallsign.empty() ? Kind::kLoneTo : Kind::kSounding;
  }
  return true;
}

RecordAdder::Line RecordAdder::Encode(std::string& text, Kind kind, Frequency frequency, std::string_view mode,
                                      Timestamp timestamp, std::string_view toCallsign,
                                      std::string_view fromCallsign) {
  // The key is the line's only copy of its texts: the parts are read back from it.
  const std::string_view callsign1 = kind == Kind::kSounding ? fromCallsign : toCallsign;
  const std::string_view callsign2 = kind == Kind::kMessage ? fromCallsign : std::string_view();
  const size_t keyAt = text.size();
  const double f = KeyFrequency(frequency);
  AppendBytes(text, &f, sizeof f);
  AppendPart(text, mode);
  const size_t modeEnd = text.size();
  AppendPart(text, callsign1);
  const size_t callsign1End = text.size();
  AppendPart(text, callsign2);
  const std::string_view all(text);
  Line line;
  line.kind = kind;
  line.keyed = !std::isnan(frequency);
  line.frequency = frequency;
  line.timestamp = timestamp;
  line.key = all.substr(keyAt);
  line.mode = all.substr(modeEnd - mode.size(), mode.size());
  line.callsign1 = all.substr(callsign1End - callsign1.size(), callsign1.size());
  line.callsign2 = all.substr(all.size() - callsign2.size(), callsign2.size());
  return line;
}

RecordAdder::Line& RecordAdder::Hash(Line& line) {
  if (line.keyed) line.hash = KeyIndex<TimeSet>::Hash(line.key);
  return line;
}

void RecordAdder::PrefetchSlot(const Line& line) const {
  if (!line.keyed) return;
  if (line.kind == Kind::kMessage) {
    messageIndex_.PrefetchSlot(line.hash);
  } else {
    (line.kind == Kind::kSounding ? soundingIndex_ : loneToIndex_).PrefetchSlot(line.hash);
  }
}

void RecordAdder::PrefetchEntry(const Line& line) const {
  if (!line.keyed) return;
  if (line.kind == Kind::kMessage) {
    messageIndex_.PrefetchEntry(line.hash);
  } else {
    (line.kind == Kind::kSounding ? soundingIndex_ : loneToIndex_).PrefetchEntry(line.hash);
  }
}

bool RecordAdder::AddIfNecessary(Frequency frequency, std::string_view mode, Timestamp timestamp,
                                 std::string_view toCallsign, std::string_view fromCallsign) {
  Flush();
  Kind kind;
  if (!KindOf(toCallsign, fromCallsign, kind)) return false;
  key_.clear();
  return AddLine(Hashed(Encode(key_, kind, frequency, mode, timestamp, toCallsign, fromCallsign)));
}

struct RecordAdder::Background {
  std::thread thread;
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable idle;
  // The chunk being added, swapped with the queue.
  std::vector<Line> lines;
  std::string text;
  bool busy = false;
  bool stop = false;
  std::exception_ptr failure;  // a line that failed to be added; later chunks are dropped
};

RecordAdder::~RecordAdder() = default;

RecordAdder::BackgroundAdding::BackgroundAdding(RecordAdder& adder) : adder_(adder) { adder_.inBackground_ = true; }

RecordAdder::BackgroundAdding::~BackgroundAdding() {
  adder_.inBackground_ = false;
  adder_.queued_.clear();
  adder_.queuedText_.clear();
  if (!adder_.background_) return;
  Background& b = *adder_.background_;
  {
    std::lock_guard<std::mutex> lock(b.mutex);
    b.stop = true;
  }
  b.wake.notify_one();
  b.thread.join();
  adder_.background_.reset();
}

void RecordAdder::StartBackground() {
  // Started with the first full chunk: a small file is added on the reading thread alone.
  auto background = std::make_unique<Background>();
  Background* const b = background.get();
  b->thread = std::thread([this, b] {
    std::unique_lock<std::mutex> lock(b->mutex);
    while (true) {
      b->wake.wait(lock, [b] { return b->busy || b->stop; });
      if (!b->busy) return;
      const bool failed = static_cast<bool>(b->failure);
      lock.unlock();
      std::exception_ptr failure;
      try {
        if (!failed) AddAll(b->lines);
      } catch (...) {
        failure = std::current_exception();
      }
      b->lines.clear();
      b->text.clear();
      lock.lock();
      if (failure) b->failure = failure;
      b->busy = false;
      b->idle.notify_all();
    }
  });
  background_ = std::move(background);
}

void RecordAdder::HandOff() {
  if (!background_) StartBackground();
  Background& b = *background_;
  std::unique_lock<std::mutex> lock(b.mutex);
  b.idle.wait(lock, [&b] { return !b.busy; });
  if (b.failure) {
    // As a line-by-line import would have stopped at the line that failed.
    queued_.clear();
    queuedText_.clear();
    std::rethrow_exception(std::exchange(b.failure, nullptr));
  }
  queued_.swap(b.lines);
  queuedText_.swap(b.text);
  b.busy = true;
  b.wake.notify_one();
}

void RecordAdder::WaitForBackground() {
  Background& b = *background_;
  std::unique_lock<std::mutex> lock(b.mutex);
  b.idle.wait(lock, [&b] { return !b.busy; });
  if (b.failure) std::rethrow_exception(std::exchange(b.failure, nullptr));
}

void RecordAdder::Queue(Frequency frequency, std::string_view mode, Timestamp timestamp, std::string_view toCallsign,
                        std::string_view fromCallsign) {
  Kind kind;
  if (!KindOf(toCallsign, fromCallsign, kind)) return;
  if (queuedText_.capacity() < kBatchTextBytes) queuedText_.reserve(kBatchTextBytes);
  const size_t bytes = sizeof(double) + 3 * 10 + mode.size() + toCallsign.size() + fromCallsign.size();
  if (queuedText_.size() + bytes > queuedText_.capacity()) {
    // The text would move under the queued lines' views: add them first. A line that does
    // not fit even then is added alone, at once.
    Flush();
    if (queuedText_.capacity() < kBatchTextBytes) queuedText_.reserve(kBatchTextBytes);
    if (bytes > queuedText_.capacity()) {
      key_.clear();
      AddLine(Hashed(Encode(key_, kind, frequency, mode, timestamp, toCallsign, fromCallsign)));
      return;
    }
  }
  queued_.push_back(Encode(queuedText_, kind, frequency, mode, timestamp, toCallsign, fromCallsign));
  if (queued_.size() < kBatchLines) return;
  if (inBackground_) {
    HandOff();
  } else {
    Flush();
  }
}

void RecordAdder::Flush() {
  if (background_) {
    if (!queued_.empty()) HandOff();
    WaitForBackground();
    return;
  }
  if (queued_.empty()) return;
  // Emptied even when a line fails to be added (out of memory), as a line-by-line import
  // stops there: no line is added twice.
  struct Empty {
    RecordAdder& adder;
    ~Empty() {
      adder.queued_.clear();
      adder.queuedText_.clear();
    }
  } empty{*this};
  AddAll(queued_);
}

void RecordAdder::AddAll(std::vector<Line>& lines) {
  // The keys are hashed here, not as they are queued: the reading thread has the more to do.
  const size_t n = lines.size();
  for (size_t i = 0; i < std::min(n, kSlotAhead); ++i) PrefetchSlot(Hash(lines[i]));
  for (size_t i = 0; i < n; ++i) {
    if (i + kSlotAhead < n) PrefetchSlot(Hash(lines[i + kSlotAhead]));
    if (i + kEntryAhead < n) PrefetchEntry(lines[i + kEntryAhead]);
    AddLine(lines[i]);
  }
}

bool RecordAdder::AddLine(const Line& line) {
  switch (line.kind) {
    case Kind::kMessage:
      return AddMessage(line);
    case Kind::kSounding:
      return AddToKeyedList<SoundingClass, &SoundingClass::fromCallsign>(data_.soundings, soundingIndex_, line);
    case Kind::kLoneTo:
      break;
  }
  return AddToKeyedList<LoneToClass, &LoneToClass::toCallsign>(data_.loneTos, loneToIndex_, line);
}

bool RecordAdder::AddMessage(const Line& line) {
  // NaN equals no frequency: such a message is never a repeat and never repeated.
  TimeSet* times = nullptr;
  const Timestamp timestamp = line.timestamp;
  if (line.keyed) {
    // A key entered here whose message then fails to be made (out of memory) keeps an
    // empty set, which finds no repeat: as if it had not been entered.
    const auto [set, isNew] = messageIndex_.FindOrInsert(line.key, line.hash);
    if (!isNew && set->HasWithinWindow(timestamp)) return false;
    times = set;
  }
  auto message = std::make_shared<MessageClass>();
  message->timestamp = timestamp;
  message->toCallsign = line.callsign1;
  message->fromCallsign = line.callsign2;
  message->frequency = line.frequency;
  message->mode = line.mode;
  data_.messages.push_back(std::move(message));
  if (times) times->Add(timestamp);
  return true;
}

template <typename Record, std::string Record::*Callsign>
bool RecordAdder::AddToKeyedList(std::vector<std::shared_ptr<Record>>& list, KeyedIndex& index, const Line& line) {
  FirstRecord* first = nullptr;
  const Timestamp timestamp = line.timestamp;
  if (line.keyed) {
    first = index.FindOrInsert(line.key, line.hash).first;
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
  record->frequency = line.frequency;
  (*record).*Callsign = line.callsign1;
  record->mode = line.mode;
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
