#include "core/import/TimeSet.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace skein {

namespace {

bool WithinWindow(Timestamp a, Timestamp b) { return std::fabs(a - b) < 30.0; }

}  // namespace

void TimeSet::Reserve(uint32_t count) {
  if (count <= room_) return;
  uint32_t room = std::max<uint32_t>(room_, 2);
  while (room < count) room *= 2;
  auto values = std::make_unique_for_overwrite<Timestamp[]>(room);
  if (size_ > 0) std::memcpy(values.get(), tail_.get(), size_ * sizeof(Timestamp));
  tail_ = std::move(values);
  room_ = room;
}

void TimeSet::Push(Timestamp t) {
  Reserve(size_ + 1);
  tail_[size_++] = t;
}

void TimeSet::LeaveInPlace() {
  const uint32_t count = size_;
  size_ = 0;
  Reserve(4);
  std::copy(inPlace_, inPlace_ + count, tail_.get());
  std::sort(tail_.get(), tail_.get() + count);
  size_ = count;
  Max() = tail_[count - 1];
}

void TimeSet::RetireFromTail(uint32_t count) {
  if (!older_) older_ = std::make_unique<Older>();
  older_->chunks.emplace_back(tail_.get(), tail_.get() + count);
  older_->maxima.push_back(older_->chunks.back().back());
  std::memmove(tail_.get(), tail_.get() + count, (size_ - count) * sizeof(Timestamp));
  size_ -= count;
}

bool TimeSet::TookInPlace(Timestamp t) {
  if (!std::isfinite(t)) return true;
  if (InPlace()) {
    if (size_ < kInPlace) {
      inPlace_[size_++] = t;
      return true;
    }
    LeaveInPlace();
  }
  if (t > Max()) Max() = t;
  return false;
}

void TimeSet::Add(Timestamp t) {
  // Out of place, Max() is the tail's last value: comparing with it, before it is raised to t,
  // spares a visit to the tail (a cache miss in a busy log) for a time in order.
  const bool newest = !InPlace() && size_ > 0 && t >= Max();
  if (!TookInPlace(t)) AddSorted(t, newest);
}

void TimeSet::AddSorted(Timestamp t, bool newest) {
  if (newest || size_ == 0 || t >= tail_[size_ - 1]) {
    // A log in time order always comes this way.
    if (size_ >= kChunk) RetireFromTail(size_);
    Push(t);
    return;
  }
  if (older_ && t <= older_->maxima.back()) {
    InsertIntoOlder(t);
    return;
  }
  Reserve(size_ + 1);
  Timestamp* const at = std::upper_bound(tail_.get(), tail_.get() + size_, t);
  std::memmove(at + 1, at, static_cast<size_t>(tail_.get() + size_ - at) * sizeof(Timestamp));
  *at = t;
  ++size_;
  if (size_ > kChunk) RetireFromTail(size_ / 2);
}

void TimeSet::InsertIntoOlder(Timestamp t) {
  auto& maxima = older_->maxima;
  auto& chunks = older_->chunks;
  const auto c = static_cast<size_t>(std::lower_bound(maxima.begin(), maxima.end(), t) - maxima.begin());
  std::vector<Timestamp>& chunk = chunks[c];
  chunk.insert(std::upper_bound(chunk.begin(), chunk.end(), t), t);
  if (chunk.size() <= kChunk) return;
  const auto half = static_cast<std::ptrdiff_t>(chunk.size() / 2);
  std::vector<Timestamp> upper(chunk.begin() + half, chunk.end());
  chunk.resize(chunk.size() / 2);
  maxima[c] = chunk.back();
  maxima.insert(maxima.begin() + static_cast<std::ptrdiff_t>(c + 1), upper.back());
  chunks.insert(chunks.begin() + static_cast<std::ptrdiff_t>(c + 1), std::move(upper));
}

void TimeSet::AddUnsorted(Timestamp t) {
  if (!TookInPlace(t)) Push(t);
}

void TimeSet::Finish() {
  if (InPlace()) return;
  std::sort(tail_.get(), tail_.get() + size_);
  if (size_ <= kChunk) return;
  // Cut the front into full chunks in one pass (cutting one at a time from the front
  // moves the rest each time); the newest values stay as the tail, in room of their size.
  if (!older_) older_ = std::make_unique<Older>();
  uint32_t start = 0;
  while (size_ - start > kChunk) {
    older_->chunks.emplace_back(tail_.get() + start, tail_.get() + start + kChunk);
    older_->maxima.push_back(older_->chunks.back().back());
    start += kChunk;
  }
  const uint32_t rest = size_ - start;
  auto values = std::make_unique_for_overwrite<Timestamp[]>(2 * kChunk);
  std::memcpy(values.get(), tail_.get() + start, rest * sizeof(Timestamp));
  tail_ = std::move(values);
  room_ = 2 * kChunk;
  size_ = rest;
}

bool TimeSet::HasWithinWindow(Timestamp t) const {
  if (InPlace()) {
    for (uint32_t i = 0; i < size_; ++i) {
      if (WithinWindow(inPlace_[i], t)) return true;
    }
    return false;
  }
  // At or above the largest value, that one is the only neighbour.
  if (t >= Max()) return WithinWindow(Max(), t);
  if (!std::isfinite(t)) return false;
  const Timestamp* first = tail_.get();
  const Timestamp* last = tail_.get() + size_;
  const Timestamp* below = nullptr;  // the largest value before the run, if any
  if (older_ && t <= older_->maxima.back()) {
    const auto& maxima = older_->maxima;
    const auto c = static_cast<size_t>(std::lower_bound(maxima.begin(), maxima.end(), t) - maxima.begin());
    first = older_->chunks[c].data();
    last = first + older_->chunks[c].size();
    if (c > 0) below = &maxima[c - 1];
  } else if (older_) {
    below = &older_->maxima.back();
  }
  const Timestamp* next = std::lower_bound(first, last, t);  // exists: the run's last value is >= t
  if (WithinWindow(*next, t)) return true;
  if (next != first) return WithinWindow(*(next - 1), t);
  return below && WithinWindow(*below, t);
}

}  // namespace skein
