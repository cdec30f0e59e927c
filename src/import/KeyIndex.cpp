/*
 * Maps byte strings to dense ids 0, 1, 2, ... in insertion order by open addressing. A slot holds
 * id + 1, with 0 marking it empty, and the hash's high 32 bits. Keys lie end to end in arena_,
 * with ends_ marking where each one ends. hashes_ keeps each full hash, so Grow places slots again
 * without hashing any key.
 */
#include "import/KeyIndex.h"

#include <functional>

namespace skein {

uint64_t KeyIndex::Hash(std::string_view key) { return std::hash<std::string_view>{}(key); }

std::string_view KeyIndex::KeyOf(uint32_t id) const {
  // With keys "ab" and "c", ends_ is {2, 3}, so id 1 reads arena_ from offset 2 to 3.
  const uint64_t begin = id == 0 ? 0 : ends_[id - 1];
  return std::string_view(arena_).substr(begin, ends_[id] - begin);
}

size_t KeyIndex::Probe(std::string_view key, uint64_t hash) const {
  // The mask needs a power-of-two slot count (64, then doubled), and the loop ends only because
  // the half-full rule always leaves an empty slot.
  const size_t mask = slots_.size() - 1;
  const auto tag = static_cast<uint32_t>(hash >> 32);
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.idPlusOne == 0) return i;
    if (slot.tag == tag && KeyOf(slot.idPlusOne - 1) == key) return i;
  }
}

uint32_t KeyIndex::Find(std::string_view key) const {
  if (slots_.empty()) return kNone;
  const Slot& slot = slots_[Probe(key, Hash(key))];
  return slot.idPlusOne == 0 ? kNone : slot.idPlusOne - 1;
}

uint32_t KeyIndex::FindOrInsert(std::string_view key, bool& inserted) {
  // Keep at most half of the slots filled, so that probe runs stay short.
  if ((hashes_.size() + 1) * 2 > slots_.size()) Grow();
  const uint64_t hash = Hash(key);
  Slot& slot = slots_[Probe(key, hash)];
  inserted = slot.idPlusOne == 0;
  if (!inserted) return slot.idPlusOne - 1;
  const auto id = static_cast<uint32_t>(hashes_.size());
  arena_.append(key);
  ends_.push_back(arena_.size());
  hashes_.push_back(hash);
  slot = {id + 1, static_cast<uint32_t>(hash >> 32)};
  return id;
}

uint32_t KeyIndex::Insert(std::string_view key) {
  bool inserted = false;
  // A key that is already known gives its existing id here too.
  return FindOrInsert(key, inserted);
}

void KeyIndex::Grow() {
  std::vector<Slot> old;
  old.swap(slots_);
  slots_.assign(old.empty() ? 64 : old.size() * 2, Slot());
  const size_t mask = slots_.size() - 1;
  for (const Slot& s : old) {
    if (s.idPlusOne == 0) continue;
    size_t i = hashes_[s.idPlusOne - 1] & mask;
    while (slots_[i].idPlusOne != 0) i = (i + 1) & mask;
    slots_[i] = s;
  }
}

}  // namespace skein
