#include "ui/diagram/MessagePairIndex.h"

#include <algorithm>
#include <bit>

#include "platform/Text.h"
#include "ui/mainwindow/WindowState.h"

namespace skein {

namespace {

// Equal doubles are one group: -0.0 joins 0.0.
bool SameFrequency(double a, double b) {
  return a == b || std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

}  // namespace

MessagePairIndex::MessagePairIndex(const std::vector<std::shared_ptr<MessageClass>>& messages) {
  ids_.reserve(1024);
  auto intern = [this](const std::string& callsign) {
    const auto it = ids_.find(std::string_view(callsign));
    if (it != ids_.end()) return it->second;
    const auto id = static_cast<int32_t>(ids_.size());
    ids_.emplace(callsign, id);
    return id;
  };
  for (const auto& message : messages) {
    if (!message) continue;
    const uint64_t key = PairKey(intern(message->toCallsign), intern(message->fromCallsign));
    std::vector<Group>& groups = pairs_[key];
    const auto it = std::find_if(groups.begin(), groups.end(), [&](const Group& g) {
      return SameFrequency(g.frequency, message->frequency) && SameText(g.mode, message->mode);
    });
    if (it != groups.end()) {
      ++it->count;
    } else {
      groups.push_back({message->frequency, message->mode, 1});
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

const std::vector<MessagePairIndex::Group>& MessagePairIndex::Groups(std::string_view a, std::string_view b) const {
  static const std::vector<Group> none;
  const int32_t ia = Id(a);
  const int32_t ib = Id(b);
  if (ia < 0 || ib < 0) return none;
  const auto it = pairs_.find(PairKey(ia, ib));
  return it == pairs_.end() ? none : it->second;
}

namespace {

MessagePairIndex::Source SourceOf(const WindowState& state) {
  MessagePairIndex::Source s;
  s.project = state.theDataSet;
  s.generation = state.projectGeneration;
  s.inputRevision = state.ListboxInput.Revision();
  if (state.theDataSet) {
    s.messages = state.theDataSet->messages.data();
    s.messageCount = state.theDataSet->messages.size();
  }
  return s;
}

bool SameSource(const MessagePairIndex::Source& a, const MessagePairIndex::Source& b) {
  // A weak reference that still locks to the same project cannot be a new project at a
  // reused address.
  return !a.project.owner_before(b.project) && !b.project.owner_before(a.project) && !a.project.expired() &&
         a.generation == b.generation && a.messages == b.messages && a.messageCount == b.messageCount &&
         a.inputRevision == b.inputRevision;
}

}  // namespace

const MessagePairIndex& CurrentMessagePairIndex(WindowState& state) {
  const MessagePairIndex::Source now = SourceOf(state);
  if (!state.messagePairIndex || !SameSource(state.messagePairIndex->source, now)) {
    static const std::vector<std::shared_ptr<MessageClass>> noMessages;
    state.messagePairIndex =
        std::make_shared<MessagePairIndex>(state.theDataSet ? state.theDataSet->messages : noMessages);
    state.messagePairIndex->source = now;
  }
  return *state.messagePairIndex;
}

}  // namespace skein
