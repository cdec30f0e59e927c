// The worker pool runs every part exactly once and returns only when all are done.

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "core/platform/WorkerPool.h"

using namespace skein;

namespace {

TEST(WorkerPoolTest, EveryPartRunsOnceWhateverTheThreadCount) {
  WorkerPool pool(3);
  for (int threads : {1, 2, 4, 9}) {
    for (int parts : {1, 2, 7, 64}) {
      std::vector<std::atomic<int>> runs(static_cast<size_t>(parts));
      for (int round = 0; round < 20; ++round) {
        pool.Run(parts, threads, [&](int p) { runs[static_cast<size_t>(p)].fetch_add(1); });
      }
      for (const auto& r : runs) EXPECT_EQ(r.load(), 20) << threads << " threads, " << parts << " parts";
    }
  }
  pool.Run(0, 4, [](int) { FAIL(); });
}

}  // namespace
