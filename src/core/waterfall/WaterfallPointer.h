#pragma once
// The pointer on the waterfall: the read-out of the label under it into
// WaterfallStatusLabel, which also selects that entry for the context menu, and the
// wheel on the canvas and on the two scroll bars.

#include <cstdint>
#include <string>

#include "core/state/WindowState.h"

namespace skein {

// The read-out of one entry: "AB1 -> CD2 7102.5 X 2024-03-05 14:07:09" for a message,
// the FROM alone for a sounding, "→" and the TO for a lone TO.
std::string WaterfallReadoutText(const WaterfallEntriesClass& entries, int64_t entry);

// The first label of the last paint within 19 pixels across and 4 up or down of the
// pointer (canvas pixels) is read out and selected; none empties the label and the
// selection. Without a project or its entries nothing changes.
void WaterfallCanvas_MouseMove(WindowState& state, int64_t x, int64_t y);

// Moves the horizontal bar by deltaX (Hz) and then the vertical bar by deltaY (seconds);
// the bars keep their values in range and their change asks for the redraw. False.
bool WaterfallCanvas_MouseWheel(WindowState& state, int64_t x, int64_t y, int64_t deltaX, int64_t deltaY);
// A press does nothing. False.
bool WaterfallCanvas_MouseDown(WindowState& state, int64_t x, int64_t y);

// Over the bars themselves: 1000 Hz per notch either way over the horizontal bar; the
// vertical bar moves by deltaY seconds and ignores deltaX. False.
bool WaterfallScrollBarHorizontal_MouseWheel(WindowState& state, int64_t x, int64_t y, int64_t deltaX, int64_t deltaY);
bool WaterfallScrollBarVertical_MouseWheel(WindowState& state, int64_t x, int64_t y, int64_t deltaX, int64_t deltaY);

}  // namespace skein
