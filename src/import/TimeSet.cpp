/*
 * Keeps a sorted multiset of finite time stamps and answers whether any of them lies within 30
 * seconds of a given one. The first kInPlace values sit unsorted in inPlace_. After that, values
 * move into tail_, a sorted vector of the largest values, and tail_ spills into older_: sorted
 * chunks, with each chunk's last value stored in maxima. Bulk loading uses AddUnsorted and must
 * then call Finish; live inserts use Add.
 */
#include "import/TimeSet.h"

#include <algorithm>
#include <cmath>

namespace skein {

namespace {

bool WithinWindow(Timestamp a, Timestamp b) { return std::fabs(a - b) < 30.0; }

std::ptrdiff_t Offset(size_t n) { return static_cast<std::ptrdiff_t>(n); }

}  // namespace

// From here on, a non-empty tail_ marks that inPlace_ is no longer read.
void TimeSet::LeaveInPlace() {
  tail_.assign(inPlace_, inPlace_ + inPlaceSize_);
  std::sort(tail_.begin(), tail_.end());
  inPlaceSize_ = 0;
  Max() = tail_.back();
}

// The retired values become the last older chunk, which keeps the chunks in order because every
// tail value is above every older maximum.
void TimeSet::RetireFromTail(size_t count) {
  if (!older_) older_ = std::make_unique<Older>();
  if (count == tail_.size()) {
    older_->chunks.push_back(std::move(tail_));
    tail_ = std::vector<Timestamp>();
    tail_.reserve(kChunk);  // this key is a busy one
  } else {
    older_->chunks.emplace_back(tail_.begin(), tail_.begin() + Offset(count));
    tail_.erase(tail_.begin(), tail_.begin() + Offset(count));
  }
  older_->maxima.push_back(older_->chunks.back().back());
}

void TimeSet::Add(Timestamp t) {
  if (!std::isfinite(t)) return;
  if (tail_.empty()) {
    if (inPlaceSize_ < kInPlace) {
      inPlace_[inPlaceSize_++] = t;
      return;
    }
    LeaveInPlace();
  }
  if (t > Max()) Max() = t;
  AddSorted(t);
}

void TimeSet::AddSorted(Timestamp t) {
  if (t >= tail_.back()) {
    // A log in time order always comes this way.
    if (tail_.size() >= kChunk) RetireFromTail(tail_.size());
    tail_.push_back(t);
    return;
  }
  if (older_ && t <= older_->maxima.back()) {
    InsertIntoOlder(t);
    return;
  }
  // A tail grown to kChunk + 1 values sends its lower (kChunk + 1) / 2 values to older_.
  tail_.insert(std::upper_bound(tail_.begin(), tail_.end(), t), t);
  if (tail_.size() > kChunk) RetireFromTail(tail_.size() / 2);
}

void TimeSet::InsertIntoOlder(Timestamp t) {
  auto& maxima = older_->maxima;
  // This finds the first chunk whose maximum is >= t; one exists because t <= maxima.back().
  const size_t c = static_cast<size_t>(std::lower_bound(maxima.begin(), maxima.end(), t) - maxima.begin());
  std::vector<Timestamp>& chunk = older_->chunks[c];
  chunk.insert(std::upper_bound(chunk.begin(), chunk.end(), t), t);
  // An overfull chunk splits in half: the upper half becomes chunk c + 1, and both maxima are
  // updated.
  if (chunk.size() <= kChunk) return;
  std::vector<Timestamp> upper(chunk.begin() + Offset(chunk.size() / 2), chunk.end());
  chunk.resize(chunk.size() / 2);
  maxima[c] = chunk.back();
  maxima.insert(maxima.begin() + Offset(c + 1), upper.back());
  older_->chunks.insert(older_->chunks.begin() + Offset(c + 1), std::move(upper));
}

// Values pile up unsorted until Finish sorts them, so Add and HasWithinWindow must wait for
// Finish.
void TimeSet::AddUnsorted(Timestamp t) {
  if (!std::isfinite(t)) return;
  if (tail_.empty() && inPlaceSize_ < kInPlace) {
    inPlace_[inPlaceSize_++] = t;
    return;
  }
  if (tail_.empty()) LeaveInPlace();
  if (t > Max()) Max() = t;
  tail_.push_back(t);
}

void TimeSet::Finish() {
  std::sort(tail_.begin(), tail_.end());
  if (tail_.size() <= kChunk) return;
  // Cut the front into full chunks in one pass (cutting one at a time from the front
  // moves the rest each time); the newest values stay as the tail.
  if (!older_) older_ = std::make_unique<Older>();
  size_t start = 0;
  // With 2 * kChunk + 5 values, this cuts two chunks and leaves 5 in the tail; the tail is never
  // emptied.
  while (tail_.size() - start > kChunk) {
    older_->chunks.emplace_back(tail_.begin() + Offset(start), tail_.begin() + Offset(start + kChunk));
    older_->maxima.push_back(older_->chunks.back().back());
    start += kChunk;
  }
  tail_.erase(tail_.begin(), tail_.begin() + Offset(start));
}

bool TimeSet::HasWithinWindow(Timestamp t) const {
  if (tail_.empty()) {
    for (uint32_t i = 0; i < inPlaceSize_; ++i) {
      if (WithinWindow(inPlace_[i], t)) return true;
    }
    return false;
  }
  // At or above the largest value, that one is the only neighbour.
  if (t >= Max()) return WithinWindow(Max(), t);
  // A NaN or -infinity t reaches this point and matches nothing.
  if (!std::isfinite(t)) return false;
  const std::vector<Timestamp>* run = &tail_;
  const Timestamp* below = nullptr;  // the largest value before the run, if any
  // below is needed because t's lower neighbour may be the last value of the previous chunk.
  if (older_ && t <= older_->maxima.back()) {
    const auto& maxima = older_->maxima;
    const size_t c = static_cast<size_t>(std::lower_bound(maxima.begin(), maxima.end(), t) - maxima.begin());
    run = &older_->chunks[c];
    if (c > 0) below = &maxima[c - 1];
  } else if (older_) {
    below = &older_->maxima.back();
  }
  const auto next = std::lower_bound(run->begin(), run->end(), t);  // exists: the run's last value is >= t
  // Because the values are sorted, only the smallest value >= t and the value just before it can
  // be the nearest.
  if (WithinWindow(*next, t)) return true;
  if (next != run->begin()) return WithinWindow(*(next - 1), t);
  return below && WithinWindow(*below, t);
}

}  // namespace skein
