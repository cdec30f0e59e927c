#pragma once
// The layout step written out plainly, pair by pair, on the node objects: the yardstick
// that the fast step must match to the last bit. It keeps the two guards of the fast step
// (a pair at squared distance 0 or not finite adds nothing; a move that is not finite is
// not made).

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "core/model/Records.h"
#include "core/state/ForceLayout.h"

namespace skein::test {

// Compiled with -ffp-contract=off, as the step is.
inline void PlainLayoutStep(const std::vector<std::shared_ptr<NetworkDiagramNodeClass>>& nodes,
                            const LayoutConstants& c) {
  const double inf = std::numeric_limits<double>::infinity();
  const int64_t n = static_cast<int64_t>(nodes.size());
  auto at = [&](int64_t i) -> NetworkDiagramNodeClass& { return *nodes[static_cast<size_t>(i)]; };
  for (int64_t i = 0; i < n; ++i) {
    at(i).force_x = 0;
    at(i).force_y = 0;
  }
  for (int64_t j = 0; j <= n - 2; ++j) {
    for (int64_t k = j + 1; k <= n - 1; ++k) {
      const double dx = at(k).x - at(j).x;
      const double dy = at(k).y - at(j).y;
      if (dx == 0 && dy == 0) continue;
      const double d2 = dx * dx + dy * dy;
      if (!(d2 > 0 && d2 < inf)) continue;
      const double d = std::sqrt(d2);
      const double f = c.K_r / d2;
      const double fx = f * dx / d;
      const double fy = f * dy / d;
      at(j).force_x -= fx;
      at(j).force_y -= fy;
      at(k).force_x += fx;
      at(k).force_y += fy;
    }
  }
  for (int64_t k = 0; k < n; ++k) {
    for (int64_t m : at(k).neighbors) {
      if (!(k < m) || m >= n) continue;
      const double dx = at(m).x - at(k).x;
      const double dy = at(m).y - at(k).y;
      if (dx == 0 && dy == 0) continue;
      const double d2 = dx * dx + dy * dy;
      if (!(d2 > 0 && d2 < inf)) continue;
      const double d = std::sqrt(d2);
      const double f = (d - c.L) * c.K_s;
      const double fx = f * dx / d;
      const double fy = f * dy / d;
      at(k).force_x += fx;
      at(k).force_y += fy;
      at(m).force_x -= fx;
      at(m).force_y -= fy;
    }
  }
  for (int64_t i = 0; i < n; ++i) {
    double mx = at(i).force_x * 0.04;
    double my = at(i).force_y * 0.04;
    if (mx * mx + my * my > 15.0) {
      const double s = std::sqrt(15.0 / (mx * mx + my * my));
      mx = mx * s;
      my = my * s;
    }
    if (at(i).anchored == 0 && std::isfinite(mx) && std::isfinite(my)) {
      at(i).x += mx;
      at(i).y += my;
    }
  }
}

}  // namespace skein::test
