#pragma once
// Typed byte stream of the project and preferences files: big-endian Int32, UInt32
// and Double, short strings of one length byte and that many bytes. Fixed for good.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace skein {

// Reading past the end of the bytes.
class StreamEndError : public std::runtime_error {
 public:
  StreamEndError() : std::runtime_error("the data ends early") {}
};

class ByteWriter {
 public:
  void WriteInt32(int64_t value);   // the low 32 bits
  void WriteUInt32(int64_t value);  // the low 32 bits
  void WriteDouble(double value);
  void WriteByte(uint8_t value);
  // Texts longer than 255 bytes are cut at the last whole character within 255 bytes.
  void WriteShortString(std::string_view text);

  const std::string& Bytes() const { return bytes_; }
  std::string TakeBytes() { return std::move(bytes_); }
  void Reserve(size_t n) { bytes_.reserve(n); }

 private:
  void WriteRaw32(uint32_t v);
  std::string bytes_;
};

class ByteReader {
 public:
  // Reads bytes held in memory.
  explicit ByteReader(std::string_view bytes) : bytes_(bytes), total_(bytes.size()) {}
  // Reads `total` bytes that `pull` hands over in pieces (up to n bytes into out, fewer
  // only at the end), holding no more than a small window of them at a time.
  using Pull = std::function<size_t(char* out, size_t n)>;
  ByteReader(Pull pull, uint64_t total) : total_(total), pull_(std::move(pull)) {}

  int64_t ReadInt32();   // sign-extended
  int64_t ReadUInt32();  // 0 to 4294967295
  double ReadDouble();
  uint8_t ReadByte();
  std::string ReadShortString();
  // The same text without a copy; valid until the next read.
  std::string_view ReadShortStringView();

  uint64_t Remaining() const { return total_ - before_ - pos_; }
  bool AtEnd() const { return Remaining() == 0; }
  uint64_t Position() const { return before_ + pos_; }

 private:
  uint32_t ReadRaw32();
  void Need(size_t n) {
    if (bytes_.size() - pos_ < n) Refill(n);
  }
  void Refill(size_t n);

  std::string_view bytes_;  // the window being read
  size_t pos_ = 0;          // within the window
  uint64_t before_ = 0;     // bytes read before the window
  uint64_t total_;
  Pull pull_;
  std::string window_;
};

}  // namespace skein
