/*
 * Holds the settings as a plain record with a default for each field; PreferencesFile.cpp reads
 * and writes the fields in a fixed order.
 */
#pragma once
// The user's settings, kept by the application object between start-up and quit.
// The file codec lives in PreferencesFile.h.

#include <cstdint>
#include <string>

namespace skein {

struct RgbColor {
  // Each component is stored as a 32-bit value in the file, and reading clamps it to 0..255.
  int64_t red = 0;
  int64_t green = 0;
  int64_t blue = 0;
  bool operator==(const RgbColor&) const = default;
};

struct Preferences {
  bool prefsInvertScrollWheelPolarity = false;
  bool prefsHideTooltips = false;
  // A value read below 6 becomes 14 again.
  int64_t prefsTextSize = 14;
  std::string prefsTextFont;
  // The default is black on white; a file whose two colours are equal gets both set back to these.
  RgbColor prefsTextColor{0, 0, 0};
  RgbColor prefsBackgroundColor{255, 255, 255};
  int64_t savedWidth = 0;
  int64_t savedHeight = 0;
  int64_t savedXPos = 0;
  int64_t savedYPos = 0;
  bool noUpdateCheck = false;
  int64_t lastUpdateCheckVersion = 0;
  int64_t debugSavedWidth = 0;
  int64_t debugSavedHeight = 0;
  int64_t debugSavedXPos = 0;
  int64_t debugSavedYPos = 0;
  std::string prefsLastUsedFilePath;
  int64_t prefsSpringLength = 50;
  int64_t prefsSpringConstant = 100;
  int64_t prefsRepulsion = 150;
  int64_t prefsWaterfallkHzPerPixelIndex = 0;
  int64_t prefsWaterfallSecsPerLineIndex = 0;
  int64_t prefsWaterFallMinDecodesToDisplayCallsign = 0;
};

}  // namespace skein
