#pragma once
// The windows that the record tables open, made for the main window `owner`.

#include "core/lists/ListWindowOpeners.h"

class QWidget;

namespace skein {

struct WindowState;

// Bulk rename dialogs and time-stamp windows; the diagram redraw is the caller's.
ListWindowOpeners MakeListWindowOpeners(WindowState& state, QWidget* owner);

}  // namespace skein
