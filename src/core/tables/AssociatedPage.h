#pragma once
// Binds the controls of the "Associated" page to their handlers.

#include "core/state/WindowState.h"

namespace skein {

void ConnectAssociatedPage(WindowState& state);

}  // namespace skein
