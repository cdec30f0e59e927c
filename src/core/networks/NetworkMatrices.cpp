#include "core/networks/NetworkMatrices.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <span>
#include <string_view>
#include <unordered_map>

#include "core/model/NeighborOrder.h"
#include "core/model/NeighborSource.h"
#include "core/networks/NetworkLookups.h"
#include "core/platform/WorkerPool.h"
#include "core/state/WindowState.h"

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
  std::vector<uint32_t> rowEnds;
  std::vector<int32_t> columns;
  NeighborOrder order;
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

// Neighbour lists (see core/model/NeighborOrder.h) from the distinct non-zero pairs, sorted by
// (to, from). With `held`, a node that some other pointer holds as well is left alone and its
// lists go to `held` instead (see HeldNodeLists).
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
  auto& rowEnds = scratch.rowEnds;
  auto& columns = scratch.columns;
  rowEnds.clear();
  columns.clear();
  for (uint64_t key : pairs) {
    const auto t = static_cast<size_t>(KeyHigh(key));
    while (rowEnds.size() <= t) rowEnds.push_back(static_cast<uint32_t>(columns.size()));
    columns.push_back(KeyLow(key));
    rowEnds[t] = static_cast<uint32_t>(columns.size());
  }
  scratch.order.Run(std::span<const uint32_t>(rowEnds), std::span<const int32_t>(columns), [&](int32_t x, std::span<const int32_t> list) {
    const auto j = static_cast<size_t>(x);
    if (j >= nodeCount || !network.nodes[j]) return;
    if (isHeld(j)) {
      held->lists.emplace_back(j, std::vector<int32_t>(list.begin(), list.end()));
    } else {
      // Copied at its exact size: busy networks hold tens of millions of entries.
      network.nodes[j]->neighbors.append(list);
    }
  });
}

// A large network's lists wait for their first read: nobody reads them while data is added,
// and a user looks at one network's diagram at a time. Each node refers to one source made of
// this count's cells, which keeps what the lists mean whatever happens to the network later.
// A node that some other pointer holds as well gets its lists now, through `held`, so that
// the order in which such nodes are written stays that of one pass in list order.
void LeaveNeighborsPending(NetworkClass& network, HeldNodeLists& held) {
  const size_t nodeCount = std::min(network.nodes.size(), network.members.size());
  const NeighborSourceRef source = NeighborSource::Make(network.toFromSparse, network.members.size());
  for (size_t j = 0; j < nodeCount; ++j) {
    const auto& node = network.nodes[j];
    if (!node) continue;
    if (node.use_count() != 1) {
      held.cleared.push_back(j);
    } else {
      node->neighbors = NeighborList::Pending(source, static_cast<uint32_t>(j));
    }
  }
  for (size_t j : held.cleared) {
    const NeighborSource::Slice list = source->List(j);
    if (list.size == 0) continue;
    std::vector<int32_t> values(list.size);
    for (size_t i = 0; i < list.size; ++i) values[i] = list.narrow ? list.narrow[i] : list.wide[i];
    held.lists.emplace_back(j, std::move(values));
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
        if (dense) pairs_.push_back(PairKey(static_cast<int32_t>(t), row_[i]));
        i = j;
      }
    }
    if (dense) {
      FillNeighbors(network, pairs_, neighbors_, &held);
    } else {
      // An exact copy, so a busy network holds no spare capacity.
      network.toFromSparse = sparse_.ExactCopy();
      network.toFromWideCounts.assign(wide_.begin(), wide_.end());
      LeaveNeighborsPending(network, held);
    }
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
  if (counter.dense) {
    NeighborScratch scratch;
    FillNeighbors(network, counter.pairs, scratch);
  } else {
    HeldNodeLists held;
    LeaveNeighborsPending(network, held);
    held.WriteTo(network);
  }
}

}  // namespace skein
