#include <gtest/gtest.h>

#include <algorithm>
#include <compare>
#include <cstdint>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/model/InternCache.h"
#include "core/model/InternedText.h"

namespace skein::test {
namespace {

using namespace std::string_literals;

// Texts that std::string orders by unsigned bytes and then by length: an embedded NUL, bytes
// of 0x80 and above, the empty text, prefixes of one another, long ones.
std::vector<std::string> Texts() {
  return {"",           "AB1",       "ab1",         "AB1 ",           "AB",       "A\0B"s,          "A\0"s,
          "A"s,         "\x80",      "\xFF",        "\xC3\xA9",       "\x7F",     std::string(23, 'x'),
          std::string(24, 'x'),      std::string(300, 'y'),             std::string(300, 'y') + "\x01"};
}

TEST(InternedTextTest, ComparesOrdersAndHashesAsItsBytesDo) {
  const std::vector<std::string> texts = Texts();
  for (const std::string& a : texts) {
    const InternedText x(a);
    EXPECT_EQ(x.str(), a);
    EXPECT_EQ(static_cast<const std::string&>(x), a);
    EXPECT_EQ(static_cast<std::string_view>(x), a);
    EXPECT_EQ(x.size(), a.size());
    EXPECT_EQ(x.empty(), a.empty());
    EXPECT_EQ(x.c_str()[a.size()], '\0');
    EXPECT_EQ(std::hash<InternedText>{}(x), std::hash<std::string_view>{}(a));
    for (const std::string& b : texts) {
      const InternedText y(std::string_view{b});
      const std::string why = "\"" + a + "\" vs \"" + b + "\"";
      // Equal texts are one copy, so handles compare by address alone.
      EXPECT_EQ(x.data() == y.data(), a == b) << why;
      EXPECT_EQ(x == y, a == b) << why;
      EXPECT_EQ(x != y, a != b) << why;
      EXPECT_EQ(x <=> y, a <=> b) << why;
      EXPECT_EQ(x < y, a < b) << why;
      EXPECT_EQ(x == b, a == b) << why;
      EXPECT_EQ(x <=> b, a <=> b) << why;
      EXPECT_EQ(b == x, a == b) << why;
      EXPECT_EQ(b <=> x, b <=> a) << why;
      EXPECT_EQ(x == std::string_view(b), a == b) << why;
      EXPECT_EQ(x <=> std::string_view(b), a <=> b) << why;
      if (b.find('\0') == std::string::npos) {
        EXPECT_EQ(x == b.c_str(), a == b) << why;
        EXPECT_EQ(x <=> b.c_str(), a <=> b) << why;
      }
      EXPECT_EQ(x + y, a + b) << why;
      EXPECT_EQ(x + b, a + b) << why;
      EXPECT_EQ(a + y, a + b) << why;
    }
  }
}

TEST(InternedTextTest, TheEmptyTextIsOneCopyAndAssigningInternsAnew) {
  const InternedText none;
  for (const InternedText& empty : {InternedText(""), InternedText(std::string()), InternedText(std::string_view())}) {
    EXPECT_EQ(empty, none);
    EXPECT_EQ(empty.data(), none.data());
  }
  EXPECT_EQ(none, "");
  EXPECT_TRUE(none.empty());

  std::string source = "W1AW";
  InternedText text;
  text = source;
  source[0] = 'K';  // the handle holds its own copy
  EXPECT_EQ(text, "W1AW");
  const InternedText copy = text;
  text = std::string_view(source);
  EXPECT_EQ(text, "K1AW");
  EXPECT_EQ(copy, "W1AW");
  text = "W1AW";
  EXPECT_EQ(text.data(), copy.data());
  text = InternedText();
  EXPECT_EQ(text.data(), none.data());

  std::ostringstream out;
  out << copy << '|' << InternedText("A\0B"s);
  EXPECT_EQ(out.str(), "W1AW|A\0B"s);
}

TEST(InternedTextTest, ThreadsInterningTheSameTextsGetOneCopyOfEach) {
  constexpr int kThreads = 8;
  constexpr int kTexts = 5000;
  std::vector<std::vector<const char*>> seen(kThreads, std::vector<const char*>(kTexts));
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &seen] {
      std::vector<int> order(kTexts);
      for (int k = 0; k < kTexts; ++k) order[k] = k;
      std::shuffle(order.begin(), order.end(), std::mt19937(t));
      for (int k : order) seen[t][k] = InternedText("THREADED" + std::to_string(k)).data();
    });
  }
  for (auto& thread : threads) thread.join();
  for (int k = 0; k < kTexts; ++k) {
    for (int t = 1; t < kThreads; ++t) ASSERT_EQ(seen[t][k], seen[0][k]) << k;
    ASSERT_EQ(std::string_view(seen[0][k]), "THREADED" + std::to_string(k));
  }
  std::vector<const char*> distinct = seen[0];
  std::sort(distinct.begin(), distinct.end());
  EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end());
}

// Numbers go by first interning, one each, with no gaps, and come back for a repeat however
// the text is given.
TEST(InternedTextTest, NumbersFollowFirstInterningAndRepeatForEqualTexts) {
  EXPECT_EQ(InternedText().Number(), 0u);
  EXPECT_EQ(InternedText("").Number(), 0u);
  const uint32_t first = InternedText("NUMBERED0").Number();
  EXPECT_GT(first, 0u);
  for (uint32_t k = 1; k < 100; ++k) {
    ASSERT_EQ(InternedText("NUMBERED" + std::to_string(k)).Number(), first + k) << k;
  }
  for (uint32_t k = 0; k < 100; ++k) {
    const std::string text = "NUMBERED" + std::to_string(k);
    ASSERT_EQ(InternedText(std::string_view(text)).Number(), first + k) << k;
    ASSERT_EQ(InternCache().Intern(text).Number(), first + k) << k;
  }
}

// A run's cache hands out the pool's own handles, however the cache grows.
TEST(InternCacheTest, GivesThePoolsHandleForEveryText) {
  InternCache cache;
  for (int round = 0; round < 2; ++round) {
    for (const std::string& text : Texts()) EXPECT_EQ(cache.Intern(text).data(), InternedText(text).data());
    for (int k = 0; k < 20000; ++k) {
      const std::string text = "CACHED" + std::to_string(k % 7000);
      ASSERT_EQ(cache.Intern(text).data(), InternedText(text).data()) << text;
    }
  }
}

}  // namespace
}  // namespace skein::test
