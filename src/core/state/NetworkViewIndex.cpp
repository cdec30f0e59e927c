#include "core/state/NetworkViewIndex.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>

#include "core/model/FrequencyTexts.h"
#include "core/platform/Text.h"
#include "core/state/WindowState.h"

namespace skein {

namespace {

// Equal doubles give equal bits: -0.0 is 0.0.
uint64_t FrequencyBits(double frequency) { return std::bit_cast<uint64_t>(frequency == 0 ? 0.0 : frequency); }

NetworkViewIndex::Source SourceOf(const WindowState& state) {
  NetworkViewIndex::Source source;
  source.generation = state.projectGeneration;
  source.inputRevision = state.ListboxInput.Revision();
  source.soundingsRevision = state.ListboxSoundings.Revision();
  source.loneToRevision = state.ListboxLoneTo.Revision();
  if (!state.theDataSet) return source;
  source.project = state.theDataSet;
  source.lists = MarkOf(*state.theDataSet);
  return source;
}

bool SameSource(const NetworkViewIndex::Source& a, const NetworkViewIndex::Source& b) {
  // A weak reference that still locks to the same project cannot be a new project at a
  // reused address.
  return !a.project.owner_before(b.project) && !b.project.owner_before(a.project) && !a.project.expired() &&
         a.generation == b.generation && a.lists == b.lists && a.inputRevision == b.inputRevision &&
         a.soundingsRevision == b.soundingsRevision && a.loneToRevision == b.loneToRevision;
}

// Ids of distinct keys while the records are walked: open addressing over one flat
// table, as this runs for every TO, FROM and frequency of a million messages.
// `Store` holds the keys by id and answers Hash(key), Equal(id, key) and Add(key).
template <class Store>
class FlatInterner {
 public:
  explicit FlatInterner(Store& store) : store_(store) {}

  template <class Key>
  int32_t Intern(const Key& key) {
    if (2 * (count_ + 1) > slots_.size()) Grow();
    const uint64_t hash = store_.Hash(key);
    const auto high = static_cast<uint32_t>(hash >> 32);
    for (size_t i = hash & mask_;; i = (i + 1) & mask_) {
      Slot& slot = slots_[i];
      if (slot.id < 0) {
        slot = {store_.Add(key), high};
        ++count_;
        return slot.id;
      }
      if (slot.hashHigh == high && store_.Equal(slot.id, key)) return slot.id;
    }
  }

 private:
  struct Slot {
    int32_t id = -1;
    uint32_t hashHigh = 0;
  };
  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
    mask_ = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.id < 0) continue;
      size_t i = store_.HashOf(slot.id) & mask_;
      while (slots_[i].id >= 0) i = (i + 1) & mask_;
      slots_[i] = slot;
    }
  }
  Store& store_;
  std::vector<Slot> slots_;
  size_t mask_ = 0;
  size_t count_ = 0;
};

struct CallsignStore {
  std::vector<std::string> names;
  uint64_t Hash(const std::string& callsign) const { return std::hash<std::string_view>{}(callsign); }
  uint64_t HashOf(int32_t id) const { return Hash(names[static_cast<size_t>(id)]); }
  bool Equal(int32_t id, const std::string& callsign) const { return SameText(names[static_cast<size_t>(id)], callsign); }
  int32_t Add(const std::string& callsign) {
    names.push_back(callsign);
    return static_cast<int32_t>(names.size() - 1);
  }
};

struct PairKey {
  double frequency;
  const std::string& mode;
};

struct PairStore {
  std::vector<NetworkViewIndex::Pair>& pairs;
  uint64_t Hash(const PairKey& key) const {
    // Frequencies like 7000.5 leave the low bits of a double zero: mix the high ones down.
    uint64_t h = FrequencyBits(key.frequency);
    h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
    return h ^ (h >> 31) ^ std::hash<std::string_view>{}(key.mode);
  }
  uint64_t HashOf(int32_t id) const {
    const auto& pair = pairs[static_cast<size_t>(id)];
    return Hash({pair.frequency, pair.mode});
  }
  bool Equal(int32_t id, const PairKey& key) const {
    const auto& pair = pairs[static_cast<size_t>(id)];
    return FrequencyBits(pair.frequency) == FrequencyBits(key.frequency) && SameText(pair.mode, key.mode);
  }
  int32_t Add(const PairKey& key) {
    pairs.push_back({key.frequency, key.mode});
    return static_cast<int32_t>(pairs.size() - 1);
  }
};

