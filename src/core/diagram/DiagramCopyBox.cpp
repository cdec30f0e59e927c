#include "core/diagram/DiagramCopyBox.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "core/model/Records.h"
#include "core/networks/NetworkMatrices.h"
#include "core/platform/Text.h"

namespace skein {

namespace {
constexpr double kStart = 9999999.0;
constexpr double kMarginX = 100.0;
constexpr double kMarginY = 40.0;

// One direction of the box, from low to high: its start and its size in whole pixels. A
// box larger than the diagram area along it is cut to the area, the only part that is
// ever drawn: capped at its start instead, it could hold no drawn node at all.
std::pair<double, int64_t> FitToArea(double low, double high, int64_t area) {
  const int64_t size = SaturatingToInt64(high - low);
  area = std::max<int64_t>(area, 0);
  if (size <= area) return {low, size};
  low = std::max(low, 0.0);
  high = std::min(high, static_cast<double>(area));
  return {low, std::max<int64_t>(SaturatingToInt64(high - low), 0)};
}

}  // namespace

DiagramCopyBox ComputeDiagramCopyBox(const NetworkClass& network, int64_t areaWidth, int64_t areaHeight) {
  double left = kStart, top = kStart, right = -kStart, bottom = -kStart;
  auto extend = [&](const std::shared_ptr<NetworkDiagramNodeClass>& node) {
    if (!node) return;
    right = std::max(right, node->x);
    left = std::min(left, node->x);
    bottom = std::max(bottom, node->y);
    top = std::min(top, node->y);
  };
  const int64_t count = static_cast<int64_t>(std::min(network.members.size(), network.nodes.size()));
  // Both orders of a pair are visited; the box only grows, so pairs in either order count.
  auto visit = [&](int64_t i, int64_t j) {
    if (i == j) return;
    extend(network.nodes[static_cast<size_t>(i)]);
    extend(network.nodes[static_cast<size_t>(j)]);
  };
  if (!network.toFromArray.empty()) {
    for (int64_t i = 0; i < count && i < static_cast<int64_t>(network.toFromArray.size()); ++i) {
      const auto& row = network.toFromArray[static_cast<size_t>(i)];
      for (int64_t j = 0; j < count && j < static_cast<int64_t>(row.size()); ++j) {
        if (row[static_cast<size_t>(j)] > 0) visit(i, j);
      }
    }
  } else {
    for (const auto& e : network.toFromSparse) {
      if (e.count > 0 && e.to >= 0 && e.to < count && e.from >= 0 && e.from < count) visit(e.to, e.from);
    }
  }
  left -= kMarginX;
  top -= kMarginY;
  right += kMarginX;
  bottom += kMarginY;
  DiagramCopyBox box;
  std::tie(box.left, box.width) = FitToArea(left, right, areaWidth);
  std::tie(box.top, box.height) = FitToArea(top, bottom, areaHeight);
  return box;
}

}  // namespace skein
