#pragma once
// Plain geometry of the diagram: points in diagram pixels (y grows downwards), colours
// as red, green, blue, and the edge records that each drawing leaves behind.

#include <cstdint>
#include <memory>
#include <vector>

namespace skein {

struct DataSetClass;
struct NetworkClass;

struct PointD {
  double x = 0;
  double y = 0;
  bool operator==(const PointD&) const = default;
};

struct SurfaceColor {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  bool operator==(const SurfaceColor&) const = default;
};

// One drawn edge: the receiving (TO) node's and the sending (FROM) node's positions as
// they were when drawn, and the two member indices.
struct DiagramEdgeRecord {
  PointD receiver;
  PointD sender;
  int64_t to = 0;
  int64_t from = 0;
  bool operator==(const DiagramEdgeRecord&) const = default;
};

// The edges of the last drawing, in drawing order, with the project and network they
// were drawn for: records outlive a change of network or project, and a reader must not
// take them for the network shown now.
struct DiagramEdgeRecords {
  std::vector<DiagramEdgeRecord> edges;
  std::weak_ptr<DataSetClass> project;
  std::weak_ptr<NetworkClass> network;

  bool DrawnFor(const std::shared_ptr<DataSetClass>& p, const std::shared_ptr<NetworkClass>& n) const {
    return p && n && project.lock() == p && network.lock() == n;
  }
};

}  // namespace skein
