#include "networks/NetworkMatrices.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "networks/NetworkLookups.h"
#include "platform/WorkerPool.h"
#include "ui/mainwindow/WindowState.h"

namespace skein {

namespace {

uint64_t PairKey(int32_t t, int32_t f) { return (static_cast<uint64_t>(t) << 32) | static_cast<uint32_t>(f); }
int32_t KeyHigh(uint64_t key) { return static_cast<int32_t>(key >> 32); }
int32_t KeyLow(uint64_t key) { return static_cast<int32_t>(key & 0xffffffffu); }

// Counts of one network while the messages are walked (one network recounted alone). A dense
// network counts into its matrix and notes each pair when it first becomes non-zero; a large
// one notes every message and aggregates afterwards.
struct Counter {
  NetworkClass* network = nullptr;
  bool dense = true;
  std::vector<uint64_t> pairs;

  void Start(NetworkClass& net) {
    network = &net;
    const size_t n = net.members.size();
    dense = static_cast<int64_t>(n) <= kDenseMatrixMemberLimit;
    net.toFromArray.clear();
    net.toFromSparse.clear();
    net.toFromWideCounts.clear();
    if (dense) net.toFromArray.assign(n, std::vector<int64_t>(n, 0));
  }

  void Count(int32_t t, int32_t f) {
    if (dense) {
      if (network->toFromArray[static_cast<size_t>(t)][static_cast<size_t>(f)]++ == 0) pairs.push_back(PairKey(t, f));
    } else {
      pairs.push_back(PairKey(t, f));
    }
  }

  // Leaves `pairs` as the distinct non-zero pairs, sorted by (to, from).
  void Finish() {
    std::sort(pairs.begin(), pairs.end());
    if (dense) return;
    for (size_t i = 0; i < pairs.size();) {
      size_t j = i;
      while (j < pairs.size() && pairs[j] == pairs[i]) ++j;
      AppendSparseEntry(*network, KeyHigh(pairs[i]), KeyLow(pairs[i]), static_cast<int64_t>(j - i));
      i = j;
    }
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
  }
};

// Working lists kept from one network to the next.
struct NeighborScratch {
  std::vector<uint64_t> outgoing;  // (x, l): (x, l) > 0, sorted
  std::vector<uint64_t> incoming;  // (x, k): (k, x) > 0, sorted
  std::vector<uint32_t> start;
  std::vector<int32_t> list;
};

// Networks are counted side by side, but a node may stand in more than one member list (a
// node kept aside and placed back is still held by the keeping list, and a damaged project
// may repeat one). Such a node's lists wait here and are written after the count, network by
// network in list order, as one pass in order leaves them: cleared at each of its
// network's turns, then each of its positions' lists appended.
struct HeldNodeLists {
  std::vector<size_t> cleared;
  std::vector<std::pair<size_t, std::vector<int32_t>>> lists;

