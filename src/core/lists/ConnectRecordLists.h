#pragma once
// Binds the sorts, edits, context menus and double-clicks of the record tables of the
// "Data" page and the callsign tables of the "Lists" page to their handlers.

#include "core/lists/ListWindowOpeners.h"

namespace skein {

struct WindowState;

void ConnectRecordLists(WindowState& state, const ListWindowOpeners& open);

}  // namespace skein
