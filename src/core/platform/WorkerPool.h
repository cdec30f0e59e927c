#pragma once
// A few worker threads that stay for the whole run and split one loop between them and
// the caller. The caller waits until every part is done, so a loop looks single-threaded
// to everything around it. Only for pure arithmetic on disjoint data.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace skein {

class WorkerPool {
 public:
  explicit WorkerPool(int workers);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // The pool shared by the program: one worker fewer than the processors, at most 7.
  static WorkerPool& Shared();
  int Workers() const { return static_cast<int>(threads_.size()); }

  // Runs part(p) for p = 0 .. parts - 1, spread over at most `threads` threads (the caller
  // counts as one), and returns when all parts have run.
  void Run(int parts, int threads, const std::function<void(int part)>& part);

 private:
  void Work();

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  const std::function<void(int)>* job_ = nullptr;
  int parts_ = 0;
  int next_ = 0;
  int finished_ = 0;
  int helpers_ = 0;  // workers allowed to take parts of the current job
  uint64_t generation_ = 0;
  bool stop_ = false;
};

}  // namespace skein