  void WriteTo(NetworkClass& network) const {
    for (size_t j : cleared) network.nodes[j]->neighbors.clear();
    for (const auto& [x, list] : lists) network.nodes[x]->neighbors.append(list);
  }
};

// Neighbour lists in the order of a row-by-row scan of the matrix that, at each non-zero
// (k, l) with k != l, appends l to k's list and k to l's list unless already listed. For node
// x that is: the k < x with (k, x) > 0; then the l with (x, l) > 0 not yet listed; then the
// k > x with (k, x) > 0 and (x, k) = 0; each run ascending.
// Member indexes fit 32 bits, as in the pair keys here: every member holds its callsign text
// and its own node in memory (well over 64 bytes each), so 2^31 members would need over
// 128 GB before an index could overflow.
// With `held`, a node that some other pointer holds as well is left alone and its lists go
// to `held` instead (see HeldNodeLists).
void FillNeighbors(NetworkClass& network, const std::vector<uint64_t>& pairs, NeighborScratch& scratch,
                   HeldNodeLists* held = nullptr) {
  const size_t nodeCount = std::min(network.nodes.size(), network.members.size());
  auto isHeld = [&](size_t j) { return held && network.nodes[j].use_count() != 1; };
  for (size_t j = 0; j < nodeCount; ++j) {
    if (!network.nodes[j]) continue;
    if (isHeld(j)) {
      held->cleared.push_back(j);
    } else {
      network.nodes[j]->neighbors.clear();
    }
  }
  auto& outgoing = scratch.outgoing;
  auto& incoming = scratch.incoming;
  outgoing.clear();
  for (uint64_t key : pairs) {
    if (KeyHigh(key) != KeyLow(key)) outgoing.push_back(key);
  }
  // The transpose by a counting sort on the column: the rows arrive in order, so each
  // column's entries stay sorted by row.
  const size_t members = network.members.size();
  auto& start = scratch.start;
  start.assign(members + 1, 0);
  for (uint64_t key : outgoing) ++start[static_cast<size_t>(KeyLow(key)) + 1];
  for (size_t k = 1; k <= members; ++k) start[k] += start[k - 1];
  incoming.resize(outgoing.size());
  for (uint64_t key : outgoing) incoming[start[static_cast<size_t>(KeyLow(key))]++] = PairKey(KeyLow(key), KeyHigh(key));
  auto& list = scratch.list;
  size_t o = 0;
  size_t i = 0;
  while (o < outgoing.size() || i < incoming.size()) {
    const int32_t x = std::min(o < outgoing.size() ? KeyHigh(outgoing[o]) : INT32_MAX,
                               i < incoming.size() ? KeyHigh(incoming[i]) : INT32_MAX);
    size_t oEnd = o;
    while (oEnd < outgoing.size() && KeyHigh(outgoing[oEnd]) == x) ++oEnd;
    size_t iEnd = i;
    while (iEnd < incoming.size() && KeyHigh(incoming[iEnd]) == x) ++iEnd;
    if (static_cast<size_t>(x) < nodeCount && network.nodes[static_cast<size_t>(x)]) {
      list.clear();
      size_t below = i;
      while (below < iEnd && KeyLow(incoming[below]) < x) list.push_back(KeyLow(incoming[below++]));
      // Outgoing entries not already listed among the incoming ones below x.
      size_t scan = i;
      for (size_t k = o; k < oEnd; ++k) {
        const int32_t l = KeyLow(outgoing[k]);
        while (scan < below && KeyLow(incoming[scan]) < l) ++scan;
        if (scan < below && KeyLow(incoming[scan]) == l) continue;
        list.push_back(l);
      }
      // Incoming entries above x that are not outgoing as well.
      size_t out = o;
      for (size_t k = below; k < iEnd; ++k) {
        const int32_t kk = KeyLow(incoming[k]);
        while (out < oEnd && KeyLow(outgoing[out]) < kk) ++out;
        if (out < oEnd && KeyLow(outgoing[out]) == kk) continue;
        list.push_back(kk);
      }
      if (isHeld(static_cast<size_t>(x))) {
        held->lists.emplace_back(static_cast<size_t>(x), list);
      } else {
        // Copied at its exact size: busy networks hold tens of millions of entries.
        network.nodes[static_cast<size_t>(x)]->neighbors.append(list);
      }
    }
    o = oEnd;
    i = iEnd;
  }
}

// The members' first positions, for counting one network on its own.
std::unordered_map<std::string_view, int32_t> FirstPositions(const NetworkClass& network) {
  std::unordered_map<std::string_view, int32_t> positions;
  positions.reserve(network.members.size());
  for (size_t j = 0; j < network.members.size(); ++j) positions.try_emplace(network.members[j], static_cast<int32_t>(j));
  return positions;
}


// The FROM callsigns of the messages to each callsign (a counting sort by TO), so that a
// network is counted from its members' rows alone rather than from every message.
struct MessagesByTo {
  std::vector<int32_t> start;  // messages to callsign c: from[start[c]] .. from[start[c + 1]]
  std::vector<int32_t> from;

