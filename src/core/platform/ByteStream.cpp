/*
 * Writes and reads the stream's values byte by byte, most significant first, so the bytes are the
 * same on any host. The writer appends to one string. The reader reads from a view that is either
 * the whole input or a window it refills from the pull function whenever a read needs more bytes
 * than the window still holds.
 */
#include "core/platform/ByteStream.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/platform/Text.h"

namespace skein {

void ByteWriter::WriteRaw32(uint32_t v) {
  const char b[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                     static_cast<char>(v)};
  bytes_.append(b, 4);
}

void ByteWriter::WriteInt32(int64_t value) { WriteRaw32(static_cast<uint32_t>(static_cast<uint64_t>(value))); }

void ByteWriter::WriteUInt32(int64_t value) { WriteRaw32(static_cast<uint32_t>(static_cast<uint64_t>(value))); }

void ByteWriter::WriteDouble(double value) {
  const auto bits = std::bit_cast<uint64_t>(value);
  WriteRaw32(static_cast<uint32_t>(bits >> 32));
  WriteRaw32(static_cast<uint32_t>(bits));
}

void ByteWriter::WriteByte(uint8_t value) { bytes_.push_back(static_cast<char>(value)); }

void ByteWriter::WriteShortString(std::string_view text) {
  const std::string_view cut = CutAtCharBoundary(text, 255);
  WriteByte(static_cast<uint8_t>(cut.size()));
  bytes_.append(cut);
}

// Moves the window's unread tail to its front, then pulls up to a megabyte more behind it, never
// past total_. For example, with a full 1 MiB window, pos_ at 1048574 and a 4-byte read, 2 bytes
// are kept, before_ grows by 1048574, and up to 1048574 more are pulled. It throws when there is
// no pull or too few bytes remain.
void ByteReader::Refill(size_t n) {
  if (!pull_ || Remaining() < n) throw StreamEndError();
  constexpr size_t kWindow = size_t{1} << 20;
  const size_t kept = bytes_.size() - pos_;
  if (window_.size() < kWindow) window_.resize(kWindow);
  if (kept > 0) std::memmove(window_.data(), bytes_.data() + pos_, kept);
  before_ += pos_;
  pos_ = 0;
  const uint64_t unread = total_ - before_ - kept;
  const size_t want = static_cast<size_t>(std::min<uint64_t>(window_.size() - kept, unread));
  const size_t got = pull_(window_.data() + kept, want);
  bytes_ = std::string_view(window_.data(), kept + got);
  // A file that shrank under us ends early.
  if (got < want || bytes_.size() < n) throw StreamEndError();
}

uint32_t ByteReader::ReadRaw32() {
  Need(4);
  const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data() + pos_);
  pos_ += 4;
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

int64_t ByteReader::ReadInt32() { return static_cast<int32_t>(ReadRaw32()); }

int64_t ByteReader::ReadUInt32() { return ReadRaw32(); }

double ByteReader::ReadDouble() {
  const uint64_t high = ReadRaw32();
  const uint64_t low = ReadRaw32();
  return std::bit_cast<double>((high << 32) | low);
}

uint8_t ByteReader::ReadByte() {
  Need(1);
  return static_cast<uint8_t>(bytes_[pos_++]);
}

std::string ByteReader::ReadShortString() { return std::string(ReadShortStringView()); }

// The view points into the window, which the next Refill overwrites.
std::string_view ByteReader::ReadShortStringView() {
  const size_t len = ReadByte();
  Need(len);
  const std::string_view text = bytes_.substr(pos_, len);
  pos_ += len;
  return text;
}

}  // namespace skein
