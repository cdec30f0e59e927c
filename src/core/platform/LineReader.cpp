#include "core/platform/LineReader.h"

#include <algorithm>
#include <cstring>

namespace skein {

namespace {
constexpr size_t kChunk = 1 << 20;
// memchr runs over a window at a time: a file of lone CRs must not make every line
// search the whole buffer for an LF.
constexpr size_t kWindow = 256;
}  // namespace

const char* FindLineEnd(const char* from, const char* to) {
  while (from < to) {
    const size_t n = std::min<size_t>(kWindow, static_cast<size_t>(to - from));
    const void* lf = std::memchr(from, '\n', n);
    const size_t upTo = lf ? static_cast<size_t>(static_cast<const char*>(lf) - from) : n;
    const void* cr = std::memchr(from, '\r', upTo);
    if (cr) return static_cast<const char*>(cr);
    if (lf) return static_cast<const char*>(lf);
    from += n;
  }
  return to;
}

LineReader::LineReader(const std::string& path) : path_(path), buffer_(kChunk) {
  file_.reset(std::fopen(path.c_str(), "rb"));
  if (!file_) throw FileError("The file \"" + path + "\" could not be opened.");
  while (end_ < 3 && Fill()) {
  }
  if (end_ >= 3 && std::memcmp(buffer_.data(), "\xEF\xBB\xBF", 3) == 0) pos_ = 3;
}

bool LineReader::Fill() {
  if (eof_) return false;
  if (pos_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
    end_ -= pos_;
    pos_ = 0;
  }
  if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
  const size_t got = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, file_.get());
  if (got == 0) {
    if (std::ferror(file_.get())) throw FileError("The file \"" + path_ + "\" could not be read.");
    eof_ = true;
    return false;
  }
  end_ += got;
  return true;
}

bool LineReader::AtEnd() {
  while (pos_ == end_) {
    if (!Fill()) return true;
  }
  return false;
}

bool LineReader::NextLine(std::string_view& line) {
  if (AtEnd()) return false;
  size_t scan = pos_;
  while (true) {
    scan = static_cast<size_t>(FindLineEnd(buffer_.data() + scan, buffer_.data() + end_) - buffer_.data());
    if (scan < end_) break;
    const size_t offset = scan - pos_;
    if (!Fill()) {
      line = std::string_view(buffer_.data() + pos_, end_ - pos_);
      pos_ = end_;
      return true;
    }
    scan = pos_ + offset;
  }
  if (buffer_[scan] == '\r' && scan + 1 == end_) {
    // CR LF is one line end; the LF may lie in the next chunk.
    const size_t offset = scan - pos_;
    Fill();
    scan = pos_ + offset;
  }
  line = std::string_view(buffer_.data() + pos_, scan - pos_);
  if (buffer_[scan] == '\r' && scan + 1 < end_ && buffer_[scan + 1] == '\n') ++scan;
  pos_ = scan + 1;
  return true;
}

bool LineReader::ReadLine(std::string& line) {
  std::string_view view;
  if (!NextLine(view)) return false;
  line.assign(view);
  return true;
}

bool LineReader::NextBlock(std::string_view& block) {
  if (AtEnd()) return false;
  // Bytes after pos_ known to hold no line end: a long line is searched once, not again
  // with every chunk that extends it.
  size_t clean = 0;
  while (true) {
    // The last line end in the data; a CR last of all waits for the byte after it.
    size_t cut = end_;
    while (cut > pos_ + clean && buffer_[cut - 1] != '\n' && buffer_[cut - 1] != '\r') --cut;
    if (cut == pos_ + clean) cut = pos_;
    if (cut > pos_ && !(buffer_[cut - 1] == '\r' && cut == end_ && !eof_)) {
      block = std::string_view(buffer_.data() + pos_, cut - pos_);
      pos_ = cut;
      return true;
    }
    const size_t before = end_ - pos_;
    if (cut == pos_) clean = before;
    if (!Fill() && end_ - pos_ == before) {
      // The end of the file: what is left is the last line (or a lone CR at the very end).
      block = std::string_view(buffer_.data() + pos_, end_ - pos_);
      pos_ = end_;
      return true;
    }
  }
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  size_t pos = 0;
  while (pos < text.size()) {
    size_t at = text.find_first_of("\r\n", pos);
    if (at == std::string_view::npos) {
      lines.emplace_back(text.substr(pos));
      break;
    }
    lines.emplace_back(text.substr(pos, at - pos));
    if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
    pos = at + 1;
  }
  return lines;
}

}  // namespace skein
