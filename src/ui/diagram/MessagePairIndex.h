#pragma once
// The project's messages counted per pair of callsigns (both directions together), by
// exact frequency and mode in the order first met, so that pointing at an edge reads
// one pair's few counts instead of walking every message of the project.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/Records.h"

namespace skein {

struct WindowState;

class MessagePairIndex {
 public:
  // Messages of one exact frequency and mode between the two callsigns of a pair.
  struct Group {
    double frequency = 0;
    std::string mode;
    int64_t count = 0;
  };

  explicit MessagePairIndex(const std::vector<std::shared_ptr<MessageClass>>& messages);

  // The groups of the messages whose TO and FROM are a and b in either direction, in
  // the order of each group's first message; empty when there are none.
  const std::vector<Group>& Groups(std::string_view a, std::string_view b) const;

  // What the index was built from; any difference makes it stale.
  struct Source {
    std::weak_ptr<DataSetClass> project;
    uint64_t generation = 0;
    const void* messages = nullptr;
    size_t messageCount = 0;
    uint64_t inputRevision = 0;
  } source;

 private:
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  int32_t Id(std::string_view callsign) const;
  static uint64_t PairKey(int32_t a, int32_t b);

  std::unordered_map<std::string, int32_t, TextHash, std::equal_to<>> ids_;
  std::unordered_map<uint64_t, std::vector<Group>> pairs_;
};

// The index of the current project's messages, rebuilt first when the project, its
// message list, the message table or projectGeneration changed since it was built.
const MessagePairIndex& CurrentMessagePairIndex(WindowState& state);

}  // namespace skein
