#pragma once
// Keys (byte strings) to values. Open addressing over a flat slot array; each slot
// keeps 32 bits of its key's hash, so a probe past other keys, and growing, never
// visit an entry. An entry holds a short key in place beside its value (a longer one
// lies in an arena), so a lookup that finds its key touches one slot and one entry,
// and a new key touches one slot. Entries lie in chunks that never move: growing copies
// no entry and a value's address stays; a chunk is reserved whole and its entries made
// as they come, so memory not yet used is never touched.

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/platform/SlotRehash.h"

namespace skein {

template <typename Value>
class KeyIndex {
 public:
  // The key's value, or null.
  Value* Find(std::string_view key) {
    if (slots_.empty()) return nullptr;
    const Slot& slot = slots_[Probe(key, Hash(key))];
    return slot.idPlusOne == 0 ? nullptr : &At(slot.idPlusOne - 1).value;
  }

  // The key's value and false; or, for a key not yet known, a new default value and true.
  std::pair<Value*, bool> FindOrInsert(std::string_view key) { return FindOrInsert(key, Hash(key)); }
  // The same with the key's Hash() taken earlier.
  std::pair<Value*, bool> FindOrInsert(std::string_view key, uint32_t hash) {
    // Keep at most half of the slots filled, so that probe runs stay short.
    if ((size_ + 1) * 2 > slots_.size()) Grow();
    Slot& slot = slots_[Probe(key, hash)];
    if (slot.idPlusOne != 0) return {&At(slot.idPlusOne - 1).value, false};
    if (size_ == chunks_.size() * kChunk) chunks_.emplace_back().reserve(kChunk);
    Entry& entry = chunks_.back().emplace_back();
    entry.keyLength = static_cast<uint32_t>(key.size());
    if (key.size() <= kInline) {
      if (!key.empty()) std::memcpy(entry.key, key.data(), key.size());
    } else {
      const uint64_t offset = arena_.size();
      std::memcpy(entry.key, &offset, sizeof offset);
      arena_.append(key);
    }
    slot = {static_cast<uint32_t>(++size_), hash};
    return {&entry.value, true};
  }

  size_t Size() const { return size_; }

  static uint32_t Hash(std::string_view key) {
    const uint64_t h = std::hash<std::string_view>{}(key);
    return static_cast<uint32_t>(h ^ (h >> 32));
  }

  // Hints that a lookup of the hash follows soon: its first slot, and then, once that slot
  // is at hand, the entry a slot of the same hash leads to. Either may be stale by then
  // (the table grew): they only warm caches, they decide nothing.
  void PrefetchSlot(uint32_t hash) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
  }
  void PrefetchEntry(uint32_t hash) const {
    if (slots_.empty()) return;
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask, steps = 0; steps < kPrefetchProbe; i = (i + 1) & mask, ++steps) {
      const Slot& slot = slots_[i];
      if (slot.idPlusOne == 0) return;
      if (slot.hash != hash) continue;
      const size_t id = slot.idPlusOne - 1;
      const char* entry = reinterpret_cast<const char*>(&chunks_[id >> kChunkBits][id & (kChunk - 1)]);
      __builtin_prefetch(entry);
      __builtin_prefetch(entry + sizeof(Entry) - 1);
      return;
    }
  }

  template <typename Visit>
  void ForEach(Visit visit) {
    for (std::vector<Entry>& chunk : chunks_) {
      for (Entry& entry : chunk) visit(entry.value);
    }
  }

 private:
  static constexpr size_t kInline = 28;
  static constexpr size_t kChunkBits = 13;
  static constexpr size_t kChunk = size_t{1} << kChunkBits;
  static constexpr size_t kPrefetchProbe = 4;

  struct Slot {
    uint32_t idPlusOne = 0;  // 0: empty
    uint32_t hash = 0;       // the key's Hash, which also picks its first slot
  };
  struct Entry {
    uint32_t keyLength = 0;
    char key[kInline] = {};  // up to kInline bytes; else the key's offset in the arena
    Value value{};
  };

  Entry& At(size_t id) { return chunks_[id >> kChunkBits][id & (kChunk - 1)]; }

  std::string_view KeyOf(const Entry& entry) const {
    if (entry.keyLength <= kInline) return {entry.key, entry.keyLength};
    uint64_t offset = 0;
    std::memcpy(&offset, entry.key, sizeof offset);
    return std::string_view(arena_).substr(offset, entry.keyLength);
  }

  // The slot holding the key, or the empty slot where it would go.
  size_t Probe(std::string_view key, uint32_t hash) {
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (slot.idPlusOne == 0) return i;
      if (slot.hash == hash && KeyOf(At(slot.idPlusOne - 1)) == key) return i;
    }
  }

  void Grow() { RehashSlots(slots_, slots_.empty() ? 64 : slots_.size() * 2); }

  std::vector<Slot> slots_;
  std::vector<std::vector<Entry>> chunks_;  // full but the last, which never grows past kChunk
  std::string arena_;
  size_t size_ = 0;
};

}  // namespace skein
