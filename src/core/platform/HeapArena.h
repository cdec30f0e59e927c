#pragma once
// Which of the heap's arenas a thread allocates from, where the heap has arenas that a
// program may choose (jemalloc, when the executable links it). A thread that works for
// another for a short while should use that thread's arena: in an arena of its own it
// could not reuse the pages the other just freed, and both sets count at the peak.

namespace skein {

// The calling thread's arena; -1 when the heap offers no choice.
int CurrentHeapArena();

// The calling thread allocates from `arena` from now on; nothing for -1.
void UseHeapArena(int arena);

}  // namespace skein
