#pragma once
// What the tables' commands ask of the desktop: the windows they open and the diagram
// they redraw. The window hands in the real ones; tests record the calls.

#include <functional>

#include "core/editing/ChangeManyCallsigns.h"
#include "core/model/Records.h"

namespace skein {

struct ListWindowOpeners {
  // A new bulk rename dialog for these rows.
  std::function<void(const RenameRequest&)> changeManyCallsigns;
  // A new time-stamp window for the record.
  std::function<void(const SoundingClass&)> soundingTimestamps;
  std::function<void(const LoneToClass&)> loneToTimestamps;
  std::function<void()> redrawDiagram;
};

}  // namespace skein
