#pragma once
// The open-addressing tables of the project (linear probing, a power-of-two slot count, slot
// 0 of idPlusOne meaning empty) grow the same way: every held slot is placed again by its hash.

#include <cstddef>
#include <utility>
#include <vector>

namespace skein {

template <class Slot>
void RehashSlots(std::vector<Slot>& slots, size_t slotCount) {
  std::vector<Slot> old = std::move(slots);
  slots.assign(slotCount, Slot{});
  const size_t mask = slotCount - 1;
  for (const Slot& slot : old) {
    if (slot.idPlusOne == 0) continue;
    size_t s = slot.hash & mask;
    while (slots[s].idPlusOne != 0) s = (s + 1) & mask;
    slots[s] = slot;
  }
}

}  // namespace skein
