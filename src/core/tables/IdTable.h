#pragma once
// Ids of distinct keys met while records are walked: open addressing over one flat
// table of (hash, id), as lookups run for every callsign and channel of a million
// records. The keys live with the caller, who answers equality by id.

#include <cstdint>
#include <vector>

namespace skein {

class IdTable {
 public:
  // The id of the key with this hash that `equal(id)` accepts; otherwise `add()` makes
  // the key and returns its new id.
  template <class Equal, class Add>
  int32_t Intern(uint64_t hash, const Equal& equal, const Add& add) {
    if (2 * (count_ + 1) > slots_.size()) Grow();
    for (size_t i = hash & mask_;; i = (i + 1) & mask_) {
      Slot& slot = slots_[i];
      if (slot.id < 0) {
        slot = {hash, add()};
        ++count_;
        return slot.id;
      }
      if (slot.hash == hash && equal(slot.id)) return slot.id;
    }
  }

  // Scrambles the bits of a double: frequencies like 7000.5 leave the low bits zero.
  static uint64_t Mix(uint64_t h) {
    h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
    return h ^ (h >> 31);
  }

 private:
  struct Slot {
    uint64_t hash = 0;
    int32_t id = -1;
  };
  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
    mask_ = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.id < 0) continue;
      size_t i = slot.hash & mask_;
      while (slots_[i].id >= 0) i = (i + 1) & mask_;
      slots_[i] = slot;
    }
  }
  std::vector<Slot> slots_;
  size_t mask_ = 0;
  size_t count_ = 0;
};

}  // namespace skein
