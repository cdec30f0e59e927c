/*
 * Builds one network for each distinct frequency key among the project's messages, soundings and
 * lone TOs, reusing any network whose key (stored, or taken from its name) matches. A
 * NetworkWorkspace indexes callsigns and networks. Through it, message senders and recipients,
 * sounding senders and lone-TO recipients are added to every network of their record's key. Each
 * new member gets a null placeholder node whose place is drawn at once; the real nodes are made
 * afterwards, network by network. The matrices and neighbour lists are then recounted with the
 * same workspace.
 */
#include "core/networks/BuildNetworksByFrequency.h"

#include <unordered_map>
#include <vector>

#include "core/model/FrequencyTexts.h"
#include "core/networks/NetworkLookups.h"
#include "core/networks/NetworkMatrices.h"
#include "core/networks/NodePlacement.h"
#include "core/platform/Text.h"
#include "core/state/WindowState.h"

namespace skein {

namespace {

// The distinct record keys in the order first met, with a memo from the stored frequency and
// mode so that each pair is formatted once.
class KeyList {
 public:
  // Returns the index in Keys() of the formatted key. A pair met before is answered from memo_
  // without formatting, and two pairs whose texts come out alike share one index because ids_ is
  // keyed by the text.
  int32_t KeyOf(double frequency, const std::string& mode) {
    // The probe is the double's bytes followed by the mode, so bitwise-different values are
    // separate memo entries whatever they format to; ids_ still joins equal texts.
    probe_.assign(reinterpret_cast<const char*>(&frequency), sizeof frequency);
    probe_ += mode;
    const auto memo = memo_.find(probe_);
    if (memo != memo_.end()) return memo->second;
    std::string key = FrequencyString(frequency, mode);
    // A new text gets the next index, keys_.size(); a text already listed keeps its first index.
    auto [it, added] = ids_.try_emplace(key, static_cast<int32_t>(keys_.size()));
    if (added) keys_.push_back(std::move(key));
    memo_.emplace(probe_, it->second);
    return it->second;
  }
  int32_t Find(const std::string& key) const {
    const auto it = ids_.find(key);
    return it == ids_.end() ? -1 : it->second;
  }
  const std::vector<std::string>& Keys() const { return keys_; }

