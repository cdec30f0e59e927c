// Out of memory midway, a text table or the pool of interned texts stays as it was: each
// allocation is failed in turn, and what they hold afterwards is checked.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/model/InternedText.h"
#include "core/model/TextTable.h"
#include "core/platform/FailingAllocations.h"

namespace skein::test {
namespace {

TEST(OutOfMemory, ATextTableThatCannotTakeATextReadsBackTheOthersAndTheNext) {
  // Texts of growing length, so the bytes and the offsets each grow at their own time.
  std::vector<std::string> texts;
  for (int i = 0; i < 40; ++i) texts.push_back(std::string(static_cast<size_t>(i) * 7 + 1, static_cast<char>('a' + i % 26)));
  for (size_t held = 0; held < texts.size(); ++held) {
    SCOPED_TRACE(held);
    FailEachAllocationInTurn(
        [&] {
          auto table = std::make_unique<TextTable>();
          for (size_t k = 0; k < held; ++k) table->Intern(texts[k]);
          return table;
        },
        [&](auto& table) { table->Intern(texts[held]); },
        [&](auto& table) {
          ASSERT_EQ(table->Size(), held);
          EXPECT_EQ(table->Find(texts[held]), -1);
          EXPECT_EQ(table->Intern("next"), held);
          EXPECT_EQ(table->Text(static_cast<uint32_t>(held)), "next");
          for (size_t k = 0; k < held; ++k) EXPECT_EQ(table->Find(texts[k]), static_cast<int64_t>(k));
        });
  }
}

// Every text held stays found through a failure at any allocation of a new one, the growth
// of the pool's index among them: interned again, it is the same copy.
TEST(OutOfMemory, ThePoolThatCannotTakeATextKeepsFindingTheOthers) {
  std::vector<InternedText> held;
  std::vector<std::string> plain;
  int failures = 0;
  for (int k = 0; k < 3000; ++k) {
    const std::string text = "OOM-POOL-" + std::to_string(k);
    const size_t count = InternedText::HeldTexts();
    failures += FailEachAllocationInTurn([] { return 0; }, [&](int) { held.emplace_back(text); },
                                         [&](int) { ASSERT_EQ(InternedText::HeldTexts(), count); });
    plain.push_back(text);
    if (k % 97 != 0 && k != 2999) continue;
    for (size_t i = 0; i < held.size(); ++i) ASSERT_EQ(InternedText(plain[i]).data(), held[i].data()) << plain[i];
  }
  EXPECT_GE(failures, 3000);
}

}  // namespace
}  // namespace skein::test
