#include "core/platform/AwaitedDrops.h"

#include <algorithm>

namespace skein {

void AwaitedDrops::Begin() {
  Ended();
  running_ = true;
}

void AwaitedDrops::Answered(Window window) {
  // An answer after the drop was sent is a late one, to where the drag stood before.
  if (!running_ || sent_) return;
  target_ = window;
  std::erase_if(waiting_, [&](const Waiting& w) { return w.window == window; });
}

void AwaitedDrops::Sent() { sent_ = running_; }

std::optional<AwaitedDrops::Ending> AwaitedDrops::Dropped() {
  const std::optional<Window> window = sent_ ? target_ : std::nullopt;
  const std::optional<bool> word = word_;
  Ended();
  if (!window) return std::nullopt;
  const Drop drop = next_++;
  if (!word) waiting_.push_back({drop, *window});
  return Ending{drop, word};
}

void AwaitedDrops::Ended() {
  running_ = false;
  target_.reset();
  sent_ = false;
  word_.reset();
}

std::optional<AwaitedDrops::Word> AwaitedDrops::Finished(Window window, bool moved) {
  // The running drag's drop has no number till the drag ends, and keeps its word till then.
  if (sent_ && window == target_ && !word_) {
    word_ = moved;
    return std::nullopt;
  }
  const auto waiting = std::ranges::find(waiting_, window, &Waiting::window);
  if (waiting == waiting_.end()) return std::nullopt;
  const Word word{waiting->drop, moved};
  waiting_.erase(waiting);
  return word;
}

void AwaitedDrops::Forget(Drop drop) { std::erase_if(waiting_, [&](const Waiting& w) { return w.drop == drop; }); }

bool AwaitedDrops::Waits(Drop drop) const {
  return std::ranges::any_of(waiting_, [&](const Waiting& w) { return w.drop == drop; });
}

}  // namespace skein
