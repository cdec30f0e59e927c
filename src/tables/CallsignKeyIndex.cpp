/*
 * Builds, caches and queries a table of frequency keys per callsign, with summed counts, taken
 * from the project's messages, soundings and lone-to records. Build interns callsigns and keys in
 * one pass over the records. The builder's Sum then buckets contributions by callsign with a
 * counting sort and merges repeated keys, and Finish sorts the names for lookup. Of
 * binary-searches the sorted names and returns a range of entries. CurrentCallsignKeyIndex
 * rebuilds only when the Source snapshot no longer matches.
 */
#include "tables/CallsignKeyIndex.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <limits>
#include <numeric>
#include <stdexcept>

#include "platform/Text.h"
#include "tables/IdTable.h"
#include "tables/FrequencyTexts.h"
#include "ui/mainwindow/WindowState.h"

namespace skein {

namespace {

// Clamps toward the end that b pushes toward instead of wrapping: the maximum plus 1 stays the
// maximum.
int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t sum;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

CallsignKeyIndex::Source SourceOf(const WindowState& state) {
  CallsignKeyIndex::Source source;
  source.generation = state.projectGeneration;
  // The three listbox revisions are in the snapshot, so a change in any of them forces a rebuild
  // even when the data pointers and sizes are unchanged.
  source.inputRevision = state.ListboxInput.Revision();
  source.soundingsRevision = state.ListboxSoundings.Revision();
  source.loneToRevision = state.ListboxLoneTo.Revision();
  // With no project, the snapshot holds only the generation and the revisions.
  if (!state.theDataSet) return source;
  const DataSetClass& project = *state.theDataSet;
  source.project = state.theDataSet;
  source.messages = project.messages.data();
  source.soundings = project.soundings.data();
  source.loneTos = project.loneTos.data();
  source.messageCount = project.messages.size();
  source.soundingCount = project.soundings.size();
  source.loneToCount = project.loneTos.size();
  return source;
}

}  // namespace

// Interns callsigns and keys while walking the records, then gathers each callsign's
// contributions in record order and sums them per key.
class CallsignKeyIndexBuilder {
 public:
  explicit CallsignKeyIndexBuilder(CallsignKeyIndex& index) : index_(index) {}

  int32_t Callsign(const std::string& callsign) {
    // Hashes the text and confirms a match with SameText. A new name gets the next id, which is
    // its position in names_.
    return callsignIds_.Intern(
        std::hash<std::string_view>{}(callsign), [&](int32_t id) { return SameText(names_[size_t(id)], callsign); },
        [&] {
          names_.push_back(callsign);
          return static_cast<int32_t>(names_.size() - 1);
        });
  }

  // A channel is a frequency's bits and a mode; channels that print the same key (7040.04
  // and 7040.0, or -0.0 and 0.0) share its id.
  int32_t Key(double frequency, const std::string& mode) {
    // The exact bits are the lookup key, so the FrequencyKey text is computed and interned once
    // per new channel, not once per record.
    const uint64_t bits = std::bit_cast<uint64_t>(frequency);
    const int32_t channel = channelIds_.Intern(
        IdTable::Mix(bits) ^ std::hash<std::string_view>{}(mode),
        [&](int32_t id) {
          const Channel& c = channels_[size_t(id)];
          return c.bits == bits && SameText(c.mode, mode);
        },
        [&] {
          channels_.push_back({bits, mode, KeyOfText(FrequencyKey(frequency, mode))});
          return static_cast<int32_t>(channels_.size() - 1);
        });
    return channels_[size_t(channel)].key;
  }

  // `visit` hands (callsign, key, weight) to its callback, in record order; it runs twice.
  template <class Visit>
  void Sum(const Visit& visit) {
    const size_t callsigns = names_.size();
    // start[c+1] counts callsign c's contributions, and the prefix sum turns the counts into
    // bucket starts: counts 2, 0, 3 give 0, 2, 2, 5.
    std::vector<size_t> start(callsigns + 1, 0);
    visit([&](int32_t c, int32_t, int64_t) { ++start[size_t(c) + 1]; });
    std::partial_sum(start.begin(), start.end(), start.begin());
    std::vector<CallsignKeyIndex::KeyCount> bucketed(start.back());
    // next[c] is the write cursor of bucket c. The second visit fills the buckets in record order,
    // so each callsign's keys come out in the order of their first contribution.
    std::vector<size_t> next(start.begin(), start.end() - 1);
    visit([&](int32_t c, int32_t k, int64_t w) { bucketed[next[size_t(c)]++] = {k, w}; });

    auto& entries = index_.entries_;
    auto& starts = index_.start_;
    starts.assign(callsigns + 1, 0);
    // -1 marks a key not yet seen for the current callsign.
    std::vector<int64_t> slot(index_.keys_.size(), -1);  // position in entries while a callsign is summed
    for (size_t c = 0; c < callsigns; ++c) {
      starts[c] = entries.size();
      for (size_t i = start[c]; i < start[c + 1]; ++i) {
        const auto& contribution = bucketed[i];
        int64_t& s = slot[size_t(contribution.key)];
        if (s < 0) {
          s = static_cast<int64_t>(entries.size());
          entries.push_back({contribution.key, 0});
        }
        int64_t& count = entries[size_t(s)].count;
        count = SaturatingAdd(count, contribution.count);
      }
      // Only the slots this callsign touched are reset, so the reset costs as much as the entries
      // it wrote, not as much as the key count.
      for (size_t i = starts[c]; i < entries.size(); ++i) slot[size_t(entries[i].key)] = -1;
    }
    starts[callsigns] = entries.size();
  }

