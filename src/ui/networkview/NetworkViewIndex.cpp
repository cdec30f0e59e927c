/*
 * Builds, in one walk over the project's messages, soundings and lone TOs, each callsign's counts
 * of messages sent and of decodes, split by frequency and mode pair. Callsigns and pairs get dense
 * ids from two open-addressing interners, and every record adds entries to two flat contribution
 * lists. Sum totals these per callsign once the walk ends, and Finish then moves the ids into the
 * index's lookup maps. CurrentNetworkViewIndex keeps the built index in the window state and
 * rebuilds it whenever the recorded source differs.
 */
#include "ui/networkview/NetworkViewIndex.h"

#include <bit>

#include "platform/Text.h"
#include "tables/FrequencyTexts.h"
#include "ui/mainwindow/WindowState.h"

namespace skein {

namespace {

// Equal doubles give equal bits: -0.0 is 0.0.
uint64_t FrequencyBits(double frequency) { return std::bit_cast<uint64_t>(frequency == 0 ? 0.0 : frequency); }

// With no project, the list fields keep their defaults and the project reference stays empty.
NetworkViewIndex::Source SourceOf(const WindowState& state) {
  NetworkViewIndex::Source source;
  source.generation = state.projectGeneration;
  source.inputRevision = state.ListboxInput.Revision();
  source.soundingsRevision = state.ListboxSoundings.Revision();
  source.loneToRevision = state.ListboxLoneTo.Revision();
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

// The list data pointers and sizes catch a list that was reallocated or resized, the revisions
// catch edits in the three tables, and the generation catches every other change that bumps it.
bool SameSource(const NetworkViewIndex::Source& a, const NetworkViewIndex::Source& b) {
  // A weak reference that still locks to the same project cannot be a new project at a
  // reused address.
  return !a.project.owner_before(b.project) && !b.project.owner_before(a.project) && !a.project.expired() &&
         a.generation == b.generation && a.messages == b.messages && a.soundings == b.soundings &&
         a.loneTos == b.loneTos && a.messageCount == b.messageCount && a.soundingCount == b.soundingCount &&
         a.loneToCount == b.loneToCount && a.inputRevision == b.inputRevision &&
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
    // The table is kept at most half full, so an empty slot always ends a probe: with 1024 slots,
    // adding the 513th key first grows the table to 2048.
    if (2 * (count_ + 1) > slots_.size()) Grow();
    const uint64_t hash = store_.Hash(key);
    // The upper half of the hash is kept in the slot, so most mismatches are rejected without
    // calling Equal; the lower bits pick the starting slot.
    const auto high = static_cast<uint32_t>(hash >> 32);
    for (size_t i = hash & mask_;; i = (i + 1) & mask_) {
      Slot& slot = slots_[i];
      if (slot.id < 0) {
        // Reaching an empty slot means the key is new, and the store assigns it the next id.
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
    // Table sizes start at 1024 and double, so they stay powers of two and size - 1 works as a
    // mask.
    slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
    mask_ = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.id < 0) continue;
      // Each slot is placed again from its id's recomputed hash and keeps its stored upper half.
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
  // The mode is held by reference, so a key is used only within the Intern call made from it.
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
    // Comparing bits makes -0.0 and 0.0 one pair, and Add stores whichever frequency was seen
    // first.
    return FrequencyBits(pair.frequency) == FrequencyBits(key.frequency) && SameText(pair.mode, key.mode);
  }
  int32_t Add(const PairKey& key) {
    pairs.push_back({key.frequency, key.mode});
    return static_cast<int32_t>(pairs.size() - 1);
  }
};

// Interns callsigns and pairs while the records are walked, and gathers every
// (callsign, pair, amount) contribution to be summed per callsign at the end.
class Builder {
 public:
  explicit Builder(NetworkViewIndex& index) : index_(index), pairStore_{index.pairs} {}

  int32_t Callsign(const std::string& callsign) { return callsigns_.Intern(callsign); }
  int32_t Pair(double frequency, const std::string& mode) { return pairs_.Intern(PairKey{frequency, mode}); }

  struct Contributions {
    std::vector<int32_t> callsign, pair;
    std::vector<int64_t> amount;
    void Reserve(size_t n) {
      callsign.reserve(n);
      pair.reserve(n);
      amount.reserve(n);
    }
    void Add(int32_t c, int32_t p, int64_t a) {
      callsign.push_back(c);
      pair.push_back(p);
      amount.push_back(a);
    }
  };

  // Sums the contributions per callsign and pair: a counting sort by callsign, then one
  // scratch row over the pairs per callsign.
  std::vector<std::vector<NetworkViewIndex::PairCount>> Sum(const Contributions& in) {
    const size_t callsigns = callsignStore_.names.size();
    std::vector<size_t> start(callsigns + 1, 0);
    // Counting sort example: callsigns [2, 0, 2] over three ids give counts [0, 1, 0, 2] and
    // starts [0, 1, 1, 3], so the three contributions land at places 1, 0 and 2, keeping their
    // order within each callsign.
    for (int32_t c : in.callsign) ++start[static_cast<size_t>(c) + 1];
    for (size_t c = 0; c < callsigns; ++c) start[c + 1] += start[c];
    std::vector<NetworkViewIndex::PairCount> bucketed(in.callsign.size());
    std::vector<size_t> next(start.begin(), start.end() - 1);
    for (size_t i = 0; i < in.callsign.size(); ++i)
      bucketed[next[static_cast<size_t>(in.callsign[i])]++] = {in.pair[i], in.amount[i]};

    std::vector<std::vector<NetworkViewIndex::PairCount>> sums(callsigns);
    // slot maps a pair id to its place in the current callsign's row; it is sized after the walk,
    // when every pair has been interned.
    std::vector<int32_t> slot(index_.pairs.size(), -1);
    for (size_t c = 0; c < callsigns; ++c) {
      auto& row = sums[c];
      for (size_t k = start[c]; k < start[c + 1]; ++k) {
        const auto& contribution = bucketed[k];
        int32_t& s = slot[static_cast<size_t>(contribution.pair)];
        if (s < 0) {
          s = static_cast<int32_t>(row.size());
          row.push_back({contribution.pair, 0});
        }
        int64_t& count = row[static_cast<size_t>(s)].count;
        // On overflow the sum sticks at INT64_MAX for a positive addend or at INT64_MIN for a
        // negative one.
        if (__builtin_add_overflow(count, contribution.count, &count))
          count = contribution.count < 0 ? INT64_MIN : INT64_MAX;
      }
      // Only the entries this row touched are reset, so each callsign costs its own contributions
      // rather than a pass over every pair.
      for (const auto& entry : row) slot[static_cast<size_t>(entry.pair)] = -1;
      row.shrink_to_fit();
    }
    return sums;
  }

  // Hands the ids over to the index for the lookups of each selection.
  void Finish() {
    auto& names = callsignStore_.names;
    index_.callsignIds.reserve(names.size());
    // The names are moved out of the store, so Finish runs after Sum and the interners are not
    // used again.
    for (size_t i = 0; i < names.size(); ++i) index_.callsignIds.emplace(std::move(names[i]), static_cast<int32_t>(i));
    for (size_t i = 0; i < index_.pairs.size(); ++i) {
      const auto& pair = index_.pairs[i];
      index_.pairsByFrequency[FrequencyBits(pair.frequency)].push_back(static_cast<int32_t>(i));
      // Each frequency-bits value and each key text lists every pair id that gives it.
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
  // A -0.0 query finds the bucket of 0.0, since FrequencyBits drops the sign, and 0.0 == -0.0 then
  // matches.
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
  auto index = std::make_shared<NetworkViewIndex>();
  // The source is taken first, so an index built with no project still records the revisions and
  // generation it saw.
  index->source = SourceOf(state);
  if (!state.theDataSet) return index;
  const DataSetClass& project = *state.theDataSet;
  Builder builder(*index);
  Builder::Contributions sent, decodes;
  sent.Reserve(project.messages.size());
  // Each message adds at most two decodes, and each sounding or lone TO adds one.
  decodes.Reserve(2 * project.messages.size() + project.soundings.size() + project.loneTos.size());
  for (const auto& message : project.messages) {
    if (!message) continue;
    const int32_t to = builder.Callsign(message->toCallsign);
    const int32_t from = builder.Callsign(message->fromCallsign);
    const int32_t pair = builder.Pair(message->frequency, message->mode);
    sent.Add(from, pair, 1);
    decodes.Add(to, pair, 1);
    // A message to oneself counts only once toward that callsign's decodes.
    if (from != to) decodes.Add(from, pair, 1);
  }
  // Soundings add their stored count to the sender, and lone TOs add theirs to the addressee.
  for (const auto& sounding : project.soundings) {
    if (!sounding) continue;
    decodes.Add(builder.Callsign(sounding->fromCallsign), builder.Pair(sounding->frequency, sounding->mode),
                sounding->count);
  }
  for (const auto& loneTo : project.loneTos) {
    if (!loneTo) continue;
    decodes.Add(builder.Callsign(loneTo->toCallsign), builder.Pair(loneTo->frequency, loneTo->mode), loneTo->count);
  }
  // Within each callsign, the sums are ordered by each pair's first contribution.
  index->sentFrom = builder.Sum(sent);
  index->decodes = builder.Sum(decodes);
  builder.Finish();
  return index;
}

const NetworkViewIndex& CurrentNetworkViewIndex(WindowState& state) {
  if (!state.networkViewIndex || !SameSource(state.networkViewIndex->source, SourceOf(state)))
    state.networkViewIndex = BuildNetworkViewIndex(state);
  return *state.networkViewIndex;
}

}  // namespace skein
