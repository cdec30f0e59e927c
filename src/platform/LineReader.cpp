/*
 * Reads a file line by line through a growable buffer, and splits text in memory into lines. Both
 * treat LF, CR and CR LF each as one line end and skip a leading UTF-8 byte order mark. The unread
 * bytes lie from pos_ to end_. Fill moves them to the front, doubles the buffer when it is full,
 * and appends more bytes from the file.
 */
#include "platform/LineReader.h"

#include <cstring>

namespace skein {

namespace {
constexpr size_t kChunk = 1 << 20;
}

LineReader::LineReader(const std::string& path) : path_(path), buffer_(kChunk) {
  file_.reset(std::fopen(path.c_str(), "rb"));
  if (!file_) throw FileError("The file \"" + path + "\" could not be opened.");
  // Reads until at least three bytes are in, so a byte order mark split over short reads is still
  // seen.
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
  // After the shift, end_ equals the size only when every byte is unread, which means one line is
  // longer than the buffer, so the buffer doubles.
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

bool LineReader::ReadLine(std::string& line) {
  if (AtEnd()) return false;
  size_t scan = pos_;
  while (true) {
    while (scan < end_ && buffer_[scan] != '\n' && buffer_[scan] != '\r') ++scan;
    if (scan < end_) break;
    // The scan is kept as an offset from pos_ because Fill moves the unread bytes to the front.
    const size_t offset = scan - pos_;
    if (!Fill()) {
      // At end of file, a last line with no line end is returned whole.
      line.assign(buffer_.data() + pos_, end_ - pos_);
      pos_ = end_;
      return true;
    }
    scan = pos_ + offset;
  }
  if (buffer_[scan] == '\r' && scan + 1 == end_) {
    // CR LF is one line end; the LF may lie in the next chunk.
    const size_t offset = scan - pos_;
    // If the file ends here, Fill returns false and the CR alone ends the line.
    Fill();
    scan = pos_ + offset;
  }
  line.assign(buffer_.data() + pos_, scan - pos_);
  if (buffer_[scan] == '\r' && scan + 1 < end_ && buffer_[scan + 1] == '\n') ++scan;
  pos_ = scan + 1;
  return true;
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
    // For "a\n" the loop stops once pos reaches the size, so a trailing line end gives no empty
    // last line.
    if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
    pos = at + 1;
  }
  return lines;
}

}  // namespace skein
