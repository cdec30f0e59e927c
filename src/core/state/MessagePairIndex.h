#pragma once
// The project's messages between members of one network, ordered by the pair of members
// they join (both directions together) and, within a pair, by their place in the list,
// so that pointing at an edge reads that pair's messages instead of walking every
// message of the project. Only pairs of members are asked for: every edge joins two.

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/model/Records.h"

namespace skein {

struct WindowState;

class MessagePairIndex {
 public:
  using Messages = std::vector<std::shared_ptr<MessageClass>>;

  // Messages of one exact frequency and mode between the two callsigns of a pair.
  struct Group {
    double frequency = 0;
    std::string mode;
    int64_t count = 0;
  };

  // `members`: the network's member texts, in member order.
  template <class Texts = std::vector<InternedText>>
  MessagePairIndex(const Messages& messages, const Texts& members) {
    ids_.reserve(std::size(members));
    for (const auto& member : members) ids_.emplace(std::string_view(member), static_cast<int32_t>(ids_.size()));
    IndexMessages(messages);
  }

  // The groups of the messages (the list the index was built from) whose TO and FROM
  // are a and b in either direction, in the order of each group's first message; empty
  // when there are none or when a or b is no member.
  std::vector<Group> Groups(const Messages& messages, std::string_view a, std::string_view b) const;

  // What the index was built from; any difference makes it stale.
  struct Source {
    std::weak_ptr<DataSetClass> project;
    uint64_t generation = 0;
    const void* messages = nullptr;
    size_t messageCount = 0;
    uint64_t inputRevision = 0;
    std::weak_ptr<const NetworkClass> network;
    std::vector<InternedText> members;
  } source;

 private:
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  struct Entry {
    uint64_t pair = 0;
    uint32_t message = 0;
    bool operator<(const Entry& o) const { return pair != o.pair ? pair < o.pair : message < o.message; }
  };
  void IndexMessages(const Messages& messages);
  int32_t Id(std::string_view callsign) const;
  static uint64_t PairKey(int32_t a, int32_t b);

  std::unordered_map<std::string, int32_t, TextHash, std::equal_to<>> ids_;
  std::vector<Entry> entries_;  // sorted
};

// The index of the current project's messages among the network's members, rebuilt
// first when the network, its members, the project, its message list, the message
// table or projectGeneration changed since it was built.
const MessagePairIndex& CurrentMessagePairIndex(WindowState& state, const std::shared_ptr<const NetworkClass>& network);

}  // namespace skein
