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

// Threads intern, copy and let go of the same texts at once: while any handle holds a text it
// is one copy, and a text given back and interned again reads as it should.
TEST(InternedTextTest, ThreadsInterningAndLettingGoOfTheSameTextsGetOneCopyOfEach) {
  constexpr int kThreads = 8;
  constexpr int kTexts = 5000;
  const auto textOf = [](int k) { return "THREADED" + std::to_string(k); };
  std::vector<std::vector<InternedText>> kept(kThreads, std::vector<InternedText>(kTexts));
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &kept, &textOf] {
      std::vector<int> order(kTexts);
      for (int k = 0; k < kTexts; ++k) order[k] = k;
      std::shuffle(order.begin(), order.end(), std::mt19937(t));
      for (int k : order) {
        // Half the texts are taken and dropped again and again before one is kept.
        for (int round = 0; round < (k % 2) * 3; ++round) {
          const InternedText passing(textOf(k));
          const InternedText copy = passing;
          if (copy != textOf(k)) std::abort();
        }
        kept[t][k] = InternedText(textOf(k));
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int k = 0; k < kTexts; ++k) {
    for (int t = 1; t < kThreads; ++t) ASSERT_EQ(kept[t][k].data(), kept[0][k].data()) << k;
    ASSERT_EQ(kept[0][k], textOf(k));
  }
  std::vector<const char*> distinct;
  for (const InternedText& text : kept[0]) distinct.push_back(text.data());
  std::sort(distinct.begin(), distinct.end());
  EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end());
}

// Numbers are one per held text and repeat for equal texts however the text is given.
TEST(InternedTextTest, HeldTextsHaveDistinctNumbersThatRepeatForEqualTexts) {
  EXPECT_EQ(InternedText().Number(), 0u);
  EXPECT_EQ(InternedText("").Number(), 0u);
  std::vector<InternedText> held;
  for (int k = 0; k < 100; ++k) held.emplace_back("NUMBERED" + std::to_string(k));
  std::vector<uint32_t> numbers;
  for (const InternedText& text : held) {
    EXPECT_GT(text.Number(), 0u);
    EXPECT_LT(text.Number(), InternedText::NumberBound());
    numbers.push_back(text.Number());
    const std::string plain = text.str();
    ASSERT_EQ(InternedText(std::string_view(plain)).Number(), text.Number()) << plain;
    ASSERT_EQ(InternCache().Intern(plain).Number(), text.Number()) << plain;
  }
  std::sort(numbers.begin(), numbers.end());
  EXPECT_EQ(std::unique(numbers.begin(), numbers.end()), numbers.end());
}

// The last handle to let go gives the text back, with its number: the pool holds what is held.
TEST(InternedTextTest, TheLastHandleGivesTheTextAndItsNumberBack) {
  const size_t heldBefore = InternedText::HeldTexts();
  const uint32_t boundBefore = InternedText::NumberBound();
  std::vector<InternedText> texts;
  for (int k = 0; k < 20000; ++k) texts.emplace_back("GIVEN-BACK" + std::to_string(k));
  EXPECT_EQ(InternedText::HeldTexts(), heldBefore + 20000);
  EXPECT_GE(InternedText::NumberBound(), boundBefore + 20000);

  // Copies and moves hold the text; only the last one lets it go.
  InternedText copy = texts[7];
  InternedText moved = std::move(texts[8]);
  EXPECT_TRUE(texts[8].empty());
  texts.clear();
  EXPECT_EQ(InternedText::HeldTexts(), heldBefore + 2);
  EXPECT_EQ(copy, "GIVEN-BACK7");
  EXPECT_EQ(moved, "GIVEN-BACK8");
  // Assigning a handle its own text, or a copy of it, keeps the text.
  copy = static_cast<const InternedText&>(copy);
  copy = InternedText(copy);
  EXPECT_EQ(copy, "GIVEN-BACK7");
  copy = InternedText();
  moved = "GIVEN-BACK8";
  EXPECT_EQ(InternedText::HeldTexts(), heldBefore + 1);
  moved = InternedText();
  EXPECT_EQ(InternedText::HeldTexts(), heldBefore);
  EXPECT_EQ(InternedText::NumberBound(), boundBefore);

  // A text given back comes again as new, and takes the lowest free number.
  const InternedText again("GIVEN-BACK7");
  EXPECT_EQ(again, "GIVEN-BACK7");
  EXPECT_LE(again.Number(), boundBefore);
}

// Texts given back from the middle of the pool's search chains leave every other text found:
// after each round of letting go of a random part, the rest are still one copy each.
TEST(InternedTextTest, TextsLetGoInAnyOrderLeaveTheOthersFound) {
  std::mt19937 random(7);
  std::vector<InternedText> held;
  std::vector<std::string> plain;
  for (int round = 0; round < 6; ++round) {
    for (int k = 0; k < 3000; ++k) {
      plain.push_back("CHAIN" + std::to_string(round) + "-" + std::to_string(k));
      held.emplace_back(plain.back());
    }
    for (size_t i = held.size(); i-- > 0;) {
      if (random() % 3 != 0) continue;
      held.erase(held.begin() + static_cast<std::ptrdiff_t>(i));
      plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (size_t i = 0; i < held.size(); ++i) {
      ASSERT_EQ(InternedText(plain[i]).data(), held[i].data()) << plain[i];
      ASSERT_EQ(held[i], plain[i]);
    }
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
