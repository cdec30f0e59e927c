/*
 * Checks that ByteWriter and ByteReader round-trip values in big-endian order, keep only the low
 * 32 bits of 32-bit values, throw StreamEndError on reads past the end, and shorten long
 * short-strings only at whole characters.
 */
#include <gtest/gtest.h>

#include "core/platform/ByteStream.h"

using namespace skein;

TEST(ByteStream, WritesBigEndianAndReadsBack) {
  ByteWriter w;
  w.WriteInt32(-1);
  w.WriteUInt32(4096);
  w.WriteDouble(1.5);
  w.WriteShortString("ab");
  EXPECT_EQ(w.Bytes(), std::string("\xFF\xFF\xFF\xFF\x00\x00\x10\x00\x3F\xF8\x00\x00\x00\x00\x00\x00\x02" "ab", 19));

  ByteReader r(w.Bytes());
  EXPECT_EQ(r.ReadInt32(), -1);
  EXPECT_EQ(r.ReadUInt32(), 4096);
  EXPECT_EQ(r.ReadDouble(), 1.5);
  EXPECT_EQ(r.ReadShortString(), "ab");
  EXPECT_TRUE(r.AtEnd());
}

TEST(ByteStream, KeepsLowBitsAndReadsUnsignedWithoutSign) {
  ByteWriter w;
  w.WriteUInt32(0xFFFFFFFFLL);
  w.WriteInt32(0x1'0000'0005LL);  // only the low 32 bits are kept
  ByteReader r(w.Bytes());
  EXPECT_EQ(r.ReadUInt32(), 4294967295LL);
  EXPECT_EQ(r.ReadInt32(), 5);
}

TEST(ByteStream, ReportsReadingPastTheEnd) {
  // Three bytes are one short of the four a UInt32 needs.
  ByteReader r(std::string_view("\x00\x00\x01", 3));
  EXPECT_THROW(r.ReadUInt32(), StreamEndError);
  ByteReader s(std::string_view("\x05" "ab", 3));
  EXPECT_THROW(s.ReadShortString(), StreamEndError);
}

TEST(ByteStream, CutsLongTextsAtACharacterSoTheLengthByteIsTrue) {
  std::string text(254, 'x');
  text += "\xE2\x82\xAC";  // a three-byte character across the 255 limit
  ByteWriter w;
  w.WriteShortString(text);
  // 254 bytes plus the three-byte character make 257, over the 255 limit, so the whole character
  // is dropped: length 254, plus the length byte, gives 255.
  ASSERT_EQ(static_cast<uint8_t>(w.Bytes()[0]), 254);
  EXPECT_EQ(w.Bytes().size(), 255u);
}
