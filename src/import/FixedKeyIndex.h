#pragma once
// Fixed-size keys (a few 32-bit ids) to values, for the duplicate index of a project
// with millions of records: the key sits beside its value, so a lookup that finds its
// key touches one slot and one entry, compares a few words and no text. Entries lie
// in chunks that never move, so growing copies no entry and a value's address stays;
// a chunk is reserved whole and its entries made as they come, so memory not yet
// used is never touched.
//
// Key: equality comparable, with a member `uint64_t Hash() const` that mixes all bits.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace skein {

template <typename Key, typename Value>
class FixedKeyIndex {
 public:
  // The key's value, or null.
  Value* Find(const Key& key) {
    if (slots_.empty()) return nullptr;
    const Slot& slot = slots_[Probe(key, key.Hash())];
    return slot.idPlusOne == 0 ? nullptr : &At(slot.idPlusOne - 1).value;
  }

  // The key's value and false; or, for a key not yet known, a new default value and true.
  std::pair<Value*, bool> FindOrInsert(const Key& key) {
    // Keep at most half of the slots filled, so that probe runs stay short.
    if ((size_ + 1) * 2 > slots_.size()) Grow();
    const uint64_t hash = key.Hash();
    Slot& slot = slots_[Probe(key, hash)];
    if (slot.idPlusOne != 0) return {&At(slot.idPlusOne - 1).value, false};
    if (size_ == chunks_.size() * kChunk) chunks_.emplace_back().reserve(kChunk);
    Entry& entry = chunks_.back().emplace_back();
    entry.key = key;
    ++size_;
    slot = {static_cast<uint32_t>(size_), Tag(hash)};
    return {&entry.value, true};
  }

  size_t Size() const { return size_; }

  template <typename Visit>
  void ForEach(Visit visit) {
    for (size_t i = 0; i < size_; ++i) visit(At(i).value);
  }

 private:
  static constexpr size_t kChunkBits = 16;
  static constexpr size_t kChunk = size_t{1} << kChunkBits;

  struct Slot {
    uint32_t idPlusOne = 0;  // 0: empty
    uint32_t tag = 0;        // high bits of the key's hash
  };
  struct Entry {
    Key key{};
    Value value{};
  };

  static uint32_t Tag(uint64_t hash) { return static_cast<uint32_t>(hash >> 32); }

  Entry& At(size_t id) { return chunks_[id >> kChunkBits][id & (kChunk - 1)]; }

  // The slot holding the key, or the empty slot where it would go.
  size_t Probe(const Key& key, uint64_t hash) {
    const size_t mask = slots_.size() - 1;
    const uint32_t tag = Tag(hash);
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (slot.idPlusOne == 0) return i;
      if (slot.tag == tag && At(slot.idPlusOne - 1).key == key) return i;
    }
  }

  void Grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, Slot());
    const size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
      if (s.idPlusOne == 0) continue;
      size_t i = At(s.idPlusOne - 1).key.Hash() & mask;
      while (slots_[i].idPlusOne != 0) i = (i + 1) & mask;
      slots_[i] = s;
    }
  }

  std::vector<Slot> slots_;
  std::vector<std::vector<Entry>> chunks_;  // full but the last, which never grows past kChunk
  size_t size_ = 0;
};

}  // namespace skein