  void Finish() {
    std::vector<int32_t> order(names_.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorted by plain byte order, which the lower_bound in Of relies on. callsignOrder_ keeps the
    // ids, so a sorted position maps back to its range in start_.
    std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return names_[size_t(a)] < names_[size_t(b)]; });
    index_.callsigns_.reserve(order.size());
    for (const int32_t id : order) index_.callsigns_.emplace_back(names_[size_t(id)]);
    index_.callsignOrder_ = std::move(order);
  }

 private:
  struct Channel {
    uint64_t bits;
    std::string_view mode;  // views the record's own text while the index is built
    int32_t key;
  };

  int32_t KeyOfText(std::string key) {
    auto& keys = index_.keys_;
    return keyIds_.Intern(
        std::hash<std::string_view>{}(key), [&](int32_t id) { return SameText(keys[size_t(id)], key); },
        [&] {
          keys.push_back(std::move(key));
          return static_cast<int32_t>(keys.size() - 1);
        });
  }

  CallsignKeyIndex& index_;
  std::vector<std::string_view> names_;  // views the records' texts while the index is built
  IdTable callsignIds_;
  std::vector<Channel> channels_;
  IdTable channelIds_;
  IdTable keyIds_;
};

std::shared_ptr<CallsignKeyIndex> CallsignKeyIndex::Build(const DataSetClass& project) {
  auto index = std::make_shared<CallsignKeyIndex>();
  CallsignKeyIndexBuilder builder(*index);

  // Ids of every record, parallel to the record lists; -1 for a missing record.
  struct Ids {
    std::vector<int32_t> to, from, key;
    explicit Ids(size_t n) : to(n, -1), from(n, -1), key(n, -1) {}
  };
  // Every record's ids are taken before Sum runs, so names_ holds every callsign when Sum sizes
  // its buckets.
  Ids messages(project.messages.size()), soundings(project.soundings.size()), loneTos(project.loneTos.size());
  for (size_t i = 0; i < project.messages.size(); ++i) {
    // A null record keeps -1 ids, and Sum skips it by its key.
    if (const auto& m = project.messages[i]) {
      messages.to[i] = builder.Callsign(m->toCallsign);
      messages.from[i] = builder.Callsign(m->fromCallsign);
      messages.key[i] = builder.Key(m->frequency, m->mode);
    }
  }
  for (size_t i = 0; i < project.soundings.size(); ++i) {
    if (const auto& s = project.soundings[i]) {
      soundings.from[i] = builder.Callsign(s->fromCallsign);
      soundings.key[i] = builder.Key(s->frequency, s->mode);
    }
  }
  for (size_t i = 0; i < project.loneTos.size(); ++i) {
    if (const auto& l = project.loneTos[i]) {
      loneTos.to[i] = builder.Callsign(l->toCallsign);
      loneTos.key[i] = builder.Key(l->frequency, l->mode);
    }
  }

  builder.Sum([&](auto&& add) {
    for (size_t i = 0; i < messages.key.size(); ++i) {
      if (messages.key[i] < 0) continue;
      add(messages.to[i], messages.key[i], 1);
      // A message to itself is one of the callsign's messages, counted once.
      if (messages.from[i] != messages.to[i]) add(messages.from[i], messages.key[i], 1);
    }
    for (size_t i = 0; i < soundings.key.size(); ++i) {
      // Soundings and lone-to records add their own count as the weight, while messages add 1
      // each.
      if (soundings.key[i] >= 0) add(soundings.from[i], soundings.key[i], project.soundings[i]->count);
    }
    for (size_t i = 0; i < loneTos.key.size(); ++i) {
      if (loneTos.key[i] >= 0) add(loneTos.to[i], loneTos.key[i], project.loneTos[i]->count);
    }
  });
  builder.Finish();
  return index;
}

CallsignKeyIndex::Entries CallsignKeyIndex::Of(std::string_view callsign) const {
  const auto found = std::lower_bound(callsigns_.begin(), callsigns_.end(), callsign,
                                      [](const std::string& a, std::string_view b) { return std::string_view(a) < b; });
  // An unknown callsign gives an empty range.
  if (found == callsigns_.end() || !SameText(*found, callsign)) return {};
  const auto id = static_cast<size_t>(callsignOrder_[static_cast<size_t>(found - callsigns_.begin())]);
  return {entries_.data() + start_[id], entries_.data() + start_[id + 1]};
}

bool CallsignKeyIndex::Source::SameAs(const Source& other) const {
  // A weak reference that still locks to the same project cannot be a new project at a
  // reused address.
  return !project.owner_before(other.project) && !other.project.owner_before(project) && !project.expired() &&
         generation == other.generation && messages == other.messages && soundings == other.soundings &&
         loneTos == other.loneTos && messageCount == other.messageCount && soundingCount == other.soundingCount &&
         loneToCount == other.loneToCount && inputRevision == other.inputRevision &&
         soundingsRevision == other.soundingsRevision && loneToRevision == other.loneToRevision;
}

const CallsignKeyIndex& CurrentCallsignKeyIndex(WindowState& state) {
  if (!state.theDataSet) throw std::runtime_error("There is no open project.");
  const CallsignKeyIndex::Source now = SourceOf(state);
  // Rebuilt when no index is cached or any field of the snapshot differs. The new index stores the
  // snapshot taken before the build.
  if (!state.callsignKeyIndex || !state.callsignKeyIndex->source.SameAs(now)) {
    state.callsignKeyIndex = CallsignKeyIndex::Build(*state.theDataSet);
    state.callsignKeyIndex->source = now;
  }
  return *state.callsignKeyIndex;
}

}  // namespace skein
