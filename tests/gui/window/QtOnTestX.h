#pragma once
// Qt's X platform on the tests' own X server, for the tests in which X itself matters (the
// clipboard's owners, the selection, the server's times).

#include <QFileInfo>
#include <QLibraryInfo>
#include <QtGlobal>
#include <string>

#include "gui/platform/QtTestApp.h"
#include "gui/platform/XServerForTests.h"

namespace skein::test {

// Starts the application on Qt's X platform and returns the display's name; none, with
// `why` said, on a machine without an X server or without Qt's X platform.
inline std::string StartQtOnTestX(std::string& why) {
  const std::string display = TestXServer().Display();
  if (display.empty()) {
    why = "no X server: Xvfb is not installed and DISPLAY names none";
    return {};
  }
  if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms/libqxcb.so")) {
    why = "Qt's X platform is not installed";
    return {};
  }
  qputenv("DISPLAY", display.c_str());
  qputenv("QT_QPA_PLATFORM", "xcb");
  // No session bus: with a display and none named, libdbus would try to start one through
  // the display for Qt's X platform, which the window does not need.
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null");
  QtTestApp();
  return display;
}

}  // namespace skein::test
