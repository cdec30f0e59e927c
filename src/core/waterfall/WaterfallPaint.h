#pragma once
// The waterfall's paint: the picture of the current project's entries on a canvas of the
// given size, at the scales of the two menus and the position of the two bars, through
// the filters and with the highlight colours. It rebuilds the drawn-label lists
// (drawnEntries, drawnX, drawnY), which the pointer read-out hit-tests.

#include "core/waterfall/WaterfallPicture.h"

namespace skein {

// Without a project or its entries the picture is the background alone and the drawn
// lists keep what they held. Labels wholly outside the canvas are recorded but not put
// in the picture. An entry whose time stamp is not a number lies in no time window.
WaterfallPicture WaterfallCanvas_Paint(WindowState& state, const TextMetrics& metrics, double width, double height);

}  // namespace skein
