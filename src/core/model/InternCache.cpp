#include "core/model/InternCache.h"

namespace skein {

InternedText InternCache::Add(std::string_view text) {
  // The handle goes in first: a number whose handle failed to be stored (out of memory)
  // would shift every later one.
  handles_.emplace_back(text);
  try {
    numbers_.Intern(text);
  } catch (...) {
    handles_.pop_back();
    throw;
  }
  return handles_.back();
}

void InternCache::Reserve(size_t texts) {
  numbers_.Reserve(texts);
  handles_.reserve(texts);
}

}  // namespace skein
