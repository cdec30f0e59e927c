/*
 * Turns Preferences into a fixed-order byte stream and back, and reads and writes that stream as a
 * file under the data folder. EncodePreferences and ReadFields must walk the fields in the same
 * order with the same widths, because the file holds no keys: a field added to one and not the
 * other shifts every later field. Decoding starts from the defaults, stops quietly where the bytes
 * end and then applies the read corrections. File errors while reading turn into defaults and a
 * status.
 */
#include "core/shell/PreferencesFile.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/platform/ByteStream.h"
#include "core/platform/Files.h"

namespace skein {

namespace {

// These are written as 1000 zero int32 values (4000 bytes) at the front of the file and skipped on
// reading.
constexpr int kReservedValues = 1000;
// The longest file the fields can make: the defaults' 4093 bytes with both texts at their
// full 255 bytes. Whatever lies beyond is no preference and is never read.
constexpr size_t kMaxPrefsFileBytes = 4093 + 255 + 255;

void WriteColor(ByteWriter& out, const RgbColor& c) {
  out.WriteInt32(c.red);
  out.WriteInt32(c.green);
  out.WriteInt32(c.blue);
}

// A colour component is one byte of the colour value; outside 0..255 it is clamped.
RgbColor ReadColor(ByteReader& in) {
  RgbColor c;
  // For example, a stored 300 reads as 255 and a stored -5 reads as 0.
  c.red = std::clamp<int64_t>(in.ReadInt32(), 0, 255);
  c.green = std::clamp<int64_t>(in.ReadInt32(), 0, 255);
  c.blue = std::clamp<int64_t>(in.ReadInt32(), 0, 255);
  return c;
}

void ApplyReadCorrections(Preferences& p) {
  if (p.prefsTextSize < 6) p.prefsTextSize = 14;
  // Equal colours would hide the text, so both go back to black on white rather than only one of
  // them.
  if (p.prefsBackgroundColor == p.prefsTextColor) {
    p.prefsTextColor = {0, 0, 0};
    p.prefsBackgroundColor = {255, 255, 255};
  }
}

// Reads field by field in file order; a field the bytes end inside keeps its default.
void ReadFields(ByteReader& in, Preferences& p) {
  for (int i = 0; i < kReservedValues; ++i) in.ReadInt32();
  // A byte counts as true when it is non-zero; the writer only writes 0 or 1.
  p.prefsInvertScrollWheelPolarity = in.ReadByte() != 0;
  p.prefsHideTooltips = in.ReadByte() != 0;
  p.prefsTextSize = in.ReadInt32();
  p.prefsTextFont = in.ReadShortString();
  // ReadColor assigns the colour only after all three components are read, so a colour that the
  // bytes end inside keeps its whole default.
  p.prefsTextColor = ReadColor(in);
  p.prefsBackgroundColor = ReadColor(in);
  p.savedWidth = in.ReadInt32();
  p.savedHeight = in.ReadInt32();
  p.savedXPos = in.ReadInt32();
  p.savedYPos = in.ReadInt32();
  p.noUpdateCheck = in.ReadByte() != 0;
  p.lastUpdateCheckVersion = in.ReadUInt32();
  p.debugSavedWidth = in.ReadInt32();
  p.debugSavedHeight = in.ReadInt32();
  p.debugSavedXPos = in.ReadInt32();
  p.debugSavedYPos = in.ReadInt32();
  p.prefsLastUsedFilePath = in.ReadShortString();
  p.prefsSpringLength = in.ReadInt32();
  p.prefsSpringConstant = in.ReadInt32();
  p.prefsRepulsion = in.ReadInt32();
  p.prefsWaterfallkHzPerPixelIndex = in.ReadUInt32();
  p.prefsWaterfallSecsPerLineIndex = in.ReadUInt32();
  p.prefsWaterFallMinDecodesToDisplayCallsign = in.ReadUInt32();
}

std::string FolderPath(const std::string& dataFolder) {
  return (std::filesystem::path(dataFolder) / kPrefsFolderName).string();
}

void MakeFolder(const std::string& dataFolder) {
  std::error_code ec;
  std::filesystem::create_directories(FolderPath(dataFolder), ec);
}

}  // namespace

std::string EncodePreferences(const Preferences& p) {
  ByteWriter out;
  // The fixed fields come to 4091 bytes (4000 reserved, 2 flags, 4 size, 24 colour, 16 window, 1
  // flag, 4 version, 16 debug window, 24 spring and waterfall). The defaults' 4093 therefore
  // leaves 2 bytes for the two texts when they are empty.
  out.Reserve(4093 + p.prefsTextFont.size() + p.prefsLastUsedFilePath.size());
  for (int i = 0; i < kReservedValues; ++i) out.WriteInt32(0);
  out.WriteByte(p.prefsInvertScrollWheelPolarity ? 1 : 0);
  out.WriteByte(p.prefsHideTooltips ? 1 : 0);
  out.WriteInt32(p.prefsTextSize);
  out.WriteShortString(p.prefsTextFont);
  WriteColor(out, p.prefsTextColor);
  WriteColor(out, p.prefsBackgroundColor);
  out.WriteInt32(p.savedWidth);
  out.WriteInt32(p.savedHeight);
  out.WriteInt32(p.savedXPos);
  out.WriteInt32(p.savedYPos);
  out.WriteByte(p.noUpdateCheck ? 1 : 0);
  out.WriteUInt32(p.lastUpdateCheckVersion);
  out.WriteInt32(p.debugSavedWidth);
  out.WriteInt32(p.debugSavedHeight);
  out.WriteInt32(p.debugSavedXPos);
  out.WriteInt32(p.debugSavedYPos);
  out.WriteShortString(p.prefsLastUsedFilePath);
  out.WriteInt32(p.prefsSpringLength);
  out.WriteInt32(p.prefsSpringConstant);
  out.WriteInt32(p.prefsRepulsion);
  out.WriteUInt32(p.prefsWaterfallkHzPerPixelIndex);
  out.WriteUInt32(p.prefsWaterfallSecsPerLineIndex);
  out.WriteUInt32(p.prefsWaterFallMinDecodesToDisplayCallsign);
  return out.TakeBytes();
}

Preferences DecodePreferences(std::string_view bytes) {
  Preferences prefs;
  ByteReader in(bytes);
  try {
    ReadFields(in, prefs);
  } catch (const StreamEndError&) {
    // A short file: the fields it lacks keep their defaults.
  }
  ApplyReadCorrections(prefs);
  return prefs;
}

std::string PreferencesFilePath(const std::string& dataFolder) {
  return (std::filesystem::path(FolderPath(dataFolder)) / kPrefsFileName).string();
}

PrefsReadStatus ReadPreferencesFile(const std::string& dataFolder, Preferences& prefs) {
  MakeFolder(dataFolder);
  const std::string path = PreferencesFilePath(dataFolder);
  std::error_code ec;
  // exists() with an error code returns false on an error, so a path that cannot be examined also
  // reports NoFile.
  if (!std::filesystem::exists(path, ec)) {
    prefs = Preferences{};
    return PrefsReadStatus::NoFile;
  }
  try {
    // A directory at that path ends here as CouldNotOpen, with the defaults.
    if (!std::filesystem::is_regular_file(path, ec)) throw FileError("not a file");
    prefs = DecodePreferences(ReadFileStart(path, kMaxPrefsFileBytes));
    return PrefsReadStatus::Read;
  } catch (const FileError&) {
    prefs = Preferences{};
    return PrefsReadStatus::CouldNotOpen;
  }
}

void WritePreferencesFile(const std::string& dataFolder, const Preferences& prefs) {
  MakeFolder(dataFolder);
  WriteFileAtomically(PreferencesFilePath(dataFolder), EncodePreferences(prefs));
}

}  // namespace skein
