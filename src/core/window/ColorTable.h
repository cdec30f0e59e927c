#pragma once
// The statistics table's colour scale: 1024 steps from black through blue, cyan, green,
// yellow and red to a red-purple, held in WindowState::colorTable.

#include <cstdint>

#include "core/state/WindowState.h"

namespace skein {

// Stores one entry; the index is clamped to 0..1023 and each component to 0..255.
void setRgb(WindowState& state, int64_t index, int64_t red, int64_t green, int64_t blue);

// Fills entries 0 to 1023; entry 1024 stays as it is.
void MakeColorTable(WindowState& state);

}  // namespace skein
