// The key index against a plain map, with keys that differ only where its storage could
// blur them: zero bytes, the edge between keys held in place and keys in the arena, long
// keys alike at the front; and enough of them to grow the index many times over.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/import/KeyIndex.h"

using namespace skein;

TEST(KeyIndex, FindsEachKeyItsOwnValueAtAnAddressThatStays) {
  std::vector<std::string> keys = {"", std::string(1, '\0'), std::string(2, '\0'), "A", std::string("A\0", 2)};
  for (size_t length : {27u, 28u, 29u, 60u}) {
    keys.push_back(std::string(length, 'K'));
    keys.push_back(std::string(length - 1, 'K') + "L");
    keys.push_back(std::string(length - 1, 'K') + std::string(1, '\0'));
  }
  std::mt19937_64 rng(28);
  std::uniform_int_distribution<int> byte(0, 3);  // few letters: many keys share long fronts
  std::uniform_int_distribution<size_t> length(0, 40);
  for (int i = 0; i < 40000; ++i) {
    std::string key(length(rng), ' ');
    for (char& c : key) c = static_cast<char>('A' + byte(rng));
    keys.push_back(key);
  }

  KeyIndex<int> index;
  std::map<std::string, std::pair<int, int*>> expected;  // value and its address
  for (size_t i = 0; i < keys.size(); ++i) {
    const auto [value, isNew] = index.FindOrInsert(keys[i]);
    const auto [at, added] = expected.try_emplace(keys[i], static_cast<int>(i), value);
    ASSERT_EQ(isNew, added) << "key " << i;
    if (isNew) *value = static_cast<int>(i);
    ASSERT_EQ(value, at->second.second) << "key " << i;
  }
  EXPECT_EQ(index.Size(), expected.size());
  for (const auto& [key, value] : expected) {
    int* found = index.Find(key);
    ASSERT_EQ(found, value.second) << key;
    ASSERT_EQ(*found, value.first) << key;
  }
  EXPECT_EQ(index.Find("not a key"), nullptr);
  int visited = 0;
  index.ForEach([&](int&) { ++visited; });
  EXPECT_EQ(visited, static_cast<int>(expected.size()));
}
