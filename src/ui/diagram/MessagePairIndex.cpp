/*
 * Counts the messages exchanged between two network members, grouped by frequency and mode. The
 * constructor gives each member name a dense id. For every message whose TO and FROM are both
 * members, it records a key for the unordered pair and the message's position, then sorts these
 * entries. Groups finds one pair's run of entries and tallies those messages.
 * CurrentMessagePairIndex keeps one index in the window state and rebuilds it when the member list
 * or any recorded source detail differs.
 */
#include "ui/diagram/MessagePairIndex.h"

#include <algorithm>
#include <bit>

#include "platform/Text.h"
#include "ui/mainwindow/WindowState.h"

namespace skein {

namespace {

// Equal doubles are one group: -0.0 joins 0.0.
bool SameFrequency(double a, double b) {
  // Comparing the bits also puts two NaNs with identical bits into one group, which == alone never
  // would.
  return a == b || std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

}  // namespace

MessagePairIndex::MessagePairIndex(const Messages& messages, const std::vector<std::string>& members) {
  ids_.reserve(members.size());
  // Ids follow member order, and a repeated name keeps its first id: members {A, B, A, C} give
  // A=0, B=1, C=2.
  for (const auto& member : members) ids_.emplace(member, static_cast<int32_t>(ids_.size()));
  // Message positions are stored as uint32_t, so the walk stops once the position would pass
  // UINT32_MAX.
  for (size_t i = 0; i < messages.size() && i <= UINT32_MAX; ++i) {
    const MessageClass* message = messages[i].get();
    if (!message) continue;
    // Most messages of a large project lie outside the network: one look-up skips them.
    const int32_t to = Id(message->toCallsign);
    if (to < 0) continue;
    const int32_t from = Id(message->fromCallsign);
    if (from < 0) continue;
    entries_.push_back({PairKey(to, from), static_cast<uint32_t>(i)});
  }
  std::sort(entries_.begin(), entries_.end());
}

int32_t MessagePairIndex::Id(std::string_view callsign) const {
  const auto it = ids_.find(callsign);
  return it == ids_.end() ? -1 : it->second;
}

uint64_t MessagePairIndex::PairKey(int32_t a, int32_t b) {
  const auto low = static_cast<uint32_t>(std::min(a, b));
  const auto high = static_cast<uint32_t>(std::max(a, b));
  // The smaller id goes in the low half, so both directions share one key: ids 3 and 1 in either
  // order give (3 << 32) | 1.
  return (static_cast<uint64_t>(high) << 32) | low;
}

std::vector<MessagePairIndex::Group> MessagePairIndex::Groups(const Messages& messages, std::string_view a,
                                                             std::string_view b) const {
  std::vector<Group> groups;
  const int32_t ia = Id(a);
  const int32_t ib = Id(b);
  if (ia < 0 || ib < 0) return groups;
  const uint64_t pair = PairKey(ia, ib);
  auto it = std::lower_bound(entries_.begin(), entries_.end(), Entry{pair, 0});
  for (; it != entries_.end() && it->pair == pair; ++it) {
    // The index is used only while the list it was built from is unchanged; a stale
    // place is passed over rather than read.
    if (it->message >= messages.size() || !messages[it->message]) continue;
    const MessageClass& message = *messages[it->message];
    // The linear search keeps the groups in the order of each group's first message.
    const auto group = std::find_if(groups.begin(), groups.end(), [&](const Group& g) {
      return SameFrequency(g.frequency, message.frequency) && SameText(g.mode, message.mode);
    });
    if (group != groups.end()) {
      ++group->count;
    } else {
      groups.push_back({message.frequency, message.mode, 1});
    }
  }
  return groups;
}

namespace {

MessagePairIndex::Source SourceOf(const WindowState& state, const std::shared_ptr<const NetworkClass>& network) {
  MessagePairIndex::Source s;
  s.network = network;
  s.project = state.theDataSet;
  s.generation = state.projectGeneration;
  s.inputRevision = state.ListboxInput.Revision();
  if (state.theDataSet) {
    s.messages = state.theDataSet->messages.data();
    s.messageCount = state.theDataSet->messages.size();
  }
  return s;
}

// The member lists are compared by the caller, in place.
bool SameSource(const MessagePairIndex::Source& a, const MessagePairIndex::Source& b) {
  // A weak reference that still locks to the same project cannot be a new project at a
  // reused address.
  return !a.project.owner_before(b.project) && !b.project.owner_before(a.project) && !a.project.expired() &&
         a.generation == b.generation && a.messages == b.messages && a.messageCount == b.messageCount &&
         a.inputRevision == b.inputRevision && !a.network.owner_before(b.network) &&
         !b.network.owner_before(a.network) && !a.network.expired();
}

}  // namespace

const MessagePairIndex& CurrentMessagePairIndex(WindowState& state, const std::shared_ptr<const NetworkClass>& network) {
  static const std::vector<std::shared_ptr<MessageClass>> noMessages;
  static const std::vector<std::string> noMembers;
  const std::vector<std::string>& members = network ? network->members : noMembers;
  auto& cached = state.messagePairIndex;
  // The member lists are compared by value, so any change in the network's members rebuilds the
  // index.
  const bool fresh = cached && cached->source.members == members && SameSource(cached->source, SourceOf(state, network));
  if (!fresh) {
    cached = std::make_shared<MessagePairIndex>(state.theDataSet ? state.theDataSet->messages : noMessages, members);
    cached->source = SourceOf(state, network);
    cached->source.members = members;
  }
  return *cached;
}

}  // namespace skein
