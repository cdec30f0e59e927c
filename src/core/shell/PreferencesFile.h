#pragma once
// The preferences file: a typed byte stream in a fixed order with no keys or version.
// Reading a short or damaged file keeps the defaults for whatever it lacks.

#include <string>
#include <string_view>

#include "core/shell/Preferences.h"

namespace skein {

inline constexpr char kPrefsFolderName[] = "TWK Skeinmap";
inline constexpr char kPrefsFileName[] = "TWK Skeinmap Prefs";

// The file's bytes for these preferences: 4093 bytes plus the font and path texts.
std::string EncodePreferences(const Preferences& prefs);

// The preferences that the bytes hold, with the defaults for fields past the end and
// the two read corrections (text size below 6, text colour equal to the background).
Preferences DecodePreferences(std::string_view bytes);

enum class PrefsReadStatus { Read, NoFile, CouldNotOpen };

// Takes the folder "TWK Skeinmap" in `dataFolder`, making it when missing, and reads
// the file in it into `prefs`, no further than the longest preferences file reaches (what
// lies beyond is damage, never read). With no file, or one that cannot be read, `prefs`
// gets the defaults and the status says which.
PrefsReadStatus ReadPreferencesFile(const std::string& dataFolder, Preferences& prefs);

// Writes the file anew (folder made when missing), through a temporary file, so a
// failed write keeps the earlier file. Throws FileError.
void WritePreferencesFile(const std::string& dataFolder, const Preferences& prefs);

std::string PreferencesFilePath(const std::string& dataFolder);

}  // namespace skein