// Interns callsigns and pairs while the records are walked, then sums each
// callsign's records per pair.
class Builder {
 public:
  explicit Builder(NetworkViewIndex& index) : index_(index), pairStore_{index.pairs} {}

  int32_t Callsign(const std::string& callsign) { return callsigns_.Intern(callsign); }
  int32_t Pair(double frequency, const std::string& mode) { return pairs_.Intern(PairKey{frequency, mode}); }

  // Sums what `visit` hands to its callback as (callsign, pair, amount), per callsign
  // and pair: a counting sort by callsign (visiting twice, so the contributions are
  // never stored unsorted), then the callsigns one by one over a scratch row of the pairs.
  template <class Visit>
  NetworkViewIndex::PairCounts Sum(const Visit& visit) const {
    const size_t callsigns = callsignStore_.names.size();
    std::vector<size_t> start(callsigns + 1, 0);
    bool amountsFit = true;
    visit([&](int32_t c, int32_t, int64_t a) {
      ++start[static_cast<size_t>(c) + 1];
      amountsFit = amountsFit && a >= INT32_MIN && a <= INT32_MAX;
    });
    for (size_t c = 0; c < callsigns; ++c) start[c + 1] += start[c];
    // A million messages give two million contributions: half the bytes where every amount
    // fits 32 bits, as a record's count does in any real log.
    struct SmallContribution {
      int32_t pair;
      int32_t count;
    };
    if (amountsFit) return SumBucketed<SmallContribution>(visit, start);
    return SumBucketed<NetworkViewIndex::PairCount>(visit, start);
  }

 private:
  template <class Contribution, class Visit>
  NetworkViewIndex::PairCounts SumBucketed(const Visit& visit, const std::vector<size_t>& start) const {
    const size_t callsigns = start.size() - 1;
    std::vector<Contribution> bucketed(start.back());
    std::vector<size_t> next(start.begin(), start.end() - 1);
    visit([&](int32_t c, int32_t p, int64_t a) {
      bucketed[next[static_cast<size_t>(c)]++] = {p, static_cast<decltype(Contribution::count)>(a)};
    });

    // The lists are counted before they are written, so that each is made at its size:
    // grown entry by entry, tens of thousands of lists took a third more room on the way.
    NetworkViewIndex::PairCounts sums;
    sums.starts.assign(callsigns + 1, 0);
    std::vector<int32_t> slot(index_.pairs.size(), -1);
    for (size_t c = 0; c < callsigns; ++c) {
      size_t distinct = 0;
      for (size_t k = start[c]; k < start[c + 1]; ++k) {
        int32_t& seen = slot[static_cast<size_t>(bucketed[k].pair)];
        if (seen != static_cast<int32_t>(c)) {
          seen = static_cast<int32_t>(c);
          ++distinct;
        }
      }
      sums.starts[c + 1] = sums.starts[c] + distinct;
    }
    std::fill(slot.begin(), slot.end(), -1);
    sums.pairs.resize(sums.starts.back());
    sums.counts.resize(sums.starts.back());
    for (size_t c = 0; c < callsigns; ++c) {
      int32_t* pairs = sums.pairs.data() + sums.starts[c];
      int64_t* counts = sums.counts.data() + sums.starts[c];
      int32_t used = 0;
      for (size_t k = start[c]; k < start[c + 1]; ++k) {
        const auto& contribution = bucketed[k];
        int32_t& s = slot[static_cast<size_t>(contribution.pair)];
        if (s < 0) {
          s = used++;
          pairs[s] = contribution.pair;
          counts[s] = 0;
        }
        int64_t& count = counts[s];
        count = SaturatingAdd(count, contribution.count);
      }
      for (int32_t i = 0; i < used; ++i) slot[static_cast<size_t>(pairs[i])] = -1;
    }
    return sums;
  }

 public:
  // Hands the ids over to the index for the lookups of each selection.
  void Finish() {
    auto& names = callsignStore_.names;
    index_.callsignIds.reserve(names.size());
    for (size_t i = 0; i < names.size(); ++i) index_.callsignIds.emplace(std::move(names[i]), static_cast<int32_t>(i));
    for (size_t i = 0; i < index_.pairs.size(); ++i) {
      const auto& pair = index_.pairs[i];
      index_.pairsByFrequency[FrequencyBits(pair.frequency)].push_back(static_cast<int32_t>(i));
      index_.pairsByKeyText[FrequencyString(pair.frequency, pair.mode)].push_back(static_cast<int32_t>(i));
    }
  }

