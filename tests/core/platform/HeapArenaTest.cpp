#include "core/platform/HeapArena.h"

#include <gtest/gtest.h>

#include <thread>

#include "core/platform/BackgroundTask.h"

namespace skein {
namespace {

// Built with the program's heap (jemalloc) where it is installed; skipped without it.
TEST(HeapArena, BackgroundWorkAllocatesFromTheArenaOfTheThreadThatStartedIt) {
  const int caller = CurrentHeapArena();
  if (caller < 0) GTEST_SKIP() << "the heap has no arenas to choose";
  int plain = -1;
  std::thread([&] { plain = CurrentHeapArena(); }).join();
  // The program's heap keeps one arena (see HugePageHeap.cpp); a heap set up with several
  // (MALLOC_CONF) gives a thread of its own an arena of its own: the case this is for.
  if (plain == caller) GTEST_SKIP() << "every thread shares one arena";

  BackgroundTask<int> task([] { return CurrentHeapArena(); });
  EXPECT_EQ(task.Take(), caller);
}

}  // namespace
}  // namespace skein
