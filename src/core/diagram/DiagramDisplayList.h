#pragma once
// The picture of one network as plain shapes, computed without a display: per drawn edge
// its line, arrowhead and message count, per shown member its callsign box with text,
// frame pen and colour. Painting it is a replay in order: background, edges, boxes.

#include <cstdint>
#include <string>
#include <vector>

#include "core/state/DiagramGeometry.h"

namespace skein {

class DrawingSurface;

inline constexpr SurfaceColor kDiagramBackground{220, 220, 220};
inline constexpr SurfaceColor kDiagramEdgeColor{255, 255, 255};
inline constexpr SurfaceColor kDiagramTextColor{0, 0, 0};
inline constexpr SurfaceColor kDiagramBoxFill{255, 255, 255};

// The frame colour of a box by its node's highlight: 1 to 7 their colours, black otherwise.
SurfaceColor DiagramHighlightColor(int64_t highlight);

struct DiagramEdgeShape {
  DiagramEdgeRecord record;
  // False when the walk out of the receiver's box found no exit (nodes on top of each
  // other): the line is drawn, the arrowhead and the count are not.
  bool hasArrow = false;
  PointD tip;
  PointD base1;
  PointD base2;
  std::string count;
  PointD countAt;  // left end of the count's baseline
};

struct DiagramBoxShape {
  int64_t member = 0;
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
  std::string text;  // the callsign as shown: cut as every shown text is
  PointD textAt;     // left end of the callsign's baseline
  int penSize = 1;
  SurfaceColor frame;
};

struct DiagramDisplayList {
  std::vector<DiagramEdgeShape> edges;
  std::vector<DiagramBoxShape> boxes;
};

// Exit walk steps before an edge is given up as having no way out of the receiver's box.
inline constexpr int64_t kMaxExitWalkSteps = 100000;

// Texts are measured on `metrics` (width and one-line height, truncated to integers).
DiagramDisplayList BuildDiagramDisplayList(const NetworkClass& network, DrawingSurface& metrics);

// Draws the shapes in order (edges, then boxes); the background is the caller's.
void DrawDiagramDisplayList(const DiagramDisplayList& list, DrawingSurface& g);

}  // namespace skein
