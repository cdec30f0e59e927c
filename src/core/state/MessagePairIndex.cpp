#include "core/state/MessagePairIndex.h"

#include <algorithm>
#include <bit>

#include "core/platform/Text.h"
#include "core/platform/WorkerPool.h"
#include "core/state/WindowState.h"

namespace skein {

namespace {

constexpr size_t kMessagesPerPart = 65536;
constexpr int kThreads = 4;

// Equal doubles are one group: -0.0 joins 0.0.
bool SameFrequency(double a, double b) {
  return a == b || std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

}  // namespace

void MessagePairIndex::IndexMessages(const Messages& messages) {
  const size_t count = std::min<size_t>(messages.size(), UINT32_MAX);
  // The walk only reads the messages and the member ids, so disjoint stretches of the
  // list go to a few threads; joined in list order they are what one walk finds.
  const int parts = static_cast<int>(std::min<size_t>(16, count / kMessagesPerPart + 1));
  std::vector<std::vector<Entry>> found(static_cast<size_t>(parts));
  WorkerPool::Shared().Run(parts, kThreads, [&](int part) {
    const size_t begin = count * static_cast<size_t>(part) / static_cast<size_t>(parts);
    const size_t end = count * static_cast<size_t>(part + 1) / static_cast<size_t>(parts);
    std::vector<Entry>& entries = found[static_cast<size_t>(part)];
    for (size_t i = begin; i < end; ++i) {
      const MessageClass* message = messages[i].get();
      if (!message) continue;
      // Most messages of a large project lie outside the network: one look-up skips them.
      const int32_t to = Id(message->toCallsign);
      if (to < 0) continue;
      const int32_t from = Id(message->fromCallsign);
      if (from < 0) continue;
      entries.push_back({PairKey(to, from), static_cast<uint32_t>(i)});
    }
    std::sort(entries.begin(), entries.end());
  });
  // The sorted stretches are merged pairwise, in place.
  size_t total = 0;
  for (const auto& entries : found) total += entries.size();
  entries_.reserve(total);
  std::vector<size_t> bounds{0};
  for (const auto& entries : found) {
    entries_.insert(entries_.end(), entries.begin(), entries.end());
    bounds.push_back(entries_.size());
  }
  for (size_t width = 1; width + 1 < bounds.size(); width *= 2) {
    for (size_t i = 0; i + width < bounds.size() - 1; i += 2 * width) {
      const size_t last = std::min(i + 2 * width, bounds.size() - 1);
      std::inplace_merge(entries_.begin() + static_cast<std::ptrdiff_t>(bounds[i]),
                         entries_.begin() + static_cast<std::ptrdiff_t>(bounds[i + width]),
                         entries_.begin() + static_cast<std::ptrdiff_t>(bounds[last]));
    }
  }
}

int32_t MessagePairIndex::Id(std::string_view callsign) const {
  const auto it = ids_.find(callsign);
  return it == ids_.end() ? -1 : it->second;
}

uint64_t MessagePairIndex::PairKey(int32_t a, int32_t b) {
  const auto low = static_cast<uint32_t>(std::min(a, b));
  const auto high = static_cast<uint32_t>(std::max(a, b));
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
  static const std::vector<InternedText> noMembers;
  const std::vector<InternedText>& members = network ? network->members : noMembers;
  auto& cached = state.messagePairIndex;
  const bool fresh = cached && cached->source.members == members && SameSource(cached->source, SourceOf(state, network));
  if (!fresh) {
    cached = std::make_shared<MessagePairIndex>(state.theDataSet ? state.theDataSet->messages : noMessages, members);
    cached->source = SourceOf(state, network);
    cached->source.members = members;
  }
  return *cached;
}

}  // namespace skein
