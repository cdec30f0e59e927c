/*
 * Answers which network holds a callsign in three ways meant to agree. The first is a plain scan
 * of the members. The second, CallsignNetworkIndex, is built once over networks that do not
 * change. The third, NetworkWorkspace, keeps each callsign's holdings sorted by network position
 * and updates them as members and networks are added. In each case the first holding network in
 * list order gives the number, and the index is the first position carrying that number.
 * CallsignTable turns texts into dense ids by pool number or by bytes, and the workspace also
 * groups the messages by callsign when first asked.
 */
#include "core/networks/NetworkLookups.h"

#include <algorithm>

#include "core/platform/Text.h"
#include "core/state/WindowState.h"

namespace skein {

// Walks every member of every network on each call, so loops over many callsigns use
// CallsignNetworkIndex or NetworkWorkspace instead.
int64_t NetworkOfCallsign(const DataSetClass& project, std::string_view callsign) {
  for (const auto& network : project.networks) {
    for (const auto& member : network->members) {
      if (SameText(member, callsign)) return network->number;
    }
  }
  return -1;
}

int64_t NetworkOfCallsign(const WindowState& state, std::string_view callsign) {
  return NetworkOfCallsign(*state.theDataSet, callsign);
}

// When two networks share a number, this is the first position with that number, which may not be
// the network that holds the callsign.
int64_t NetworkIndexOfCallsign(const DataSetClass& project, std::string_view callsign) {
  const int64_t number = NetworkOfCallsign(project, callsign);
  // Numbers are never negative, so "in no network" stays -1 even beside a damaged number.
  if (number < 0) return -1;
  for (size_t i = 0; i < project.networks.size(); ++i) {
    if (project.networks[i]->number == number) return static_cast<int64_t>(i);
  }
  return -1;
}

int64_t NetworkIndexOfCallsign(const WindowState& state, std::string_view callsign) {
  return NetworkIndexOfCallsign(*state.theDataSet, callsign);
}

// ---- CallsignNetworkIndex ----

CallsignNetworkIndex::CallsignNetworkIndex(const DataSetClass& project) : project_(project) {
  // The data set's callsigns: about as many as the members name, whatever their overlaps.
  firstHolder_.Reserve(project.callsignsInDataSet.size());
  holderPosition_.reserve(project.callsignsInDataSet.size());
  // Repeats are told by the texts' pool numbers: only a callsign's first place is hashed.
  std::vector<bool> held;
  // held is indexed by pool number and grows on demand. A callsign in several networks is interned
  // once, at its first network, so holderPosition_ gives the earliest network holding it.
  for (size_t p = 0; p < project.networks.size(); ++p) {
    const NetworkClass& network = *project.networks[p];
    // try_emplace keeps the lowest position for a number that several networks share.
    firstPositionOfNumber_.try_emplace(network.number, static_cast<int32_t>(p));
    for (const InternedText& member : network.members) {
      const uint32_t number = member.Number();
      if (number >= held.size()) held.resize(number + size_t{1});
      if (held[number]) continue;
      held[number] = true;
      firstHolder_.Intern(member.view());
      holderPosition_.push_back(static_cast<int32_t>(p));
    }
  }
  // Once per callsign here rather than once per question: the rows ask far more often.
  holderIndex_.reserve(holderPosition_.size());
  for (const int32_t holder : holderPosition_) {
    const int64_t number = project.networks[static_cast<size_t>(holder)]->number;
    // at() cannot miss: every network's number was entered in the loop above.
    holderIndex_.push_back(number < 0 ? -1 : firstPositionOfNumber_.at(number));
  }
}

int64_t CallsignNetworkIndex::NetworkOf(std::string_view callsign) const {
  const int64_t id = firstHolder_.Find(callsign);
  return id < 0 ? -1 : project_.networks[static_cast<size_t>(holderPosition_[static_cast<size_t>(id)])]->number;
}

int64_t CallsignNetworkIndex::IndexOf(std::string_view callsign) const {
  const int64_t id = firstHolder_.Find(callsign);
  return id < 0 ? -1 : holderIndex_[static_cast<size_t>(id)];
}

// ---- CallsignTable ----

int32_t CallsignTable::Add(const InternedText& text) {
  // The new id is the table's size, so ids run 0, 1, 2… in order of first appearance.
  const auto id = static_cast<int32_t>(texts_.size());
  const uint32_t number = text.Number();
  // idOfNumber_ grows to cover this pool number, new slots set to -1.
  if (number >= idOfNumber_.size()) idOfNumber_.resize(number + size_t{1}, -1);
  // Room first, doubling as push_back would: a reserve of one more each time would copy the
  // whole list on every add.
  if (texts_.size() == texts_.capacity()) texts_.reserve(std::max<size_t>(16, 2 * texts_.size()));
  ids_.Intern(text.view());
  // Nothing below throws: the three stay in step.
  texts_.push_back(text);
  idOfNumber_[number] = id;
  return id;
}

// ---- NetworkWorkspace ----

NetworkWorkspace::NetworkWorkspace(DataSetClass& projectRef) : project(projectRef) {
  // TO is interned before FROM in each message, so ids follow that order; a first message from A
  // to B gives B id 0 and A id 1.
  const size_t count = project.messages.size();
  messageTo.resize(count);
  messageFrom.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const MessageClass& message = *project.messages[i];
    messageTo[i] = callsigns.Intern(message.toCallsign);
    messageFrom[i] = callsigns.Intern(message.fromCallsign);
  }
  // Networks are indexed in list order, so each number maps to its first position.
  for (size_t p = 0; p < project.networks.size(); ++p) IndexNetwork(static_cast<int32_t>(p));
}

