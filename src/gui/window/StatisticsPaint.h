#pragma once
// The statistics table as a heat map: each count cell filled with its colour-scale entry,
// the band labels on black, every text in white. The colours come from the core.

namespace skein {

class ListBoxView;
struct WindowState;

void BindStatisticsPaint(ListBoxView& view, const WindowState& state);

}  // namespace skein
