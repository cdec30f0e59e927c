/*
 * Tests the binary preferences format and its file handling. EncodePreferences writes a 4000-byte
 * zero block, then fields at fixed offsets, with the font and last path as length-prefixed texts
 * that shift everything after them. DecodePreferences reads signed and unsigned 32-bit fields
 * back, corrects out-of-range text sizes and colours, and keeps defaults for whatever a short or
 * damaged file lacks. ReadPreferencesFile and WritePreferencesFile keep the file in a folder under
 * the given one, made on first read. The fixture gives each test its own empty folder.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "core/platform/ByteStream.h"
#include "core/platform/Files.h"
#include "core/shell/PreferencesFile.h"

using namespace skein;

namespace {

// Reads the four bytes at offset as one signed 32-bit value, so single fields can be checked
// without decoding the whole file.
int64_t Int32At(const std::string& bytes, size_t offset) {
  ByteReader in(std::string_view(bytes).substr(offset, 4));
  return in.ReadInt32();
}

// Overwrites exactly four bytes with ByteWriter's encoding, leaving every other offset where it
// was, so one stored field can be altered.
void PutInt32(std::string& bytes, size_t offset, int64_t value) {
  ByteWriter w;
  w.WriteInt32(value);
  bytes.replace(offset, 4, w.Bytes());
}

// Sets every field away from its default, so a round trip catches any field lost or moved. This
// includes a negative X position, the largest unsigned 32-bit version, and a non-empty font and
// path.
Preferences Sample() {
  Preferences p;
  p.prefsInvertScrollWheelPolarity = true;
  p.prefsTextSize = 18;
  p.prefsTextFont = "Helvetica";
  p.prefsTextColor = {10, 20, 30};
  p.prefsBackgroundColor = {200, 210, 220};
  p.savedWidth = 1300;
  p.savedHeight = 800;
  p.savedXPos = -1200;
  p.savedYPos = 60;
  p.noUpdateCheck = true;
  p.lastUpdateCheckVersion = 4294967295;
  p.debugSavedWidth = 1;
  p.debugSavedHeight = 2;
  p.debugSavedXPos = -3;
  p.debugSavedYPos = 4;
  p.prefsLastUsedFilePath = "/home/op/Projects/net \xc3\xa9t\xc3\xa9.prj";
  p.prefsSpringLength = 200;
  p.prefsSpringConstant = 500;
  p.prefsRepulsion = 20;
  p.prefsWaterfallkHzPerPixelIndex = 4;
  p.prefsWaterfallSecsPerLineIndex = 3;
  p.prefsWaterFallMinDecodesToDisplayCallsign = 29;
  return p;
}

class PrefsFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets a folder named after itself, removed first so files from an earlier run
    // cannot change the outcome.
    folder_ = std::filesystem::path(SKEINMAP_BUILD_DIR) / "prefs-test" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(folder_);
  }
  std::string Folder() const { return folder_.string(); }
  std::filesystem::path folder_;
};

}  // namespace

TEST(PreferencesFile, DefaultFileHasItsValuesAtTheirOffsets) {
  const std::string bytes = EncodePreferences(Preferences{});
  // With both texts empty the file is 4093 bytes. Text size is at 4002, the font length byte at
  // 4006, text colour from 4007, background from 4019, and the path length byte at 4068. The
  // spring and waterfall values follow up to the end.
  ASSERT_EQ(bytes.size(), 4093u);
  EXPECT_EQ(bytes.substr(0, 4000), std::string(4000, '\0'));
  EXPECT_EQ(Int32At(bytes, 4002), 14);           // text size
  EXPECT_EQ(bytes[4006], '\0');                  // empty font
  EXPECT_EQ(Int32At(bytes, 4019), 255);          // background red
  EXPECT_EQ(Int32At(bytes, 4027), 255);          // background blue
  EXPECT_EQ(bytes[4068], '\0');                  // empty path
  EXPECT_EQ(Int32At(bytes, 4069), 50);           // spring length
  EXPECT_EQ(Int32At(bytes, 4073), 100);          // spring constant
  EXPECT_EQ(Int32At(bytes, 4077), 150);          // repulsion
  EXPECT_EQ(DecodePreferences(bytes).prefsRepulsion, 150);
}

TEST(PreferencesFile, OffsetsMoveWithTheFontAndPathTexts) {
  Preferences p;
  p.prefsTextFont = "0123456789";
  p.savedXPos = -1200;
  std::string bytes = EncodePreferences(p);
  // Ten font bytes push every later field ten bytes on: spring length moves from 4069 to 4079, and
  // X position from 4039 to 4049. Three path bytes then move spring length to 4082.
  EXPECT_EQ(bytes.size(), 4103u);
  EXPECT_EQ(Int32At(bytes, 4079), 50);  // spring length after a 10-byte font
  EXPECT_EQ(Int32At(bytes, 4049), -1200);
  p.prefsLastUsedFilePath = "abc";
  bytes = EncodePreferences(p);
  EXPECT_EQ(Int32At(bytes, 4082), 50);
}

TEST(PreferencesFile, WriteReadWriteGivesTheSameBytes) {
  const std::string first = EncodePreferences(Sample());
  const Preferences read = DecodePreferences(first);
  EXPECT_EQ(read.savedXPos, -1200);
  EXPECT_EQ(read.lastUpdateCheckVersion, 4294967295);
  EXPECT_EQ(read.prefsLastUsedFilePath, Sample().prefsLastUsedFilePath);
  EXPECT_EQ(read.prefsWaterFallMinDecodesToDisplayCallsign, 29);
  EXPECT_EQ(EncodePreferences(read), first);
}

TEST(PreferencesFile, UInt32FieldsReadUnsignedAndInt32FieldsSigned) {
  std::string bytes = EncodePreferences(Preferences{});
  // Offsets 4048, 4081, 4085 and 4089 hold the unsigned fields, and 4031 holds the signed width.
  // All ones read as 4294967295 unsigned but as -1 signed.
  for (size_t offset : {4048u, 4081u, 4085u, 4089u}) bytes.replace(offset, 4, "\xFF\xFF\xFF\xFF", 4);
  bytes.replace(4031, 4, "\xFF\xFF\xFF\xFF", 4);
  const Preferences p = DecodePreferences(bytes);
  EXPECT_EQ(p.lastUpdateCheckVersion, 4294967295);
  EXPECT_EQ(p.prefsWaterfallkHzPerPixelIndex, 4294967295);
  EXPECT_EQ(p.prefsWaterfallSecsPerLineIndex, 4294967295);
  EXPECT_EQ(p.prefsWaterFallMinDecodesToDisplayCallsign, 4294967295);
  EXPECT_EQ(p.savedWidth, -1);
}

TEST(PreferencesFile, TextSizeBelowSixReadsFourteen) {
  struct Case {
    int64_t stored, read;
  } cases[] = {{5, 14}, {6, 6}, {-3, 14}, {0, 14}, {72, 72}};
  for (const auto& c : cases) {
    std::string bytes = EncodePreferences(Preferences{});
    PutInt32(bytes, 4002, c.stored);
    EXPECT_EQ(DecodePreferences(bytes).prefsTextSize, c.read) << c.stored;
  }
}

TEST(PreferencesFile, EqualColoursReadAsBlackOnWhite) {
  Preferences p;
  p.prefsTextColor = {10, 20, 30};
  // When text and background are the same colour, the read gives black text on white instead. One
  // component of difference is enough to keep both.
  p.prefsBackgroundColor = {10, 20, 30};
  Preferences read = DecodePreferences(EncodePreferences(p));
  EXPECT_EQ(read.prefsTextColor, (RgbColor{0, 0, 0}));
  EXPECT_EQ(read.prefsBackgroundColor, (RgbColor{255, 255, 255}));

  p.prefsBackgroundColor = {10, 20, 31};
  read = DecodePreferences(EncodePreferences(p));
  EXPECT_EQ(read.prefsTextColor, (RgbColor{10, 20, 30}));
  EXPECT_EQ(read.prefsBackgroundColor, (RgbColor{10, 20, 31}));
}

TEST(PreferencesFile, ColourComponentsOutsideAByteAreClamped) {
  std::string bytes = EncodePreferences(Preferences{});
  // These are red at 4007 and green at 4011 of the text colour: 300 clamps to 255 and -7 to 0.
  PutInt32(bytes, 4007, 300);
  PutInt32(bytes, 4011, -7);
  const Preferences p = DecodePreferences(bytes);
  EXPECT_EQ(p.prefsTextColor, (RgbColor{255, 0, 0}));
}

TEST(PreferencesFile, ShortOrDamagedFilesKeepTheDefaultsForWhatIsMissing) {
  const std::string full = EncodePreferences(Sample());
  // Cut inside the reserved block, inside the font text, just before the spring length,
  // inside the spring constant and right before the last field.
  const size_t fontEnd = 4007 + Sample().prefsTextFont.size();
  // With the sample's texts, spring length starts at 4069 plus both text lengths.
  const size_t springLength = 4069 + Sample().prefsTextFont.size() + Sample().prefsLastUsedFilePath.size();
  struct Case {
    size_t length;
    int64_t textSize, springLength, springConstant, minDecodes;
  } cases[] = {
      {0, 14, 50, 100, 0},
      {3999, 14, 50, 100, 0},
      {fontEnd - 2, 18, 50, 100, 0},
      {springLength, 18, 50, 100, 0},
      {springLength + 6, 18, 200, 100, 0},
      {full.size() - 1, 18, 200, 500, 0},
      {full.size(), 18, 200, 500, 29},
  };
  for (const auto& c : cases) {
    const Preferences p = DecodePreferences(full.substr(0, c.length));
    EXPECT_EQ(p.prefsTextSize, c.textSize) << c.length;
    EXPECT_EQ(p.prefsSpringLength, c.springLength) << c.length;
    EXPECT_EQ(p.prefsSpringConstant, c.springConstant) << c.length;
    EXPECT_EQ(p.prefsWaterFallMinDecodesToDisplayCallsign, c.minDecodes) << c.length;
  }
  // A font text whose length byte claims more than the file holds.
  std::string damaged = full.substr(0, 4007);
  // A length byte of 0xFF with no text after it leaves the font empty. The text size before it is
  // kept, and the colours after it keep their defaults.
  damaged[4006] = '\xFF';
  const Preferences p = DecodePreferences(damaged);
  EXPECT_EQ(p.prefsTextFont, "");
  EXPECT_EQ(p.prefsTextSize, 18);
  EXPECT_EQ(p.prefsBackgroundColor, (RgbColor{255, 255, 255}));
}

TEST_F(PrefsFolder, NoFileGivesTheDefaultsAndMakesTheFolder) {
  Preferences p = Sample();
  EXPECT_EQ(ReadPreferencesFile(Folder(), p), PrefsReadStatus::NoFile);
  // The sample values passed in are replaced by the defaults when no file exists.
  EXPECT_EQ(EncodePreferences(p), EncodePreferences(Preferences{}));
  EXPECT_TRUE(std::filesystem::is_directory(folder_ / "TWK Skeinmap"));
}

TEST_F(PrefsFolder, WrittenFileReadsBack) {
  WritePreferencesFile(Folder(), Sample());
  const std::string path = (folder_ / "TWK Skeinmap" / "TWK Skeinmap Prefs").string();
  ASSERT_EQ(PreferencesFilePath(Folder()), path);
  EXPECT_EQ(ReadWholeFile(path), EncodePreferences(Sample()));
  Preferences p;
  EXPECT_EQ(ReadPreferencesFile(Folder(), p), PrefsReadStatus::Read);
  EXPECT_EQ(p.savedXPos, -1200);
  EXPECT_EQ(p.prefsSpringConstant, 500);
}

TEST_F(PrefsFolder, AFileThatCannotBeReadGivesTheDefaults) {
  // A folder where the file should be makes reading report CouldNotOpen and writing throw
  // FileError.
  std::filesystem::create_directories(folder_ / "TWK Skeinmap" / "TWK Skeinmap Prefs");
  Preferences p = Sample();
  EXPECT_EQ(ReadPreferencesFile(Folder(), p), PrefsReadStatus::CouldNotOpen);
  EXPECT_EQ(p.prefsSpringLength, 50);
  EXPECT_THROW(WritePreferencesFile(Folder(), Sample()), FileError);
}

static long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // ru_maxrss is the peak resident size, in kilobytes on Linux.
  return usage.ru_maxrss;
}

TEST_F(PrefsFolder, AHugeFileIsReadNoFurtherThanPreferencesReach) {
  // A gigabyte, sparse: the preferences, then nothing but damage.
  WritePreferencesFile(Folder(), Sample());
  const std::string path = PreferencesFilePath(Folder());
  // The resize pads the file with zero bytes after the encoded preferences, up to one gigabyte.
  std::filesystem::resize_file(path, uint64_t{1} << 30);
  const long peakBefore = PeakKilobytes();
  Preferences p;
  EXPECT_EQ(ReadPreferencesFile(Folder(), p), PrefsReadStatus::Read);
  EXPECT_EQ(EncodePreferences(p), EncodePreferences(Sample()));
  // The peak may grow by under 64 MiB, so reading the file must not load all of it.
  EXPECT_LT(PeakKilobytes() - peakBefore, 64 * 1024);  // nowhere near the gigabyte
  std::filesystem::remove(path);
}
