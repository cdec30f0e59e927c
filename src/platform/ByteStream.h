#pragma once
// Typed byte stream of the project and preferences files: big-endian Int32, UInt32
// and Double, short strings of one length byte and that many bytes. Fixed for good.

#include <cstdint>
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
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

  int64_t ReadInt32();   // sign-extended
  int64_t ReadUInt32();  // 0 to 4294967295
  double ReadDouble();
  uint8_t ReadByte();
  std::string ReadShortString();

  size_t Remaining() const { return bytes_.size() - pos_; }
  bool AtEnd() const { return pos_ >= bytes_.size(); }
  size_t Position() const { return pos_; }

 private:
  uint32_t ReadRaw32();
  void Need(size_t n) const {
    if (Remaining() < n) throw StreamEndError();
  }
  std::string_view bytes_;
  size_t pos_ = 0;
};

}  // namespace skein
