/*
 * Prunes network members that no message names, then networks left empty. RemoveUnusedCallsigns
 * gathers the TO and FROM callsigns of all messages into one set of views into those messages.
 * Each network then drops the members outside that set, storing their diagram nodes in the state's
 * dictionary and appending one log line per member. The log reaches the changes window only when
 * it is not empty.
 */
#include "core/maintenance/RemoveUnused.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/platform/Text.h"
#include "core/state/WindowState.h"

namespace skein {

namespace {

using NodeDict = std::unordered_map<std::string, std::shared_ptr<NetworkDiagramNodeClass>>;

std::unordered_set<std::string_view> UsedCallsigns(const DataSetClass& project) {
  std::unordered_set<std::string_view> used;
  // One eighth of the message count plus 16 is only a starting size; the set grows beyond it as
  // needed.
  used.reserve(project.messages.size() / 8 + 16);
  for (const auto& message : project.messages) {
    used.insert(message->toCallsign);
    used.insert(message->fromCallsign);
  }
  return used;
}

// Removes the unused members of one network in a single pass; the log lines and the
// dictionary are written from the last member to the first, as members are visited.
void RemoveUnusedMembers(NetworkClass& network, const std::unordered_set<std::string_view>& used, NodeDict& dict,
                         std::string& text) {
  auto& members = network.members;
  auto& nodes = network.nodes;
  std::vector<bool> removed(members.size(), false);
  bool any = false;
  // Counting down with n-- > 0 visits size-1 down to 0 and never wraps, even for an empty member
  // list.
  for (size_t n = members.size(); n-- > 0;) {
    if (used.count(members[n])) continue;
    removed[n] = true;
    any = true;
    // If the same callsign is removed from a later network, its node there replaces the earlier
    // one in the dictionary.
    if (n < nodes.size() && nodes[n]) dict.insert_or_assign(members[n], nodes[n]);
    AppendNeutral(text, members[n]);
    text += " in network ";
    AppendNeutral(text, network.name);
    text += '\n';
  }
  if (!any) return;
  size_t keptMembers = 0;
  size_t keptNodes = 0;
  // Compacts in place and keeps the order. Members and nodes have separate write positions, since
  // the node list may be shorter than the member list.
  for (size_t n = 0; n < members.size(); ++n) {
    if (removed[n]) continue;
    if (keptMembers != n) members[keptMembers] = std::move(members[n]);
    ++keptMembers;
    if (n < nodes.size()) {
      if (keptNodes != n) nodes[keptNodes] = std::move(nodes[n]);
      ++keptNodes;
    }
  }
  members.resize(keptMembers);
  // Nodes beyond the member list (never made by this program) go as well.
  nodes.resize(keptNodes);
}

}  // namespace

void RemoveUnusedCallsigns(WindowState& state) {
  ForgetRemovedNodes(state);
  DataSetClass& project = state.Project();
  // The views point into the messages, which are not changed while the set is in use.
  const auto used = UsedCallsigns(project);
  std::string text;
  for (const auto& network : project.networks) RemoveUnusedMembers(*network, used, *state.removeUnusedNodesDict, text);
  if (text.empty()) return;
  state.app.changes.Add("The following callsigns were removed from networks as they are not found in messages: \n" +
                        text + "\n");
}

void RemoveUnusedNetworks(WindowState& state) {
  std::erase_if(state.Project().networks, [](const auto& network) { return network->members.empty(); });
}

void ForgetRemovedNodes(WindowState& state) {
  // The dictionary is made on first use, so RemoveUnusedCallsigns can always dereference it
  // afterwards.
  if (state.removeUnusedNodesDict)
    state.removeUnusedNodesDict->clear();
  else
    state.removeUnusedNodesDict = std::make_shared<NodeDict>();
}

}  // namespace skein
