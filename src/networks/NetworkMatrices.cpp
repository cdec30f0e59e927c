#include "networks/NetworkMatrices.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "networks/NetworkLookups.h"
#include "ui/mainwindow/WindowState.h"

namespace skein {

namespace {

uint64_t PairKey(int32_t t, int32_t f) { return (static_cast<uint64_t>(t) << 32) | static_cast<uint32_t>(f); }
int32_t KeyHigh(uint64_t key) { return static_cast<int32_t>(key >> 32); }
int32_t KeyLow(uint64_t key) { return static_cast<int32_t>(key & 0xffffffffu); }

// Counts of one network while the messages are walked. A dense network counts into its
// matrix and notes each pair when it first becomes non-zero; a large one notes every message
// and aggregates afterwards.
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
    auto& sparse = network->toFromSparse;
    for (size_t i = 0; i < pairs.size();) {
      size_t j = i;
      while (j < pairs.size() && pairs[j] == pairs[i]) ++j;
      sparse.push_back({KeyHigh(pairs[i]), KeyLow(pairs[i]), static_cast<int64_t>(j - i)});
      i = j;
    }
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
  }
};

// Neighbour lists in the order of a row-by-row scan of the matrix that, at each non-zero
// (k, l) with k != l, appends l to k's list and k to l's list unless already listed. For node
// x that is: the k < x with (k, x) > 0; then the l with (x, l) > 0 not yet listed; then the
// k > x with (k, x) > 0 and (x, k) = 0; each run ascending.
void FillNeighbors(NetworkClass& network, const std::vector<uint64_t>& pairs) {
  const size_t nodeCount = std::min(network.nodes.size(), network.members.size());
  for (size_t j = 0; j < nodeCount; ++j) {
    if (network.nodes[j]) network.nodes[j]->neighbors.clear();
  }
  std::vector<uint64_t> outgoing;  // (x, l): (x, l) > 0, sorted
  std::vector<uint64_t> incoming;  // (x, k): (k, x) > 0, sorted
  outgoing.reserve(pairs.size());
  incoming.reserve(pairs.size());
  for (uint64_t key : pairs) {
    const int32_t t = KeyHigh(key);
    const int32_t f = KeyLow(key);
    if (t == f) continue;
    outgoing.push_back(key);
    incoming.push_back(PairKey(f, t));
  }
  std::sort(incoming.begin(), incoming.end());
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
      auto& list = network.nodes[static_cast<size_t>(x)]->neighbors;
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

}  // namespace

int64_t ToFromCount(const NetworkClass& network, int64_t to, int64_t from) {
  if (to < 0 || from < 0) return 0;
  if (!network.toFromArray.empty()) {
    if (static_cast<size_t>(to) >= network.toFromArray.size()) return 0;
    const auto& row = network.toFromArray[static_cast<size_t>(to)];
    return static_cast<size_t>(from) < row.size() ? row[static_cast<size_t>(from)] : 0;
  }
  const auto& sparse = network.toFromSparse;
  const auto it = std::lower_bound(sparse.begin(), sparse.end(), std::pair(to, from),
                                   [](const NetworkClass::ToFromEntry& e, const std::pair<int64_t, int64_t>& key) {
                                     return e.to < key.first || (e.to == key.first && e.from < key.second);
                                   });
  return it != sparse.end() && it->to == to && it->from == from ? it->count : 0;
}

void BuildMatricesAndNeighbors(WindowState& state) {
  NetworkWorkspace workspace(*state.theDataSet);
  BuildMatricesAndNeighbors(state, workspace);
}

void BuildMatricesAndNeighbors(WindowState& state, NetworkWorkspace& workspace) {
  auto& networks = state.theDataSet->networks;
  std::vector<Counter> counters(networks.size());
  for (size_t p = 0; p < networks.size(); ++p) {
    state.PopupMenuNetworks.AddRow(networks[p]->name, networks[p]);
    counters[p].Start(*networks[p]);
  }
  // One walk over the messages; each counts in every network holding both its callsigns.
  for (size_t m = 0; m < workspace.messageTo.size(); ++m) {
    const auto& toHoldings = workspace.HoldingsOf(workspace.messageTo[m]);
    const auto& fromHoldings = workspace.HoldingsOf(workspace.messageFrom[m]);
    auto a = toHoldings.begin();
    auto b = fromHoldings.begin();
    while (a != toHoldings.end() && b != fromHoldings.end()) {
      if (a->network < b->network) {
        ++a;
      } else if (b->network < a->network) {
        ++b;
      } else {
        counters[static_cast<size_t>(a->network)].Count(a->member, b->member);
        ++a;
        ++b;
      }
    }
  }
  for (auto& counter : counters) {
    counter.Finish();
    FillNeighbors(*counter.network, counter.pairs);
    counter.pairs = {};
  }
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
  FillNeighbors(network, counter.pairs);
}

}  // namespace skein
