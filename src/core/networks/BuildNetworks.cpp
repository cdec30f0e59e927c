#include "core/networks/BuildNetworks.h"

#include <string>

#include "core/networks/NetworkLookups.h"
#include "core/networks/NetworkMatrices.h"
#include "core/networks/NodePlacement.h"
#include "core/platform/Text.h"
#include "core/state/WindowState.h"

namespace skein {

namespace {

class ConnectivityBuilder {
 public:
  ConnectivityBuilder(WindowState& state, NetworkWorkspace& workspace)
      : state_(state), ws_(workspace), numbers_(*state.theDataSet) {}

  void PlaceAll() {
    // Interned up front, in list order; the callsigns that already have a network are skipped
    // when their turn comes, which is the same as leaving them off the list.
    std::vector<int32_t> unconnected;
    unconnected.reserve(state_.theDataSet->callsignsInDataSet.size());
    for (const auto& callsign : state_.theDataSet->callsignsInDataSet) unconnected.push_back(ws_.callsigns.Intern(callsign));
    for (int32_t id : unconnected) {
      // A flood fill may have placed it since; such a callsign counts as taken off the list.
      if (ws_.HasNetwork(id)) continue;
      if (!Attach(id)) StartNetwork(id);
    }
  }

 private:
  // The first message naming the callsign whose partner is in a network decides: the
  // callsign joins every network that holds that partner.
  bool Attach(int32_t id) {
    for (int32_t m : ws_.MessagesOf(id)) {
      if (ws_.messageFrom[static_cast<size_t>(m)] == id && JoinNetworksOf(id, ws_.messageTo[static_cast<size_t>(m)])) return true;
      if (ws_.messageTo[static_cast<size_t>(m)] == id && JoinNetworksOf(id, ws_.messageFrom[static_cast<size_t>(m)])) return true;
    }
    return false;
  }

  bool JoinNetworksOf(int32_t id, int32_t partner) {
    // A copy: joining changes the holdings of `id`, which may be the partner itself.
    const auto holdings = ws_.HoldingsOf(partner);
    for (const auto& holding : holdings) Add(holding.network, id);
    return !holdings.empty();
  }

  void StartNetwork(int32_t id) {
    auto network = std::make_shared<NetworkClass>();
    network->number = numbers_.Take();
    network->name = "Network " + IntText(network->number + 1);
    const int32_t position = ws_.AddNetwork(network);
    ws_.AddMember(position, id, MakeRandomNode(state_, network->number));
    line_.assign("Created new network ");
    AppendNeutral(line_, network->name);
    line_ += " with member ";
    AppendNeutral(line_, ws_.callsigns.Text(id));
    state_.app.changes.Add(line_);
    FloodFill(position);
  }

  // Grows the network along the messages of its members, visiting members added on the way
  // in the same pass; a second pass would add nothing, since every partner was looked at.
  void FloodFill(int32_t position) {
    const NetworkClass& network = *state_.theDataSet->networks[static_cast<size_t>(position)];
    for (size_t j = 0; j < network.members.size(); ++j) {
      const int32_t member = ws_.callsigns.Find(network.members[j]);
      for (int32_t m : ws_.MessagesOf(member)) {
        const int32_t to = ws_.messageTo[static_cast<size_t>(m)];
        const int32_t from = ws_.messageFrom[static_cast<size_t>(m)];
        if (from == member && !ws_.HasNetwork(to)) Add(position, to);
        if (to == member && !ws_.HasNetwork(from)) Add(position, from);
      }
    }
  }

  void Add(int32_t position, int32_t id) {
    const NetworkClass& network = *state_.theDataSet->networks[static_cast<size_t>(position)];
    ws_.AddMember(position, id, MakeRandomNode(state_, network.number));
    line_.clear();
    AppendNeutral(line_, ws_.callsigns.Text(id));
    line_ += " added to network ";
    AppendNeutral(line_, network.name);
    state_.app.changes.Add(line_);
  }

  WindowState& state_;
  NetworkWorkspace& ws_;
  NetworkNumberSource numbers_;
  std::string line_;  // the log line being written
};

}  // namespace

void BuildNetworks(WindowState& state) {
  NetworkWorkspace workspace(*state.theDataSet);
  ConnectivityBuilder(state, workspace).PlaceAll();
  PlaceCallsignPairs(state, workspace);
  BuildMatricesAndNeighbors(state, workspace);
}

void PlaceCallsignPairs(WindowState& state, NetworkWorkspace& workspace) {
  const auto& pairs = state.theDataSet->callsignPairsToMerge;
  for (size_t i = 0; i < pairs.size(); ++i) {
    const CallsignPairClass& pair = *pairs[i];
    const int32_t id1 = workspace.callsigns.Intern(pair.callsign1);
    const int32_t id2 = workspace.callsigns.Intern(pair.callsign2);
    const int64_t num1 = workspace.NetworkOf(id1);
    const int64_t num2 = workspace.NetworkOf(id2);
    const int64_t pos1 = workspace.IndexOf(id1);
    const int64_t pos2 = workspace.IndexOf(id2);
    auto place = [&](int32_t id, int64_t position) {
      NetworkClass& network = *state.theDataSet->networks[static_cast<size_t>(position)];
      std::shared_ptr<NetworkDiagramNodeClass> node;
      const auto& kept = state.removeUnusedNodesDict;
      if (kept) {
        const auto it = kept->find(workspace.callsigns.Text(id));
        if (it != kept->end()) node = it->second;
      }
      // A set-aside node comes back as it was, where it stood; otherwise a fresh one.
      if (!node) node = MakeRandomNode(state, network.number);
      workspace.AddMember(static_cast<int32_t>(position), id, std::move(node));
      std::string line = "Unconnected callsign ";
      AppendNeutral(line, workspace.callsigns.Text(id));
      line += " added to network ";
      AppendNeutral(line, network.name);
      state.app.changes.Add(line);
    };
    if (num1 == -1 && pos2 >= 0) place(id1, pos2);
    if (num2 == -1 && pos1 >= 0) place(id2, pos1);
  }
}

}  // namespace skein