const std::vector<NetworkWorkspace::Holding>& NetworkWorkspace::HoldingsOf(int32_t id) const {
  // A shared empty list answers for -1 and for any id never held.
  static const std::vector<Holding> kNone;
  return id >= 0 && static_cast<size_t>(id) < holdings_.size() ? holdings_[static_cast<size_t>(id)] : kNone;
}

int64_t NetworkWorkspace::NetworkOf(int32_t id) const {
  const auto& holdings = HoldingsOf(id);
  if (holdings.empty()) return -1;
  // Holdings are sorted by position, so front() is the first network in list order, as
  // NetworkOfCallsign finds.
  return project.networks[static_cast<size_t>(holdings.front().network)]->number;
}

int64_t NetworkWorkspace::IndexOf(int32_t id) const {
  const int64_t number = NetworkOf(id);
  if (number < 0) return -1;
  const auto it = firstPositionOfNumber_.find(number);
  return it == firstPositionOfNumber_.end() ? -1 : it->second;
}

int32_t NetworkWorkspace::MemberPosition(int32_t id, int32_t position) const {
  const auto& holdings = HoldingsOf(id);
  // Binary search on network position, valid because Hold inserts each holding at its lower bound.
  const auto it = std::lower_bound(holdings.begin(), holdings.end(), position,
                                   [](const Holding& h, int32_t p) { return h.network < p; });
  return it != holdings.end() && it->network == position ? it->member : -1;
}

