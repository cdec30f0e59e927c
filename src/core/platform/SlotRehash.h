#pragma once
// The open-addressing tables of the project (linear probing, a power-of-two slot count, slot
// 0 of idPlusOne meaning empty) grow the same way: every held slot is placed again by its hash.

#include <cstddef>
#include <utility>
#include <vector>

namespace skein {

// The new slots are filled beside the old ones, which they replace only once whole: out of
// memory, the table stays as it was.
template <class Slot>
void RehashSlots(std::vector<Slot>& slots, size_t slotCount) {
  std::vector<Slot> placed(slotCount);
  const size_t mask = slotCount - 1;
  for (const Slot& slot : slots) {
    if (slot.idPlusOne == 0) continue;
    size_t s = slot.hash & mask;
    while (placed[s].idPlusOne != 0) s = (s + 1) & mask;
    placed[s] = slot;
  }
  slots.swap(placed);
}

}  // namespace skein