  explicit MessagesByTo(const NetworkWorkspace& workspace) {
    const size_t ids = static_cast<size_t>(workspace.callsigns.Size());
    const auto& to = workspace.messageTo;
    start.assign(ids + 1, 0);
    for (int32_t t : to) ++start[static_cast<size_t>(t) + 1];
    for (size_t c = 1; c <= ids; ++c) start[c] += start[c - 1];
    from.resize(to.size());
    std::vector<int32_t> fill(start.begin(), start.end() - 1);
    for (size_t m = 0; m < to.size(); ++m) from[static_cast<size_t>(fill[static_cast<size_t>(to[m])]++)] = workspace.messageFrom[m];
  }
};

// Counts one network at a time, row by row: for member t, the messages to it whose FROM is
// a member. Only a callsign's first position counts, so a repeated member keeps a zero row
// and column, as a search of the member list for the first equal text gives.
class RowCounter {
 public:
  explicit RowCounter(size_t callsigns) : position_(callsigns, -1) {}

  void Count(NetworkClass& network, const CallsignTable& callsigns, const MessagesByTo& byTo, HeldNodeLists& held) {
    const size_t n = network.members.size();
    const bool dense = static_cast<int64_t>(n) <= kDenseMatrixMemberLimit;
    network.toFromArray.clear();
    network.toFromSparse.clear();
    network.toFromWideCounts.clear();
    if (dense) network.toFromArray.assign(n, std::vector<int64_t>(n, 0));
    ids_.assign(n, -1);
    for (size_t j = 0; j < n; ++j) {
      const int32_t id = callsigns.Find(network.members[j]);
      if (id < 0 || static_cast<size_t>(id) >= position_.size()) continue;
      ids_[j] = id;
      if (position_[static_cast<size_t>(id)] < 0) position_[static_cast<size_t>(id)] = static_cast<int32_t>(j);
    }
    pairs_.clear();
    sparse_.clear();
    wide_.clear();
    for (size_t t = 0; t < n; ++t) {
      const int32_t id = ids_[t];
      if (id < 0 || position_[static_cast<size_t>(id)] != static_cast<int32_t>(t)) continue;
      row_.clear();
      const auto first = static_cast<size_t>(byTo.start[static_cast<size_t>(id)]);
      const auto last = static_cast<size_t>(byTo.start[static_cast<size_t>(id) + 1]);
      for (size_t m = first; m < last; ++m) {
        const int32_t f = position_[static_cast<size_t>(byTo.from[m])];
        if (f >= 0) row_.push_back(f);
      }
      std::sort(row_.begin(), row_.end());
      for (size_t i = 0; i < row_.size();) {
        size_t j = i;
        while (j < row_.size() && row_[j] == row_[i]) ++j;
        const auto count = static_cast<int64_t>(j - i);
        if (dense) {
          network.toFromArray[t][static_cast<size_t>(row_[i])] = count;
        } else {
          if (count < NetworkClass::kToFromWideCount) {
            sparse_.push_back({static_cast<int32_t>(t), row_[i], static_cast<uint32_t>(count)});
          } else {
            wide_.emplace_back(sparse_.size(), count);
            sparse_.push_back({static_cast<int32_t>(t), row_[i], NetworkClass::kToFromWideCount});
          }
        }
        pairs_.push_back(PairKey(static_cast<int32_t>(t), row_[i]));
        i = j;
      }
    }
    // An exact copy, so a busy network holds no spare capacity.
    if (!dense) {
      network.toFromSparse = SparseToFromCounts(sparse_);
      network.toFromWideCounts.assign(wide_.begin(), wide_.end());
    }
    FillNeighbors(network, pairs_, neighbors_, &held);
    for (int32_t id : ids_) {
      if (id >= 0) position_[static_cast<size_t>(id)] = -1;
    }
  }