 private:
  NetworkViewIndex& index_;
  CallsignStore callsignStore_;
  FlatInterner<CallsignStore> callsigns_{callsignStore_};
  PairStore pairStore_;
  FlatInterner<PairStore> pairs_{pairStore_};
};

}  // namespace

int32_t NetworkViewIndex::CallsignId(std::string_view callsign) const {
  const auto it = callsignIds.find(callsign);
  return it == callsignIds.end() ? -1 : it->second;
}

int32_t NetworkViewIndex::PairId(double frequency, std::string_view mode) const {
  const auto it = pairsByFrequency.find(FrequencyBits(frequency));
  if (it == pairsByFrequency.end()) return -1;
  for (int32_t id : it->second) {
    // Bits equal does not mean doubles equal for NaN, which equals nothing.
    if (pairs[static_cast<size_t>(id)].frequency == frequency && SameText(pairs[static_cast<size_t>(id)].mode, mode))
      return id;
  }
  return -1;
}

std::shared_ptr<NetworkViewIndex> BuildNetworkViewIndex(const WindowState& state) {
  if (!state.theDataSet) {
    auto index = std::make_shared<NetworkViewIndex>();
    index->source = SourceOf(state);
    return index;
  }
  auto index = BuildNetworkViewIndexOf(*state.theDataSet);
  index->source = SourceOf(state);
  return index;
}

std::shared_ptr<NetworkViewIndex> BuildNetworkViewIndexOf(const DataSetClass& project) {
  auto index = std::make_shared<NetworkViewIndex>();
  Builder builder(*index);

  // The ids of every record, parallel to the record lists (-1 for a missing record).
  struct Ids {
    std::vector<int32_t> to, from, pair;
  } messages, soundings, loneTos;
  auto intern = [&](Ids& ids, size_t count, auto&& one) {
    ids.to.assign(count, -1);
    ids.from.assign(count, -1);
    ids.pair.assign(count, -1);
    for (size_t i = 0; i < count; ++i) one(ids, i);
  };
  intern(messages, project.messages.size(), [&](Ids& ids, size_t i) {
    if (const auto& m = project.messages[i]) {
      ids.to[i] = builder.Callsign(m->toCallsign);
      ids.from[i] = builder.Callsign(m->fromCallsign);
      ids.pair[i] = builder.Pair(m->frequency, m->mode);
    }
  });
  intern(soundings, project.soundings.size(), [&](Ids& ids, size_t i) {
    if (const auto& r = project.soundings[i]) {
      ids.from[i] = builder.Callsign(r->fromCallsign);
      ids.pair[i] = builder.Pair(r->frequency, r->mode);
    }
  });
  intern(loneTos, project.loneTos.size(), [&](Ids& ids, size_t i) {
    if (const auto& r = project.loneTos[i]) {
      ids.to[i] = builder.Callsign(r->toCallsign);
      ids.pair[i] = builder.Pair(r->frequency, r->mode);
    }
  });

  index->sentFrom = builder.Sum([&](auto&& add) {
    for (size_t i = 0; i < messages.pair.size(); ++i)
      if (messages.pair[i] >= 0) add(messages.from[i], messages.pair[i], 1);
  });
  index->decodes = builder.Sum([&](auto&& add) {
    for (size_t i = 0; i < messages.pair.size(); ++i) {
      if (messages.pair[i] < 0) continue;
      add(messages.to[i], messages.pair[i], 1);
      // A message to itself counts once for its callsign.
      if (messages.from[i] != messages.to[i]) add(messages.from[i], messages.pair[i], 1);
    }
    for (size_t i = 0; i < soundings.pair.size(); ++i)
      if (soundings.pair[i] >= 0) add(soundings.from[i], soundings.pair[i], project.soundings[i]->count);
    for (size_t i = 0; i < loneTos.pair.size(); ++i)
      if (loneTos.pair[i] >= 0) add(loneTos.to[i], loneTos.pair[i], project.loneTos[i]->count);
  });
  builder.Finish();
  return index;
}

const NetworkViewIndex& CurrentNetworkViewIndex(WindowState& state) {
  if (state.networkViewIndexAhead) {
    // Built from the records as they stand now, so it is what a build here would give.
    if (std::shared_ptr<NetworkViewIndex> ahead = std::exchange(state.networkViewIndexAhead, nullptr)()) {
      ahead->source = SourceOf(state);
      state.networkViewIndex = std::move(ahead);
    }
  }
  if (!state.networkViewIndex || !SameSource(state.networkViewIndex->source, SourceOf(state)))
    state.networkViewIndex = BuildNetworkViewIndex(state);
  return *state.networkViewIndex;
}

}  // namespace skein
