#pragma once
// The headless controls of the main window reached by their names, so the Qt window
// can bind a view to each control of its layout table.

#include <string_view>

#include "core/state/WindowState.h"

namespace skein {

// Null when the window has no control of that name and kind.
ListBox* FindListBox(WindowState& state, std::string_view name);
PopupMenu* FindPopupMenu(WindowState& state, std::string_view name);
Label* FindLabel(WindowState& state, std::string_view name);
CheckBox* FindCheckBox(WindowState& state, std::string_view name);
RangeControl* FindRangeControl(WindowState& state, std::string_view name);
PushButton* FindPushButton(WindowState& state, std::string_view name);
Timer* FindTimer(WindowState& state, std::string_view name);
std::string* FindTextField(WindowState& state, std::string_view name);

}  // namespace skein
