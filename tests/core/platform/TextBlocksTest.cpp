/*
 * Checks that TextBlocks keeps appended lines whole within blocks, and that its size, emptiness
 * and joined text match a plain concatenation of each line plus "\n". It also checks that moving
 * from it or releasing it leaves it empty, that the first block starts small, and that text given
 * whole stays one block.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/platform/TextBlocks.h"

using namespace skein;

namespace {

// Every block but the last ends a line, and only a line longer than a block makes one
// larger than a block.
void ExpectWholeLinesPerBlock(const TextBlocks& text) {
  const auto& blocks = text.Blocks();
  for (size_t b = 0; b < blocks.size(); ++b) {
    SCOPED_TRACE(b);
    ASSERT_FALSE(blocks[b].empty());
    if (b + 1 < blocks.size()) {
      // Only the last block may end inside a line.
      EXPECT_EQ(blocks[b].back(), '\n');
    }
    // An oversized block must have its only newline as its final byte.
    if (blocks[b].size() > TextBlocks::kBlockBytes) {
      EXPECT_EQ(blocks[b].find('\n'), blocks[b].size() - 1) << "a long block holds one line";
    }
  }
}

}  // namespace

TEST(TextBlocks, LinesGoWholeIntoBlocksAndReadBackAsAppended) {
  const std::string aboveBlock(TextBlocks::kBlockBytes + 5, 'L');
  struct Case {
    const char* name;
    std::vector<std::string> lines;
  };
  std::vector<Case> cases = {{"none", {}}, {"empty lines", {"", "", ""}}, {"short lines over several blocks", {}},
                             {"a line longer than a block between short ones", {"a", aboveBlock, "b", aboveBlock}},
                             {"a line that just fills a block", {std::string(TextBlocks::kBlockBytes - 2, 'x'), "y"}}};
  // 60000 lines of 25 to 29 characters plus a newline come to 1,788,890 bytes.
  for (int i = 0; i < 60000; ++i) cases[2].lines.push_back("Line " + std::to_string(i) + " added to network N");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextBlocks text;
    std::string expected;
    for (const std::string& line : c.lines) {
      text.AppendLine(line);
      expected += line + "\n";
    }
    ExpectWholeLinesPerBlock(text);
    EXPECT_EQ(text.Size(), expected.size());
    EXPECT_EQ(text.Empty(), expected.empty());
    EXPECT_EQ(text.Joined(), expected);
    // The moved-from object must report empty and hold no blocks.
    TextBlocks moved = std::move(text);
    EXPECT_TRUE(text.Empty());
    EXPECT_TRUE(text.Blocks().empty());
    // Release on an rvalue hands back the whole text and leaves the object empty too.
    EXPECT_EQ(std::move(moved).Release(), expected);
    EXPECT_TRUE(moved.Empty());
  }
  // A short log holds a small block; a long one grows to full blocks.
  TextBlocks several;
  several.AppendLine("one line");
  EXPECT_LT(several.Blocks().front().capacity(), TextBlocks::kFirstBlockBytes);
  for (int i = 0; i < 60000; ++i) several.AppendLine("Line " + std::to_string(i) + " added to network N");
  // A block grown to full size has a string capacity of exactly kBlockBytes - 1.
  EXPECT_EQ(several.Blocks().back().capacity() + 1, TextBlocks::kBlockBytes);
}

TEST(TextBlocks, ATextGivenWholeIsOneBlockWhoseOpenLineGoesOn) {
  // "second" has no newline, so the next appended line continues it inside the first block rather
  // than starting a new one, even though that makes the block longer than kBlockBytes; "next" then
  // opens block two.
  TextBlocks text(std::string("first\nsecond"));
  ASSERT_EQ(text.Blocks().size(), 1u);
  text.AppendLine(std::string(TextBlocks::kBlockBytes, 'z'));
  text.AppendLine("next");
  ASSERT_EQ(text.Blocks().size(), 2u);
  EXPECT_EQ(text.Blocks()[1], "next\n");
  EXPECT_EQ(text.Joined(), "first\nsecond" + std::string(TextBlocks::kBlockBytes, 'z') + "\nnext\n");
  EXPECT_EQ(text.Size(), text.Joined().size());
}
