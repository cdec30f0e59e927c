#include "core/platform/AwaitedDrops.h"

#include <algorithm>

namespace skein {

bool AwaitedDrops::Holds(const std::vector<Window>& windows, Window window) {
  return std::ranges::find(windows, window) != windows.end();
}

void AwaitedDrops::Begin() {
  running_ = true;
  target_.reset();
  reached_.clear();
  early_.clear();
}

void AwaitedDrops::Answered(Window window) {
  if (!running_) return;
  target_ = window;
  if (!Holds(reached_, window)) reached_.push_back(window);
  GiveUp(window);
}

void AwaitedDrops::GiveUp(Window window) {
  const auto given = std::ranges::remove(waiting_, window, &Waiting::window);
  if (given.begin() == waiting_.end()) return;
  waiting_.erase(given.begin(), given.end());
  if (!Holds(owing_, window)) owing_.push_back(window);
}

std::optional<AwaitedDrops::Ending> AwaitedDrops::Dropped() {
  const std::optional<Window> window = target_;
  const std::vector<EarlyWord> early = std::move(early_);
  Ended();
  if (!window) return std::nullopt;
  // From now on the window's word is this drop's.
  std::erase(owing_, *window);
  const Drop drop = next_++;
  const auto word = std::ranges::find(early, *window, &EarlyWord::window);
  if (word != early.end()) return Ending{drop, word->moved};
  waiting_.push_back({drop, *window});
  return Ending{drop, std::nullopt};
}

void AwaitedDrops::Ended() {
  running_ = false;
  target_.reset();
  reached_.clear();
  early_.clear();
}

std::optional<AwaitedDrops::Word> AwaitedDrops::Finished(Window window, bool moved) {
  if (running_ && Holds(reached_, window)) {
    // A given-up drop's late word, unless none is owed: then the running drag's own, for a
    // drop so quick that its word came before the toolkit said that the drag had ended.
    if (Holds(owing_, window)) {
      std::erase(owing_, window);
    } else {
      std::erase_if(early_, [&](const EarlyWord& w) { return w.window == window; });
      early_.push_back({window, moved});
    }
    return std::nullopt;
  }
  const auto waiting = std::ranges::find(waiting_, window, &Waiting::window);
  if (waiting == waiting_.end()) {
    std::erase(owing_, window);
    return std::nullopt;
  }
  const Word word{waiting->drop, moved};
  waiting_.erase(waiting);
  return word;
}

void AwaitedDrops::Forget(Drop drop) { std::erase_if(waiting_, [&](const Waiting& w) { return w.drop == drop; }); }

bool AwaitedDrops::Waits(Drop drop) const {
  return std::ranges::any_of(waiting_, [&](const Waiting& w) { return w.drop == drop; });
}

}  // namespace skein
