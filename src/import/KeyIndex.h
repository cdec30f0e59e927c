#pragma once
// Keys (byte strings) to values, each key's value at a dense id 0, 1, 2, ... in order
// of insertion. Open addressing over a flat slot array, the keys in one arena; an
// entry keeps where its key lies next to its value, so a lookup that finds its key
// touches one slot, one entry and one stretch of the arena.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace skein {

template <typename Value>
class KeyIndex {
 public:
  // The key's value, or null.
  Value* Find(std::string_view key) {
    if (slots_.empty()) return nullptr;
    const Slot& slot = slots_[Probe(key, Hash(key))];
    return slot.idPlusOne == 0 ? nullptr : &entries_[slot.idPlusOne - 1].value;
  }

  // Adds a key that Find() does not know, with a default value, and gives that value.
  Value& Insert(std::string_view key) {
    // Keep at most half of the slots filled, so that probe runs stay short.
    if ((entries_.size() + 1) * 2 > slots_.size()) Grow();
    const uint64_t hash = Hash(key);
    Slot& slot = slots_[Probe(key, hash)];
    const auto id = static_cast<uint32_t>(entries_.size());
    Entry& entry = entries_.emplace_back();
    entry.hash = hash;
    entry.keyBegin = arena_.size();
    entry.keyLength = key.size();
    arena_.append(key);
    slot = {id + 1, static_cast<uint32_t>(hash >> 32)};
    return entry.value;
  }

  size_t Size() const { return entries_.size(); }

  template <typename Visit>
  void ForEach(Visit visit) {
    for (Entry& entry : entries_) visit(entry.value);
  }

 private:
  struct Slot {
    uint32_t idPlusOne = 0;  // 0: empty
    uint32_t tag = 0;        // high bits of the key's hash
  };
  struct Entry {
    uint64_t hash = 0;
    uint64_t keyBegin = 0;
    uint64_t keyLength = 0;
    Value value{};
  };

  static uint64_t Hash(std::string_view key) { return std::hash<std::string_view>{}(key); }

  // The slot holding the key, or the empty slot where it would go.
  size_t Probe(std::string_view key, uint64_t hash) const {
    const size_t mask = slots_.size() - 1;
    const auto tag = static_cast<uint32_t>(hash >> 32);
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (slot.idPlusOne == 0) return i;
      if (slot.tag != tag) continue;
      const Entry& entry = entries_[slot.idPlusOne - 1];
      if (std::string_view(arena_).substr(entry.keyBegin, entry.keyLength) == key) return i;
    }
  }

  void Grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, Slot());
    const size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
      if (s.idPlusOne == 0) continue;
      size_t i = entries_[s.idPlusOne - 1].hash & mask;
      while (slots_[i].idPlusOne != 0) i = (i + 1) & mask;
      slots_[i] = s;
    }
  }

  std::vector<Slot> slots_;
  std::vector<Entry> entries_;
  std::string arena_;
};

}  // namespace skein
