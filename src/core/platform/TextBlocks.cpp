#include "core/platform/TextBlocks.h"

#include <algorithm>
#include <utility>

namespace skein {

TextBlocks::TextBlocks(std::string&& text) {
  blocks_.emplace_back();
  blocks_.back().swap(text);
  size_ = blocks_.back().size();
}

void TextBlocks::AppendLine(std::string_view text) {
  const size_t bytes = text.size() + 1;
  std::string* last = blocks_.empty() ? nullptr : &blocks_.back();
  if (last && !last->empty() && last->back() != '\n') {
    // A text given whole may end inside a line: that line goes on in its block.
    last->reserve(last->size() + bytes);
  } else if (!last || last->capacity() - last->size() < bytes) {
    const size_t size = last ? std::min(kBlockBytes, 2 * (last->capacity() + 1)) : kFirstBlockBytes;
    std::string block;
    // With the string's own terminator the allocation is a whole block.
    block.reserve(std::max(size - 1, bytes));
    blocks_.push_back(std::move(block));
    last = &blocks_.back();
  }
  // Room was made above: nothing from here on fails.
  last->append(text).push_back('\n');
  size_ += bytes;
}

std::string TextBlocks::Joined() const {
  std::string whole;
  whole.reserve(size_);
  for (const std::string& block : blocks_) whole += block;
  return whole;
}

std::string TextBlocks::Release() && {
  std::string whole = blocks_.size() == 1 ? std::move(blocks_.front()) : Joined();
  blocks_.clear();
  size_ = 0;
  return whole;
}

}  // namespace skein
