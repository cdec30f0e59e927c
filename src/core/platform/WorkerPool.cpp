/*
 * Runs a loop's parts on the calling thread and on up to Workers() pool threads, which all take
 * part numbers from one counter under one mutex. Run publishes the job and a new generation. Each
 * woken worker claims one helper slot and takes parts until none remain. Run then waits until the
 * finished count reaches the part count.
 */
#include "core/platform/WorkerPool.h"

#include <algorithm>

namespace skein {

WorkerPool::WorkerPool(int workers) {
  for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (auto& t : threads_) t.join();
}

WorkerPool& WorkerPool::Shared() {
  static WorkerPool pool(std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 0, 7));
  return pool;
}

void WorkerPool::Run(int parts, int threads, const std::function<void(int)>& part) {
  // For example, 4 parts with 3 threads gives min(2, workers, 3), so at most 2 helpers; 1 part, or
  // a pool of 0 workers, runs every part inline on the caller.
  const int helpers = std::min({threads - 1, Workers(), parts - 1});
  if (helpers <= 0) {
    for (int p = 0; p < parts; ++p) part(p);
    return;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  job_ = &part;
  parts_ = parts;
  next_ = 0;
  finished_ = 0;
  helpers_ = helpers;
  ++generation_;
  wake_.notify_all();
  while (next_ < parts_) {
    const int p = next_++;
    lock.unlock();
    part(p);
    lock.lock();
    ++finished_;
  }
  done_.wait(lock, [this] { return finished_ == parts_; });
  job_ = nullptr;
}

void WorkerPool::Work() {
  uint64_t seen = 0;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    // seen holds the last generation this worker joined, so it never joins the same job twice.
    wake_.wait(lock, [&] { return stop_ || (generation_ != seen && helpers_ > 0); });
    if (stop_) return;
    seen = generation_;
    --helpers_;
    while (job_ && next_ < parts_) {
      const int p = next_++;
      const auto* job = job_;
      lock.unlock();
      (*job)(p);
      lock.lock();
      if (++finished_ == parts_) done_.notify_one();
    }
  }
}

}  // namespace skein
