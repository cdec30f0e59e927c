#include "core/model/InternedText.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <ostream>
#include <vector>

#include "core/platform/SlotRehash.h"

namespace skein {

constinit const InternedText::Entry InternedText::kEmpty{};

// Each distinct text once; a text's address stays put (a deque grows without moving its
// elements) and its bytes never change. A text's number is its place in the deque plus one.
class InternedText::Pool {
 public:
  const Entry* Intern(std::string_view text) {
    const size_t full = std::hash<std::string_view>{}(text);
    const auto hash = static_cast<uint32_t>(full ^ (full >> 32));
    std::lock_guard<std::mutex> lock(mutex_);
    if ((texts_.size() + 1) * 2 > slots_.size()) RehashSlots(slots_, slots_.empty() ? 64 : slots_.size() * 2);
    const size_t mask = slots_.size() - 1;
    size_t s = hash & mask;
    for (; slots_[s].idPlusOne != 0; s = (s + 1) & mask) {
      const Slot& slot = slots_[s];
      if (slot.hash == hash && texts_[slot.idPlusOne - 1].text == text) return &texts_[slot.idPlusOne - 1];
    }
    const auto number = static_cast<uint32_t>(texts_.size() + 1);
    texts_.push_back(Entry{std::string(text), number});
    slots_[s] = Slot{hash, number};
    return &texts_.back();
  }

 private:
  struct Slot {
    uint32_t hash = 0;
    uint32_t idPlusOne = 0;  // 0: empty
  };
  std::mutex mutex_;
  std::deque<Entry> texts_;
  std::vector<Slot> slots_;  // open addressing; never more than half full
};

InternedText::Pool& InternedText::ThePool() {
  // Never destroyed: a worker still running at exit may read texts.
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

std::ostream& operator<<(std::ostream& out, InternedText text) { return out << text.view(); }

}  // namespace skein
