#include "core/platform/BackgroundTask.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace skein {
namespace {

// The process's threads. A sanitizer's run-time starts one of its own beside the first
// thread the program starts, so a thread is started and ended first to have it counted.
size_t ThreadCount() {
  std::thread([] {}).join();
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                                           std::filesystem::directory_iterator{}));
}

TEST(BackgroundTask, RunsAwayFromTheCallerAndHandsOverItsResult) {
  const std::thread::id caller = std::this_thread::get_id();
  BackgroundTask<std::pair<std::thread::id, std::unique_ptr<std::vector<int>>>> task([] {
    return std::make_pair(std::this_thread::get_id(), std::make_unique<std::vector<int>>(3, 7));
  });
  auto [ran, values] = task.Take();
  EXPECT_NE(ran, caller);
  ASSERT_TRUE(values);
  EXPECT_EQ(*values, (std::vector<int>{7, 7, 7}));
}

// Whatever the work throws is what the caller catches when it takes the result, and the
// thread is gone by then.
TEST(BackgroundTask, TheWorksExceptionReachesTheCallerAtTake) {
  const size_t threads = ThreadCount();
  BackgroundTask<int> outOfRange([]() -> int { throw std::out_of_range("row 12"); });
  BackgroundTask<int> allocation([]() -> int { throw std::bad_alloc(); });
  try {
    outOfRange.Take();
    ADD_FAILURE() << "no exception";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "row 12");
  }
  EXPECT_THROW(allocation.Take(), std::bad_alloc);
  EXPECT_EQ(ThreadCount(), threads);
}

// A caller that leaves without taking, by an exception of its own or otherwise: the
// work has finished when the task is gone, and an exception nobody took is dropped.
TEST(BackgroundTask, GoingOutOfScopeWaitsForTheWork) {
  const size_t threads = ThreadCount();
  for (const bool workThrows : {false, true}) {
    SCOPED_TRACE(workThrows ? "work that throws" : "work that returns");
    auto data = std::make_shared<std::atomic<int>>(0);
    std::weak_ptr<std::atomic<int>> seen = data;
    EXPECT_THROW(
        {
          BackgroundTask<int> task([data, workThrows] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            data->store(1);
            if (workThrows) throw std::runtime_error("work");
            return 1;
          });
          data.reset();
          throw std::logic_error("caller");
        },
        std::logic_error);
    // The work's copy of the data went with the work: nothing runs on it any more.
    EXPECT_TRUE(seen.expired());
    EXPECT_EQ(ThreadCount(), threads);
  }
}

}  // namespace
}  // namespace skein
