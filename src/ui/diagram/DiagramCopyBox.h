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
  // False when no two distinct members exchanged a message: there is nothing to copy.
  bool Empty() const { return width < 1 || height < 1; }
};

// The picture is kept within maxWidth x maxHeight (the project's diagram area): a box
// around nodes flung far apart would otherwise ask for more memory than there is.
DiagramCopyBox ComputeDiagramCopyBox(const NetworkClass& network, int64_t maxWidth, int64_t maxHeight);

}  // namespace skein