std::span<const int32_t> NetworkWorkspace::MessagesOf(int32_t id) {
  // Built once, from the ids known at the first call; ids interned later fall past the end and get
  // an empty span.
  if (messageStart_.empty()) {
    // Counting sort by callsign keeps each callsign's messages in list order.
    const size_t ids = static_cast<size_t>(callsigns.Size());
    messageStart_.assign(ids + 1, 0);
    for (size_t i = 0; i < messageTo.size(); ++i) {
      // Counts go one slot ahead of the id so the prefix sum turns them into starts. For example,
      // messages 0 (A to B) and 1 (B to B) give B id 0 and A id 1; counts [0,2,1] become starts
      // [0,2,3], so B's messages are [0,1] and A's are [0].
      ++messageStart_[static_cast<size_t>(messageTo[i]) + 1];
      if (messageFrom[i] != messageTo[i]) ++messageStart_[static_cast<size_t>(messageFrom[i]) + 1];
    }
    for (size_t k = 1; k <= ids; ++k) messageStart_[k] += messageStart_[k - 1];
    messageList_.resize(static_cast<size_t>(messageStart_[ids]));
    // fill holds each callsign's next free slot, starting at its start.
    std::vector<int32_t> fill(messageStart_.begin(), messageStart_.end() - 1);
    for (size_t i = 0; i < messageTo.size(); ++i) {
      const auto m = static_cast<int32_t>(i);
      messageList_[static_cast<size_t>(fill[static_cast<size_t>(messageTo[i])]++)] = m;
      if (messageFrom[i] != messageTo[i]) messageList_[static_cast<size_t>(fill[static_cast<size_t>(messageFrom[i])]++)] = m;
    }
  }
  // Negative ids and ids newer than the grouping get an empty span.
  if (id < 0 || static_cast<size_t>(id) + 1 >= messageStart_.size()) return {};
  const auto begin = static_cast<size_t>(messageStart_[static_cast<size_t>(id)]);
  const auto end = static_cast<size_t>(messageStart_[static_cast<size_t>(id) + 1]);
  return std::span<const int32_t>(messageList_.data() + begin, end - begin);
}

// The member is appended even when the callsign is already in the network; Hold then keeps the
// earlier position, as a search for the first equal member would.
void NetworkWorkspace::AddMember(int32_t position, int32_t id, std::shared_ptr<NetworkDiagramNodeClass> node) {
  NetworkClass& network = *project.networks[static_cast<size_t>(position)];
  network.members.push_back(callsigns.Text(id));
  network.nodes.push_back(std::move(node));
  Hold(id, position, static_cast<int32_t>(network.members.size() - 1));
}

int32_t NetworkWorkspace::AddNetwork(std::shared_ptr<NetworkClass> network) {
  project.networks.push_back(std::move(network));
  const auto position = static_cast<int32_t>(project.networks.size() - 1);
  // Indexing after the push makes the new network's members visible to every lookup; a number
  // already in use keeps its earlier position.
  IndexNetwork(position);
  return position;
}

void NetworkWorkspace::IndexNetwork(int32_t position) {
  const NetworkClass& network = *project.networks[static_cast<size_t>(position)];
  FirstPositionOfNumber(network.number, position);
  for (size_t j = 0; j < network.members.size(); ++j) {
    // Members are interned by pool number, so a callsign named in no message gets a new id here.
    Hold(callsigns.Intern(network.members[j]), position, static_cast<int32_t>(j));
  }
}

std::vector<NetworkWorkspace::Holding>& NetworkWorkspace::HoldingsFor(int32_t id) {
  // Grows the outer list to cover a new id; the id must not be negative.
  if (static_cast<size_t>(id) >= holdings_.size()) holdings_.resize(static_cast<size_t>(id) + 1);
  return holdings_[static_cast<size_t>(id)];
}

std::vector<NetworkWorkspace::Holding>::iterator NetworkWorkspace::FindHolding(std::vector<Holding>& holdings,
                                                                                int32_t position) {
  return std::lower_bound(holdings.begin(), holdings.end(), position,
                          [](const Holding& h, int32_t p) { return h.network < p; });
}

void NetworkWorkspace::Hold(int32_t id, int32_t position, int32_t member) {
  auto& holdings = HoldingsFor(id);
  const auto it = FindHolding(holdings, position);
  // Only the first position of a callsign within a network counts.
  if (it != holdings.end() && it->network == position) return;
  // Inserting at the lower bound keeps the holdings sorted by position.
  holdings.insert(it, Holding{position, member});
}

void NetworkWorkspace::FirstPositionOfNumber(int64_t number, int32_t position) {
  // try_emplace keeps the first position registered, which is the lowest because networks are only
  // appended.
  firstPositionOfNumber_.try_emplace(number, position);
}

}  // namespace skein