 private:
  // Reused for every KeyOf call, so building a probe does not allocate a fresh string each time.
  std::string probe_;
  std::unordered_map<std::string, int32_t> memo_;
  std::unordered_map<std::string, int32_t> ids_;
  std::vector<std::string> keys_;
};

constexpr std::string_view kNetworkPrefix = "Network ";

}  // namespace

// Fills frequencyKey from the name at most once: once set it is returned as is. A name that gives
// no key leaves it empty, so the name is checked again on the next call.
const std::string& FrequencyKeyOfNetwork(NetworkClass& network) {
  if (network.frequencyKey.empty() && network.name.size() > kNetworkPrefix.size() &&
      std::string_view(network.name).substr(0, kNetworkPrefix.size()) == kNetworkPrefix) {
    // Every key holds a blank between frequency and mode; "Network 12" names no key.
    const std::string_view rest = std::string_view(network.name).substr(kNetworkPrefix.size());
    if (rest.find(' ') != std::string_view::npos) network.frequencyKey = std::string(rest);
  }
  return network.frequencyKey;
}

void BuildNetworksByFrequency(WindowState& state) {
  DataSetClass& project = *state.theDataSet;
  state.PopupMenuNetworks.DeleteAllRows();
  NetworkWorkspace ws(project);

  KeyList keys;
  std::vector<int32_t> messageKeys, loneToKeys, soundingKeys;
  messageKeys.reserve(project.messages.size());
  // Keys are numbered messages first, then lone TOs, then soundings, which fixes the order in
  // which new networks are created below.
  for (const auto& message : project.messages) messageKeys.push_back(keys.KeyOf(message->frequency, message->mode));
  for (const auto& loneTo : project.loneTos) loneToKeys.push_back(keys.KeyOf(loneTo->frequency, loneTo->mode));
  for (const auto& sounding : project.soundings) soundingKeys.push_back(keys.KeyOf(sounding->frequency, sounding->mode));

  // The networks of each key, in list order; several networks may share one.
  std::vector<std::vector<int32_t>> networksOfKey(keys.Keys().size());
  for (size_t p = 0; p < project.networks.size(); ++p) {
    const std::string& key = FrequencyKeyOfNetwork(*project.networks[p]);
    if (key.empty()) continue;
    const int32_t k = keys.Find(key);
    // A network whose key no record uses is left out of networksOfKey, so it gains no members, yet
    // it is kept and still recounted.
    if (k >= 0) networksOfKey[static_cast<size_t>(k)].push_back(static_cast<int32_t>(p));
  }
  NetworkNumberSource numbers(project);
  for (size_t k = 0; k < keys.Keys().size(); ++k) {
    // Only a key that no existing network stands for gets a new network.
    if (!networksOfKey[k].empty()) continue;
    auto network = std::make_shared<NetworkClass>();
    network->frequencyStrings.push_back(keys.Keys()[k]);
    network->frequencyKey = keys.Keys()[k];
    network->number = numbers.Take();
    network->name = std::string(kNetworkPrefix) + keys.Keys()[k];
    // AddNetwork appends and indexes the network in the workspace, so the value stored is the
    // list's last position.
    networksOfKey[k].push_back(ws.AddNetwork(network));
    state.app.changes.Add("Created new network " + NeutralText(network->name));
  }

  // The places are drawn in the order the members are added, but the nodes are made afterwards
  // network by network: a busy band adds over a million, and nodes of one network lying side by
  // side make every later walk over a network's nodes (neighbours, centring, layout) far cheaper.
  struct Place {
    double x, y;
  };
  // Sized after the new networks were appended, so every position in networksOfKey has a slot.
  std::vector<std::vector<Place>> places(project.networks.size());
  std::string line;
  auto receive = [&](int32_t position, int32_t id) {
    const NetworkClass& network = *project.networks[static_cast<size_t>(position)];
    // makeNode runs only for a new member: it records the drawn place and returns a null node as
    // placeholder, replaced below. A callsign already in the network adds nothing and logs
    // nothing.
    if (!ws.AddMemberIfAbsent(position, id, [&] {
          const auto x = static_cast<double>(RandomXForNetwork(state, network.number));
          const auto y = static_cast<double>(RandomYForNetwork(state, network.number));
          places[static_cast<size_t>(position)].push_back({x, y});
          return std::shared_ptr<NetworkDiagramNodeClass>();
        }))
      return;
    line.clear();
    AppendNeutral(line, ws.callsigns.Text(id));
    line += " added to network ";
    AppendNeutral(line, network.name);
    state.app.changes.Add(line);
  };
  // Within each network FROM is offered before TO, so a sender that is new to the network precedes
  // the recipient.
  for (size_t i = 0; i < project.messages.size(); ++i) {
    for (int32_t position : networksOfKey[static_cast<size_t>(messageKeys[i])]) {
      receive(position, ws.messageFrom[i]);
      receive(position, ws.messageTo[i]);
    }
  }
  for (size_t i = 0; i < project.soundings.size(); ++i) {
    // Interned through the workspace table, so a callsign met only in soundings or lone TOs still
    // gets an id.
    const int32_t id = ws.callsigns.Intern(project.soundings[i]->fromCallsign);
    for (int32_t position : networksOfKey[static_cast<size_t>(soundingKeys[i])]) receive(position, id);
  }
  for (size_t i = 0; i < project.loneTos.size(); ++i) {
    const int32_t id = ws.callsigns.Intern(project.loneTos[i]->toCallsign);
    for (int32_t position : networksOfKey[static_cast<size_t>(loneToKeys[i])]) receive(position, id);
  }

  for (size_t p = 0; p < places.size(); ++p) {
    auto& nodes = project.networks[p]->nodes;
    // The placeholders are the network's last nodes, pushed in the order of places[p]. For
    // example, 3 nodes already there and 2 new give first = 3, filling nodes[3] and nodes[4].
    const size_t first = nodes.size() - places[p].size();
    for (size_t j = 0; j < places[p].size(); ++j) {
      auto node = std::make_shared<NetworkDiagramNodeClass>();
      node->x = places[p][j].x;
      node->y = places[p][j].y;
      nodes[first + j] = std::move(node);
    }
    // Swapping with an empty vector releases the places' memory before the counting pass.
    std::vector<Place>().swap(places[p]);
  }

  // Reuses the workspace, whose index already holds every member added above.
  BuildMatricesAndNeighbors(state, ws);
}

}  // namespace skein
