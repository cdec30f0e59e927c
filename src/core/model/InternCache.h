#pragma once
// Interns the texts of one long run (an import, a project being read) without taking the
// pool's lock for each: a distinct text goes to the pool once, its repeats are found here.
// A run names a few thousand texts a million times over.

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/model/InternedText.h"
#include "core/model/TextTable.h"

namespace skein {

class InternCache {
 public:
  InternedText Intern(std::string_view text) {
    const int64_t id = numbers_.Find(text);
    return id >= 0 ? handles_[static_cast<size_t>(id)] : Add(text);
  }
  // A hint that `text` is interned soon (see TextTable::Prefetch).
  void Prefetch(std::string_view text) const { numbers_.Prefetch(text); }
  void Reserve(size_t texts);
  // The distinct texts met so far.
  size_t Size() const { return handles_.size(); }

 private:
  InternedText Add(std::string_view text);

  TextTable numbers_;
  std::vector<InternedText> handles_;  // by number
};

}  // namespace skein
