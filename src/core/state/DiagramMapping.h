#pragma once
// The one mapping between canvas pixels and diagram pixels: the diagram is shown
// unscaled with its top-left corner at canvas point (-translateX, -translateY) of the
// selected network, so canvas (X, Y) is diagram (X + translateX, Y + translateY). The
// paint and every mouse handler go through it.

#include <cstdint>
#include <memory>

#include "core/state/DiagramGeometry.h"

namespace skein {

struct WindowState;

struct DiagramMapping {
  int64_t translateX = 0;
  int64_t translateY = 0;

  static DiagramMapping Of(const NetworkClass& network);

  PointD ToDiagram(int64_t canvasX, int64_t canvasY) const {
    return {static_cast<double>(canvasX) + static_cast<double>(translateX),
            static_cast<double>(canvasY) + static_cast<double>(translateY)};
  }
  PointD ToCanvas(PointD diagram) const {
    return {diagram.x - static_cast<double>(translateX), diagram.y - static_cast<double>(translateY)};
  }
  // Where the diagram's top-left corner lies on the canvas.
  PointD Origin() const { return ToCanvas({0, 0}); }
};

// networks[PopupMenuNetworks.ListIndex()] when the index names a network; null otherwise
// (no selection, an index past the last network, no project).
std::shared_ptr<NetworkClass> SelectedNetwork(const WindowState& state);

}  // namespace skein
