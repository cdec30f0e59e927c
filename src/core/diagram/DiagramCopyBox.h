#pragma once
// The part of the diagram that Edit > "Copy Image" puts on the clipboard: the box around
// every node that exchanged a message with another member, 100 pixels wider on the left
// and right and 40 on top and bottom, in diagram coordinates.

#include <cstdint>

namespace skein {

struct NetworkClass;

struct DiagramCopyBox {
  double left = 0;
  double top = 0;
  int64_t width = 0;   // right - left, cut toward zero
  int64_t height = 0;  // bottom - top, cut toward zero
  // True when no two distinct members exchanged a message, or when the box lies wholly
  // outside the diagram area: there is nothing to copy.
  bool Empty() const { return width < 1 || height < 1; }
};

// Along each direction in which the box is larger than the diagram area (areaWidth by
// areaHeight, from 0), it is cut to the area, where every drawn node lies: a box around
// nodes flung far apart would otherwise ask for more memory than there is, or, capped at
// its start, leave out the nodes beyond the cap. A box no larger than the area stays as
// it is, also where it reaches past an edge.
DiagramCopyBox ComputeDiagramCopyBox(const NetworkClass& network, int64_t areaWidth, int64_t areaHeight);

}  // namespace skein
