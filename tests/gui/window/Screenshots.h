#pragma once
// Screenshots of GUI tests go into the build folder's "screenshots" folder, to be looked at.

#include <QPixmap>
#include <QWidget>
#include <filesystem>
#include <string>

namespace skein::test {

// The path of a screenshot in the build folder's "screenshots" folder, made if missing.
inline std::filesystem::path ScreenshotPath(const std::string& name) {
  const auto dir = std::filesystem::path(SKEINMAP_BUILD_DIR) / "screenshots";
  std::filesystem::create_directories(dir);
  return dir / name;
}

// Saves what `widget` shows now into the screenshots folder; whether it was written.
inline bool SaveScreenshot(QWidget& widget, const std::string& name) {
  return widget.grab().save(QString::fromStdString(ScreenshotPath(name).string()));
}

}  // namespace skein::test
