#include "import/TimeSet.h"

#include <algorithm>
#include <cmath>

namespace skein {

namespace {

bool WithinWindow(Timestamp a, Timestamp b) { return std::fabs(a - b) < 30.0; }

std::ptrdiff_t Offset(size_t n) { return static_cast<std::ptrdiff_t>(n); }

}  // namespace

void TimeSet::Spill() {
  spill_ = std::make_unique<Spilled>();
  spill_->tail.assign(inPlace_, inPlace_ + inPlaceSize_);
  std::sort(spill_->tail.begin(), spill_->tail.end());
  Max() = spill_->tail.back();
  inPlaceSize_ = 0;
}

void TimeSet::RetireFromTail(size_t count) {
  std::vector<Timestamp>& tail = spill_->tail;
  if (count == tail.size()) {
    spill_->chunks.push_back(std::move(tail));
    tail = std::vector<Timestamp>();
    tail.reserve(kChunk);  // this key is a busy one
  } else {
    spill_->chunks.emplace_back(tail.begin(), tail.begin() + Offset(count));
    tail.erase(tail.begin(), tail.begin() + Offset(count));
  }
  spill_->maxima.push_back(spill_->chunks.back().back());
}

void TimeSet::Add(Timestamp t) {
  if (!std::isfinite(t)) return;
  if (!spill_) {
    if (inPlaceSize_ < kInPlace) {
      inPlace_[inPlaceSize_++] = t;
      return;
    }
    Spill();
  }
  if (t > Max()) Max() = t;
  AddSorted(t);
}

void TimeSet::AddSorted(Timestamp t) {
  std::vector<Timestamp>& tail = spill_->tail;
  if (t >= tail.back()) {
    // A log in time order always comes this way.
    if (tail.size() >= kChunk) RetireFromTail(tail.size());
    spill_->tail.push_back(t);
    return;
  }
  if (!spill_->maxima.empty() && t <= spill_->maxima.back()) {
    InsertIntoOlder(t);
    return;
  }
  tail.insert(std::upper_bound(tail.begin(), tail.end(), t), t);
  if (tail.size() > kChunk) RetireFromTail(tail.size() / 2);
}

void TimeSet::InsertIntoOlder(Timestamp t) {
  auto& maxima = spill_->maxima;
  auto& chunks = spill_->chunks;
  const size_t c = static_cast<size_t>(std::lower_bound(maxima.begin(), maxima.end(), t) - maxima.begin());
  std::vector<Timestamp>& chunk = chunks[c];
  chunk.insert(std::upper_bound(chunk.begin(), chunk.end(), t), t);
  if (chunk.size() <= kChunk) return;
  std::vector<Timestamp> upper(chunk.begin() + Offset(chunk.size() / 2), chunk.end());
  chunk.resize(chunk.size() / 2);
  maxima[c] = chunk.back();
  maxima.insert(maxima.begin() + Offset(c + 1), upper.back());
  chunks.insert(chunks.begin() + Offset(c + 1), std::move(upper));
}

void TimeSet::AddUnsorted(Timestamp t) {
  if (!std::isfinite(t)) return;
  if (!spill_) {
    if (inPlaceSize_ < kInPlace) {
      inPlace_[inPlaceSize_++] = t;
      return;
    }
    Spill();
  }
  if (t > Max()) Max() = t;
  spill_->tail.push_back(t);
}

void TimeSet::Finish() {
  if (!spill_) return;
  std::vector<Timestamp>& tail = spill_->tail;
  std::sort(tail.begin(), tail.end());
  if (tail.size() <= kChunk) return;
  // Cut the front into full chunks in one pass (cutting one at a time from the front
  // moves the rest each time); the newest values stay as the tail.
  size_t start = 0;
  while (tail.size() - start > kChunk) {
    spill_->chunks.emplace_back(tail.begin() + Offset(start), tail.begin() + Offset(start + kChunk));
    spill_->maxima.push_back(spill_->chunks.back().back());
    start += kChunk;
  }
  tail.erase(tail.begin(), tail.begin() + Offset(start));
}

bool TimeSet::HasWithinWindow(Timestamp t) const {
  if (!spill_) {
    for (uint32_t i = 0; i < inPlaceSize_; ++i) {
      if (WithinWindow(inPlace_[i], t)) return true;
    }
    return false;
  }
  // At or above the largest value, that one is the only neighbour.
  if (t >= Max()) return WithinWindow(Max(), t);
  if (!std::isfinite(t)) return false;
  const std::vector<Timestamp>* run = &spill_->tail;
  const Timestamp* below = nullptr;  // the largest value before the run, if any
  const auto& maxima = spill_->maxima;
  if (!maxima.empty() && t <= maxima.back()) {
    const size_t c = static_cast<size_t>(std::lower_bound(maxima.begin(), maxima.end(), t) - maxima.begin());
    run = &spill_->chunks[c];
    if (c > 0) below = &maxima[c - 1];
  } else if (!maxima.empty()) {
    below = &maxima.back();
  }
  const auto next = std::lower_bound(run->begin(), run->end(), t);  // exists: the run's last value is >= t
  if (WithinWindow(*next, t)) return true;
  if (next != run->begin()) return WithinWindow(*(next - 1), t);
  return below && WithinWindow(*below, t);
}

}  // namespace skein
