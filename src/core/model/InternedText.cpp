#include "core/model/InternedText.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <vector>

#include "core/platform/SlotRehash.h"

namespace skein {

constinit const InternedText::Entry InternedText::kEmpty{};

// Each held text once, found by its bytes through open-addressing slots. A copy lives on
// the heap by itself, so it stays put while others come and go.
class InternedText::Pool {
 public:
  const Entry* Intern(std::string_view text) {
    const size_t full = std::hash<std::string_view>{}(text);
    const auto hash = static_cast<uint32_t>(full ^ (full >> 32));
    std::lock_guard<std::mutex> lock(mutex_);
    if ((held_ + 1) * 2 > slots_.size()) RehashSlots(slots_, slots_.empty() ? kMinSlots : slots_.size() * 2);
    const size_t mask = slots_.size() - 1;
    size_t s = hash & mask;
    for (; slots_[s].idPlusOne != 0; s = (s + 1) & mask) {
      const Slot& slot = slots_[s];
      const Entry& entry = *byNumber_[slot.idPlusOne - 1];
      if (slot.hash == hash && entry.text == text) {
        entry.holders.fetch_add(1, std::memory_order_relaxed);
        return &entry;
      }
    }
    return Add(text, hash, s);
  }

  // Under the lock, the last holder's release gives the copy back; a holder that came
  // meanwhile keeps it.
  void ReleaseLast(const Entry* entry) noexcept {
    std::lock_guard<std::mutex> lock(mutex_);
    if (entry->holders.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    EraseSlot(entry->hash, entry->number);
    const uint32_t number = entry->number;
    byNumber_[number - 1].reset();
    --held_;
    // Room for every number was kept when it was given out, so this never allocates.
    freeNumbers_.push_back(number);
    std::push_heap(freeNumbers_.begin(), freeNumbers_.end(), std::greater<>());
    DropTrailingNumbers();
    try {
      Shrink();
    } catch (...) {
      // Out of memory while shrinking: the larger tables stay, which is only room.
    }
  }

  size_t Held() {
    std::lock_guard<std::mutex> lock(mutex_);
    return held_;
  }

  uint32_t NumberBound() {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<uint32_t>(byNumber_.size() + 1);
  }

 private:
  struct Slot {
    uint32_t hash = 0;
    uint32_t idPlusOne = 0;  // the text's number; 0: empty
  };
  static constexpr size_t kMinSlots = 64;

  // Everything that can throw comes before the first change, so a failure leaves the pool
  // as it was.
  const Entry* Add(std::string_view text, uint32_t hash, size_t slot) {
    auto entry = std::make_unique<Entry>();
    entry->text.assign(text);
    entry->hash = hash;
    entry->holders.store(1, std::memory_order_relaxed);
    // The heap's least number past the end means all are: they went with the end.
    if (!freeNumbers_.empty() && freeNumbers_.front() > byNumber_.size()) freeNumbers_.clear();
    const bool reuse = !freeNumbers_.empty();
    if (!reuse) {
      if (byNumber_.size() == byNumber_.capacity()) byNumber_.reserve(std::max<size_t>(64, 2 * byNumber_.size()));
      freeNumbers_.reserve(byNumber_.capacity());
      byNumber_.emplace_back();
      entry->number = static_cast<uint32_t>(byNumber_.size());
    } else {
      std::pop_heap(freeNumbers_.begin(), freeNumbers_.end(), std::greater<>());
      entry->number = freeNumbers_.back();
      freeNumbers_.pop_back();
    }
    const Entry* added = entry.get();
    slots_[slot] = Slot{hash, added->number};
    byNumber_[added->number - 1] = std::move(entry);
    ++held_;
    return added;
  }

  // Linear probing without tombstones: the slots after the emptied one that probed past it
  // move back into it, so every search still meets its text before an empty slot.
  void EraseSlot(uint32_t hash, uint32_t number) noexcept {
    const size_t mask = slots_.size() - 1;
    size_t hole = hash & mask;
    while (slots_[hole].idPlusOne != number) hole = (hole + 1) & mask;
    slots_[hole] = Slot{};
    for (size_t s = (hole + 1) & mask; slots_[s].idPlusOne != 0; s = (s + 1) & mask) {
      const size_t home = slots_[s].hash & mask;
      // Whether `home` lies cyclically in (hole, s]: then the slot may stay where it is.
      const bool stays = hole <= s ? (home > hole && home <= s) : (home > hole || home <= s);
      if (stays) continue;
      slots_[hole] = slots_[s];
      slots_[s] = Slot{};
      hole = s;
    }
  }

  // Numbers above the highest one in use go, so the bound follows what is held. Those of
  // them still in freeNumbers_ are dropped when met (see Add).
  void DropTrailingNumbers() noexcept {
    while (!byNumber_.empty() && !byNumber_.back()) byNumber_.pop_back();
  }

  // A pool that held a large project and now holds a small one gives its room back.
  void Shrink() {
    if (slots_.size() > kMinSlots && held_ * 8 < slots_.size()) {
      size_t slotCount = kMinSlots;
      while (slotCount < held_ * 4) slotCount *= 2;
      RehashSlots(slots_, slotCount);
    }
    if (byNumber_.capacity() > 256 && byNumber_.size() * 4 < byNumber_.capacity()) {
      std::vector<std::unique_ptr<Entry>> fewer;
      fewer.reserve(byNumber_.size() * 2);
      std::vector<uint32_t> free;
      free.reserve(fewer.capacity());
      const auto bound = static_cast<uint32_t>(byNumber_.size());
      std::copy_if(freeNumbers_.begin(), freeNumbers_.end(), std::back_inserter(free),
                   [bound](uint32_t n) { return n <= bound; });
      std::make_heap(free.begin(), free.end(), std::greater<>());
      std::move(byNumber_.begin(), byNumber_.end(), std::back_inserter(fewer));
      byNumber_.swap(fewer);
      freeNumbers_.swap(free);
    }
  }

  std::mutex mutex_;
  std::vector<Slot> slots_;  // never more than half full
  std::vector<std::unique_ptr<Entry>> byNumber_;  // text k at k - 1; null when free
  // A min-heap of the free numbers. While it holds any, byNumber_ does not grow, so a
  // number in it past byNumber_.size() stays past it and is never handed out twice.
  std::vector<uint32_t> freeNumbers_;
  size_t held_ = 0;
};

InternedText::Pool& InternedText::ThePool() {
  // Never destroyed: a handle let go at exit, or by a worker still running then, needs it.
  static union Holder {
    Holder() : pool() {}
    ~Holder() {}
    Pool pool;
  } holder;
  return holder.pool;
}

const InternedText::Entry* InternedText::Intern(std::string_view text) {
  if (text.empty()) return &kEmpty;
  return ThePool().Intern(text);
}

void InternedText::ReleaseLast(const Entry* entry) noexcept { ThePool().ReleaseLast(entry); }

size_t InternedText::HeldTexts() { return ThePool().Held(); }

uint32_t InternedText::NumberBound() { return ThePool().NumberBound(); }

std::ostream& operator<<(std::ostream& out, const InternedText& text) { return out << text.view(); }

}  // namespace skein
