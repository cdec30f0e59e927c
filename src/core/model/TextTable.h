#pragma once
// Each distinct text once, numbered from 0 in the order of first appearance. Long lists
// that repeat a few thousand callsigns keep a 32-bit number per row instead of a string,
// and the same texts are hashed once per row instead of once per look-up.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace skein {

class TextTable {
 public:
  // The text's number, adding it when new. Texts are equal when their bytes are.
  uint32_t Intern(std::string_view text);
  // A hint that `text` is interned soon: a long run of look-ups in a large table waits on
  // memory, and asking a few rows ahead lets those waits overlap.
  void Prefetch(std::string_view text) const;
  // The text's number; -1 when it was never interned.
  int64_t Find(std::string_view text) const;
  // Valid until the next Intern or Clear.
  std::string_view Text(uint32_t id) const {
    return std::string_view(bytes_).substr(starts_[id], starts_[id + 1] - starts_[id]);
  }
  uint32_t Size() const { return static_cast<uint32_t>(starts_.size() - 1); }
  // Room for `texts` distinct texts without growing on the way: a table that grows by
  // doubling rehashes every text again and touches twice the memory it ends with.
  void Reserve(size_t texts);
  void Clear();

 private:
  // A short text sits in its slot too, so that a look-up reads one cache line; a longer
  // one is compared where the texts are kept.
  static constexpr size_t kInlineBytes = 23;
  static constexpr uint8_t kLong = 255;
  struct Slot {
    uint32_t hash = 0;
    uint32_t idPlusOne = 0;  // 0: empty
    uint8_t length = 0;      // kLong: longer than kInlineBytes
    char bytes[kInlineBytes] = {};
  };
  bool Holds(const Slot& slot, std::string_view text, uint32_t hash) const;
  size_t SlotOf(std::string_view text, uint32_t hash) const;
  void Grow();
  void Rehash(size_t slotCount);

  std::string bytes_;                 // the texts one after the other
  std::vector<size_t> starts_{0};     // text k is bytes_[starts_[k], starts_[k + 1])
  std::vector<Slot> slots_;           // open addressing; never more than half full
};

}  // namespace skein