 private:
  std::vector<int32_t> position_;  // first member position by callsign id; -1 outside the network
  std::vector<int32_t> ids_;
  std::vector<int32_t> row_;
  std::vector<uint64_t> pairs_;
  SparseToFromCounts sparse_;
  std::vector<std::pair<size_t, int64_t>> wide_;
  NeighborScratch neighbors_;
};

constexpr int kCountThreads = 4;

// True when no network stands twice in the list: each is then written by one thread only.
bool DistinctNetworks(const std::vector<std::shared_ptr<NetworkClass>>& networks) {
  std::vector<const NetworkClass*> seen;
  seen.reserve(networks.size());
  for (const auto& network : networks) seen.push_back(network.get());
  std::sort(seen.begin(), seen.end());
  return std::adjacent_find(seen.begin(), seen.end()) == seen.end();
}

// Every network's matrix and neighbour lists. Each network reads only the shared message
// index and writes only itself, so the networks are shared out among a few threads, each
// with its own scratch; what they cannot write alone (HeldNodeLists) follows in list order.
void CountAll(const std::vector<std::shared_ptr<NetworkClass>>& networks, const CallsignTable& callsigns,
              const MessagesByTo& byTo) {
  const int threads = DistinctNetworks(networks) ? kCountThreads : 1;
  std::vector<HeldNodeLists> held(networks.size());
  std::atomic<size_t> next{0};
  std::exception_ptr failure;
  std::mutex failureMutex;
  WorkerPool::Shared().Run(threads, threads, [&](int) {
    try {
      RowCounter rows(static_cast<size_t>(callsigns.Size()));
      for (size_t k = next++; k < networks.size(); k = next++) rows.Count(*networks[k], callsigns, byTo, held[k]);
    } catch (...) {
      // Out of memory, most likely: the other threads stop at their next network, and the
      // caller sees the exception as a single thread would have raised it.
      next = networks.size();
      const std::lock_guard<std::mutex> lock(failureMutex);
      if (!failure) failure = std::current_exception();
    }
  });
  if (failure) std::rethrow_exception(failure);
  for (size_t k = 0; k < networks.size(); ++k) held[k].WriteTo(*networks[k]);
}

}  // namespace

int64_t ToFromCount(const NetworkClass& network, int64_t to, int64_t from) {
  if (to < 0 || from < 0) return 0;
  if (!network.toFromArray.empty()) {
    if (static_cast<size_t>(to) >= network.toFromArray.size()) return 0;
    const auto& row = network.toFromArray[static_cast<size_t>(to)];
    return static_cast<size_t>(from) < row.size() ? row[static_cast<size_t>(from)] : 0;
  }
  const size_t index = network.toFromSparse.Find(to, from);
  return index == SparseToFromCounts::kNone ? 0 : SparseEntryCount(network, index);
}

int64_t SparseEntryCount(const NetworkClass& network, size_t index) {
  if (index >= network.toFromSparse.size()) return 0;
  const uint32_t count = network.toFromSparse.CountAt(index);
  if (count != NetworkClass::kToFromWideCount) return count;
  const auto& wide = network.toFromWideCounts;
  const auto it = std::lower_bound(wide.begin(), wide.end(), index,
                                   [](const std::pair<size_t, int64_t>& w, size_t i) { return w.first < i; });
  return it != wide.end() && it->first == index ? it->second : count;
}

void AppendSparseEntry(NetworkClass& network, int32_t to, int32_t from, int64_t count) {
  if (count >= NetworkClass::kToFromWideCount) {
    network.toFromWideCounts.emplace_back(network.toFromSparse.size(), count);
    network.toFromSparse.push_back({to, from, NetworkClass::kToFromWideCount});
  } else {
    network.toFromSparse.push_back({to, from, static_cast<uint32_t>(count)});
  }
}

void BuildMatricesAndNeighbors(WindowState& state) {
  NetworkWorkspace workspace(*state.theDataSet);
  BuildMatricesAndNeighbors(state, workspace);
}

void BuildMatricesAndNeighbors(WindowState& state, NetworkWorkspace& workspace) {
  auto& networks = state.theDataSet->networks;
  for (const auto& network : networks) state.PopupMenuNetworks.AddRow(network->name, network);
  const MessagesByTo byTo(workspace);
  CountAll(networks, workspace.callsigns, byTo);
  state.app.changes.AddEndOfLineIfNeeded();
}

void RecountNetworkMatrix(NetworkClass& network, const std::vector<std::shared_ptr<MessageClass>>& messages) {
  const auto positions = FirstPositions(network);
  Counter counter;
  counter.Start(network);
  for (const auto& message : messages) {
    const auto t = positions.find(message->toCallsign);
    if (t == positions.end()) continue;
    const auto f = positions.find(message->fromCallsign);
    if (f == positions.end()) continue;
    counter.Count(t->second, f->second);
  }
  counter.Finish();
  NeighborScratch scratch;
  FillNeighbors(network, counter.pairs, scratch);
}

}  // namespace skein
