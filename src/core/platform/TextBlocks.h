#pragma once
// A long text of lines held in blocks that are filled once and never regrown: a log of
// seventy megabytes grows without the copies and the unused half that one doubling
// string carries along, and a reader takes its lines from the blocks where they lie.
// A line is appended whole into one block, so no line spans two blocks: every block but
// the last ends with "\n".

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace skein {

class TextBlocks {
 public:
  // The blocks double from the first size to the full one: few blocks for a long log,
  // little room left over in a short one.
  static constexpr size_t kFirstBlockBytes = size_t{4} << 10;
  static constexpr size_t kBlockBytes = size_t{1} << 20;

  TextBlocks() = default;
  // The text as it is, as one block. On a failure the text stays with the caller.
  explicit TextBlocks(std::string&& text);
  TextBlocks(const TextBlocks&) = default;
  TextBlocks& operator=(const TextBlocks&) = default;
  // The text moved from is left empty.
  TextBlocks(TextBlocks&& other) noexcept
      : blocks_(std::exchange(other.blocks_, {})), size_(std::exchange(other.size_, 0)) {}
  TextBlocks& operator=(TextBlocks&& other) noexcept {
    blocks_ = std::exchange(other.blocks_, {});
    size_ = std::exchange(other.size_, 0);
    return *this;
  }

  // Appends the text and "\n", both in one block: a new one when the last has no room
  // for them (of the line's own size when it is longer).
  void AppendLine(std::string_view text);

  bool Empty() const { return size_ == 0; }
  size_t Size() const { return size_; }
  const std::vector<std::string>& Blocks() const { return blocks_; }
  // The whole text in one string (a copy).
  std::string Joined() const;
  // The whole text in one string, without a copy when it is one block.
  std::string Release() &&;

 private:
  std::vector<std::string> blocks_;
  size_t size_ = 0;
};

}  // namespace skein
