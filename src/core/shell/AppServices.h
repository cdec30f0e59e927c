#pragma once
// Services of the application object that the analysis and the windows call:
// the changes window, the tooltip, the About box, the debug hook and the version.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/shell/AppState.h"

namespace skein {

inline constexpr int kVersionMajor = 0;
inline constexpr int kVersionMinor = 1;
inline constexpr int kVersionBug = 8;
inline constexpr char kShortVersion[] = "0.1.8b3";
inline constexpr char kLongVersion[] = "Tarnwick Skeinmap 0.1.8b3";
inline constexpr char kApplicationName[] = "Tarnwick Skeinmap";
// The product's information page, opened by "Visit Website". Left empty: the program
// contacts no address of its own accord, and an empty address opens nothing.
inline constexpr char kInformationPage[] = "";

// App.ShowChangesWindow: nothing when the log is empty; otherwise opens a new changes
// window with the whole log and then empties the log.
void ShowChangesWindow(AppState& app);

// App.MyShowToolTip: shows the text at the pointer unless tooltips are switched off.
void MyShowToolTip(AppState& app, const std::string& text);

// App._EditAboutTarnwickSkeinmap_Action: the About box; always handled.
bool _EditAboutTarnwickSkeinmap_Action(AppState& app);

// App.WriteToDebugWindow: diagnostics that nobody sees; discarded.
inline void WriteToDebugWindow(std::string_view) {}

// The process activity begun at start-up and held for the whole run. Linux has no such
// service, so the token stands for nothing.
struct ProcessActivityToken {
  uint64_t options = 0;
};
ProcessActivityToken BeginProcessActivity(uint64_t options, std::string_view reason);

}  // namespace skein
