#pragma once
// Keys (byte strings) to dense ids 0, 1, 2, ... in order of insertion. Open
// addressing over a flat slot array with the keys in one arena, so a lookup touches
// one slot and, only when the hash tag matches, one stretch of the arena.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace skein {

class KeyIndex {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;

  // The id of the key, or kNone.
  uint32_t Find(std::string_view key) const;
  // Adds a key that Find() does not know and gives its id.
  uint32_t Insert(std::string_view key);
  // Find() and Insert() in one: the id, and whether the key was new.
  uint32_t FindOrInsert(std::string_view key, bool& inserted);

  size_t Size() const { return hashes_.size(); }

 private:
  struct Slot {
    uint32_t idPlusOne = 0;  // 0: empty
    uint32_t tag = 0;        // high bits of the key's hash
  };

  static uint64_t Hash(std::string_view key);
  std::string_view KeyOf(uint32_t id) const;
  // The slot holding the key, or the empty slot where it would go.
  size_t Probe(std::string_view key, uint64_t hash) const;
  void Grow();

  std::vector<Slot> slots_;
  std::vector<uint64_t> hashes_;
  std::vector<uint64_t> ends_;  // key i lies in arena_[ends_[i-1], ends_[i])
  std::string arena_;
};

}  // namespace skein
