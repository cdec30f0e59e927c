/*
 * Interns texts into one byte string cut at offsets held in starts_, with an open-addressing table
 * of slots for look-up. Each slot holds the text's hash and its number plus one, and holds short
 * texts inline. Intern grows the table to keep it at most half full before probing. Probing moves
 * one slot at a time until it meets an empty slot or the text.
 */
#include "core/model/TextTable.h"

#include <cstring>
#include <functional>

#include "core/platform/SlotRehash.h"

namespace skein {

namespace {

// Folds the wide hash into 32 bits by xoring its high half into its low half.
uint32_t HashOf(std::string_view text) {
  const size_t h = std::hash<std::string_view>{}(text);
  return static_cast<uint32_t>(h ^ (h >> 32));
}

}  // namespace

// Comparing hashes first skips most byte comparisons. A long text is compared with the stored
// bytes, a short one with the slot's inline copy.
bool TextTable::Holds(const Slot& slot, std::string_view text, uint32_t hash) const {
  if (slot.hash != hash) return false;
  if (text.size() > kInlineBytes) return slot.length == kLong && Text(slot.idPlusOne - 1) == text;
  return slot.length == text.size() && std::memcmp(slot.bytes, text.data(), text.size()) == 0;
}

// The probe always ends, because Intern keeps at least half the slots empty.
size_t TextTable::SlotOf(std::string_view text, uint32_t hash) const {
  const size_t mask = slots_.size() - 1;
  for (size_t s = hash & mask;; s = (s + 1) & mask) {
    const Slot& slot = slots_[s];
    if (slot.idPlusOne == 0 || Holds(slot, text, hash)) return s;
  }
}

uint32_t TextTable::Intern(std::string_view text) {
  // Growing before the probe keeps the slot reference valid. With 64 slots, Size 31 stays, while
  // Size 32 needs 66 > 64 and doubles to 128; an empty table grows to 64.
  if ((Size() + 1) * 2 > slots_.size()) Grow();
  const uint32_t hash = HashOf(text);
  Slot& slot = slots_[SlotOf(text, hash)];
  if (slot.idPlusOne != 0) return slot.idPlusOne - 1;
  const uint32_t id = Size();
  // The end offset goes in first and comes out again if the bytes fail to: bytes without
  // their offset would be read back as part of the next text.
  starts_.push_back(bytes_.size() + text.size());
  try {
    bytes_.append(text);
  } catch (...) {
    starts_.pop_back();
    throw;
  }
  // The slot is filled only once the bytes are stored, so a throw leaves it empty.
  slot.hash = hash;
  slot.idPlusOne = id + 1;
  if (text.size() > kInlineBytes) {
    slot.length = kLong;
  } else {
    slot.length = static_cast<uint8_t>(text.size());
    if (!text.empty()) std::memcpy(slot.bytes, text.data(), text.size());
  }
  return id;
}

void TextTable::Prefetch(std::string_view text) const {
  if (!slots_.empty()) __builtin_prefetch(&slots_[HashOf(text) & (slots_.size() - 1)]);
}

int64_t TextTable::Find(std::string_view text) const {
  if (slots_.empty()) return -1;
  const Slot& slot = slots_[SlotOf(text, HashOf(text))];
  return slot.idPlusOne == 0 ? -1 : static_cast<int64_t>(slot.idPlusOne) - 1;
}

// starts_ goes back to {0}, so Size is 0 and the next Intern makes a fresh table of 64 slots.
void TextTable::Clear() {
  bytes_.clear();
  starts_.assign(1, 0);
  slots_.clear();
}

// Takes the smallest power of two that is at least 64 and at least twice `texts`, so 100 texts
// give 256 slots. A table is never shrunk.
void TextTable::Reserve(size_t texts) {
  size_t slotCount = 64;
  while (slotCount < 2 * texts) slotCount *= 2;
  if (slotCount > slots_.size()) Rehash(slotCount);
  starts_.reserve(texts + 1);
}

void TextTable::Grow() { Rehash(slots_.empty() ? 64 : slots_.size() * 2); }

void TextTable::Rehash(size_t slotCount) { RehashSlots(slots_, slotCount); }

}  // namespace skein
