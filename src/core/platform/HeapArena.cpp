#include "core/platform/HeapArena.h"

#include <dlfcn.h>

#include <cstddef>

namespace skein {

namespace {

using Mallctl = int (*)(const char*, void*, size_t*, void*, size_t);

// Looked up rather than linked: the library links no allocator, and only the executables
// that link jemalloc have this entry.
Mallctl HeapControl() {
  static const Mallctl control = reinterpret_cast<Mallctl>(dlsym(RTLD_DEFAULT, "mallctl"));
  return control;
}

}  // namespace

int CurrentHeapArena() {
  const Mallctl control = HeapControl();
  if (!control) return -1;
  unsigned arena = 0;
  size_t size = sizeof(arena);
  if (control("thread.arena", &arena, &size, nullptr, 0) != 0) return -1;
  return static_cast<int>(arena);
}

void UseHeapArena(int arena) {
  const Mallctl control = HeapControl();
  if (!control || arena < 0) return;
  unsigned chosen = static_cast<unsigned>(arena);
  control("thread.arena", nullptr, nullptr, &chosen, sizeof(chosen));
}

}  // namespace skein
