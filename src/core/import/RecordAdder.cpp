#include "core/import/RecordAdder.h"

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

// Appends a key's encoding to `text`; `ends`, when given, gets where the mode and the first
// callsign end in it. -0.0 equals 0.0, so both get one key.
void AppendKey(std::string& text, Frequency frequency, std::string_view mode, std::string_view callsign1,
               std::string_view callsign2, size_t* ends = nullptr) {
  const double f = frequency == 0 ? 0.0 : frequency;
  AppendBytes(text, &f, sizeof f);
  AppendPart(text, mode);
  if (ends) ends[0] = text.size();
  AppendPart(text, callsign1);
  if (ends) ends[1] = text.size();
  AppendPart(text, callsign2);
}

}  // namespace

std::string_view RecordAdder::MakeKey(Frequency frequency, std::string_view mode, std::string_view callsign1,
                                      std::string_view callsign2) {
  // NaN equals nothing and never gets here.
  key_.clear();
  AppendKey(key_, frequency, mode, callsign1, callsign2);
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

template <typename Record, InternedText Record::*Callsign>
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
  size_t ends[2];
  AppendKey(text, frequency, mode, callsign1, callsign2, ends);
  const size_t modeEnd = ends[0];
  const size_t callsign1End = ends[1];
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

template <class Visit>
void RecordAdder::WithIndexOf(const Line& line, Visit visit) const {
  if (line.kind == Kind::kMessage) {
    visit(messageIndex_);
  } else {
    visit(line.kind == Kind::kSounding ? soundingIndex_ : loneToIndex_);
  }
}

void RecordAdder::PrefetchSlot(const Line& line) const {
  if (line.keyed) WithIndexOf(line, [&](const auto& index) { index.PrefetchSlot(line.hash); });
}

void RecordAdder::PrefetchEntry(const Line& line) const {
  if (line.keyed) WithIndexOf(line, [&](const auto& index) { index.PrefetchEntry(line.hash); });
}

bool RecordAdder::AddIfNecessary(Frequency frequency, std::string_view mode, Timestamp timestamp,
                                 std::string_view toCallsign, std::string_view fromCallsign) {
  Flush();
  Kind kind;
  if (!KindOf(toCallsign, fromCallsign, kind)) return false;
  key_.clear();
  return AddLine(Hashed(Encode(key_, kind, frequency, mode, timestamp, toCallsign, fromCallsign)));
}

struct RecordAdder::Pipe {
  std::mutex mutex;
  std::condition_variable changed;
  // The chunk handed over and not yet taken.
  std::vector<Line> lines;
  std::string text;
  bool full = false;
  bool done = false;  // the reading has ended
  bool stop = false;  // adding failed: the reading is to end
};

namespace {
// Unwinds the reading thread once adding has failed.
struct ReadingStopped {};
}  // namespace

RecordAdder::~RecordAdder() = default;

void RecordAdder::HandOff() {
  Pipe& p = *pipe_;
  std::unique_lock<std::mutex> lock(p.mutex);
  p.changed.wait(lock, [&p] { return !p.full || p.stop; });
  if (p.stop) throw ReadingStopped{};
  queued_.swap(p.lines);
  queuedText_.swap(p.text);
  p.full = true;
  p.changed.notify_all();
}

void RecordAdder::AddWhileReading(const std::function<void()>& read) {
  Flush();
  Pipe pipe;
  pipe_ = &pipe;
  std::exception_ptr readFailure;
  std::thread reading([&] {
    try {
      read();
    } catch (const ReadingStopped&) {
    } catch (...) {
      readFailure = std::current_exception();
    }
    // The lines read before the end (or a failure) count.
    try {
      if (!queued_.empty()) HandOff();
    } catch (...) {
    }
    std::lock_guard<std::mutex> lock(pipe.mutex);
    pipe.done = true;
    pipe.changed.notify_all();
  });
  std::vector<Line> lines;
  std::string text;
  std::exception_ptr addFailure;
  while (true) {
    {
      std::unique_lock<std::mutex> lock(pipe.mutex);
      pipe.changed.wait(lock, [&pipe] { return pipe.full || pipe.done; });
      if (!pipe.full) break;
      lines.swap(pipe.lines);
      text.swap(pipe.text);
      pipe.full = false;
      pipe.changed.notify_all();
    }
    try {
      AddAll(lines);
    } catch (...) {
      addFailure = std::current_exception();
      std::lock_guard<std::mutex> lock(pipe.mutex);
      pipe.stop = true;
      pipe.changed.notify_all();
      break;
    }
    lines.clear();
    text.clear();
  }
  reading.join();
  pipe_ = nullptr;
  queued_.clear();
  queuedText_ = std::string();
  if (addFailure) std::rethrow_exception(addFailure);
  if (readFailure) std::rethrow_exception(readFailure);
}

void RecordAdder::Queue(Frequency frequency, std::string_view mode, Timestamp timestamp, std::string_view toCallsign,
                        std::string_view fromCallsign) {
  Kind kind;
  if (!KindOf(toCallsign, fromCallsign, kind)) return;
  const size_t bytes = sizeof(double) + 3 * 10 + mode.size() + toCallsign.size() + fromCallsign.size();
  if (queuedText_.size() + bytes > queuedText_.capacity()) {
    // The text would move under the queued lines' views: they go first. A long line gets
    // room of its own.
    if (!queued_.empty()) pipe_ ? HandOff() : Flush();
    queuedText_.reserve(std::max(kBatchTextBytes, bytes));
  }
  queued_.push_back(Encode(queuedText_, kind, frequency, mode, timestamp, toCallsign, fromCallsign));
  if (queued_.size() < kBatchLines) return;
  pipe_ ? HandOff() : Flush();
}

void RecordAdder::Flush() {
  if (queued_.empty()) return;
  // Emptied even when a line fails to be added (out of memory), as a line-by-line import
  // stops there: no line is added twice.
  struct Empty {
    RecordAdder& adder;
    ~Empty() {
      adder.queued_.clear();
      adder.queuedText_.clear();
      // Room made for one long line is not kept.
      if (adder.queuedText_.capacity() > kBatchTextBytes) adder.queuedText_ = std::string();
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
    if (i + kEntryAhead < n) {
      const Line& ahead = lines[i + kEntryAhead];
      PrefetchEntry(ahead);
      // Two hundred thousand callsigns make a table far larger than the caches.
      texts_.Prefetch(ahead.callsign1);
      texts_.Prefetch(ahead.callsign2);
    }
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
  message->toCallsign = texts_.Intern(line.callsign1);
  message->fromCallsign = texts_.Intern(line.callsign2);
  message->frequency = line.frequency;
  message->mode = texts_.Intern(line.mode);
  data_.messages.push_back(std::move(message));
  if (times) times->Add(timestamp);
  return true;
}

template <typename Record, InternedText Record::*Callsign>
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
  (*record).*Callsign = texts_.Intern(line.callsign1);
  record->mode = texts_.Intern(line.mode);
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
