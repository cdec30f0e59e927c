// Built with -ffp-contract=off: a fused multiply-add would round differently from the
// plain formulas, and the layout must give exactly their results.
#include "core/state/ForceLayout.h"

#include <immintrin.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "core/platform/NumberText.h"
#include "core/platform/Text.h"
#include "core/platform/WorkerPool.h"

namespace skein {

namespace {

constexpr double kStepFactor = 0.04;
constexpr double kMaxMoveSquared = 15.0;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Four nodes at a time; lane l sums the force on node i + l over m in ascending order.
typedef double Lanes __attribute__((vector_size(32)));
typedef int64_t LaneMask __attribute__((vector_size(32)));
constexpr int kLanes = 4;

// Node i's repulsion, seen from i: pair (j, k) with j < k gives node j "-= f dx / d" and
// node k "+= f dx / d" with dx = x(k) - x(j). With dx = x(m) - x(i) instead, both become
// "-= f dx / d" (the negated difference is exact, and so is every product and quotient
// of it), so one loop over m serves both roles in the same order.
void RepulsionOne(const LayoutArrays& a, double K_r, int64_t i, double& fx, double& fy) {
  const int64_t n = a.Size();
  const double xi = a.x[static_cast<size_t>(i)], yi = a.y[static_cast<size_t>(i)];
  double sx = 0, sy = 0;
  for (int64_t m = 0; m < n; ++m) {
    const double dx = a.x[static_cast<size_t>(m)] - xi;
    const double dy = a.y[static_cast<size_t>(m)] - yi;
    const double d2 = dx * dx + dy * dy;
    if (!(d2 > 0 && d2 < kInfinity)) continue;
    const double d = std::sqrt(d2);
    const double f = K_r / d2;
    sx -= f * dx / d;
    sy -= f * dy / d;
  }
  fx = sx;
  fy = sy;
}

// Written once and built twice below, for AVX2 and for any x86-64; the choice between them
// is made at run time, as for eight lanes (a resolver that the loader runs would run before
// a sanitizer's run-time is set up).
__attribute__((always_inline)) inline void RepulsionLanes(const LayoutArrays& a, double K_r, int64_t i, double* fx,
                                                          double* fy) {
  const int64_t n = a.Size();
  Lanes xi, yi;
  for (int l = 0; l < kLanes; ++l) {
    xi[l] = a.x[static_cast<size_t>(i + l)];
    yi[l] = a.y[static_cast<size_t>(i + l)];
  }
  const Lanes zero = {};
  const Lanes inf = zero + kInfinity;
  const Lanes kr = zero + K_r;
  Lanes sx = zero, sy = zero;
  for (int64_t m = 0; m < n; ++m) {
    const Lanes dx = a.x[static_cast<size_t>(m)] - xi;
    const Lanes dy = a.y[static_cast<size_t>(m)] - yi;
    const Lanes d2 = dx * dx + dy * dy;
    const LaneMask valid = (d2 > zero) & (d2 < inf);
    Lanes d;
    for (int l = 0; l < kLanes; ++l) d[l] = __builtin_sqrt(d2[l]);
    const Lanes f = kr / d2;
    const Lanes tx = f * dx / d;
    const Lanes ty = f * dy / d;
    // Subtracting +0 leaves every sum as it is (a sum that starts at +0 never becomes -0).
    sx -= valid ? tx : zero;
    sy -= valid ? ty : zero;
  }
  for (int l = 0; l < kLanes; ++l) {
    fx[l] = sx[l];
    fy[l] = sy[l];
  }
}

__attribute__((target("avx2"))) void RepulsionLanesAvx2(const LayoutArrays& a, double K_r, int64_t i, double* fx,
                                                       double* fy) {
  RepulsionLanes(a, K_r, i, fx, fy);
}

void RepulsionLanesPlain(const LayoutArrays& a, double K_r, int64_t i, double* fx, double* fy) {
  RepulsionLanes(a, K_r, i, fx, fy);
}

// Eight nodes at a time where the processor has 512-bit vectors; a lane that meets no
// force is left out of the subtraction altogether. (The compiler's own sqrt intrinsic
// leaves a pass-through operand undefined, which it then warns about.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
__attribute__((target("avx512f"))) void RepulsionEight(const LayoutArrays& a, double K_r, int64_t i, double* fx,
                                                       double* fy) {
  const int64_t n = a.Size();
  const __m512d xi = _mm512_loadu_pd(&a.x[static_cast<size_t>(i)]);
  const __m512d yi = _mm512_loadu_pd(&a.y[static_cast<size_t>(i)]);
  const __m512d zero = _mm512_setzero_pd();
  const __m512d inf = _mm512_set1_pd(kInfinity);
  const __m512d kr = _mm512_set1_pd(K_r);
  __m512d sx = zero, sy = zero;
  for (int64_t m = 0; m < n; ++m) {
    const __m512d dx = _mm512_sub_pd(_mm512_set1_pd(a.x[static_cast<size_t>(m)]), xi);
    const __m512d dy = _mm512_sub_pd(_mm512_set1_pd(a.y[static_cast<size_t>(m)]), yi);
    const __m512d d2 = _mm512_add_pd(_mm512_mul_pd(dx, dx), _mm512_mul_pd(dy, dy));
    const __mmask8 valid = _mm512_cmp_pd_mask(d2, zero, _CMP_GT_OQ) & _mm512_cmp_pd_mask(d2, inf, _CMP_LT_OQ);
    const __m512d d = _mm512_sqrt_pd(d2);
    const __m512d f = _mm512_div_pd(kr, d2);
    sx = _mm512_mask_sub_pd(sx, valid, sx, _mm512_div_pd(_mm512_mul_pd(f, dx), d));
    sy = _mm512_mask_sub_pd(sy, valid, sy, _mm512_div_pd(_mm512_mul_pd(f, dy), d));
  }
  _mm512_storeu_pd(fx, sx);
  _mm512_storeu_pd(fy, sy);
}
#pragma GCC diagnostic pop

// The widest lane group in use: 8 with 512-bit vectors, else 4; tests narrow it.
std::atomic<int> widest{0};
// Whether four lanes take the AVX2 build: 1 or 0, -1 until the processor is asked.
std::atomic<int> fourWithAvx2{-1};

int Widest() {
  int w = widest.load(std::memory_order_relaxed);
  if (w == 0) {
    w = __builtin_cpu_supports("avx512f") ? 8 : 4;
    widest.store(w, std::memory_order_relaxed);
  }
  return w;
}

using LanesFunction = void (*)(const LayoutArrays&, double, int64_t, double*, double*);

LanesFunction FourLanes() {
  int avx2 = fourWithAvx2.load(std::memory_order_relaxed);
  if (avx2 < 0) {
    avx2 = __builtin_cpu_supports("avx2") ? 1 : 0;
    fourWithAvx2.store(avx2, std::memory_order_relaxed);
  }
  return avx2 ? RepulsionLanesAvx2 : RepulsionLanesPlain;
}

bool Cancelled(const std::atomic<bool>* cancel) { return cancel && cancel->load(std::memory_order_relaxed); }

// Tests the cancel once per group: a group of a large network is a fraction of a millisecond.
void RepulsionRange(LayoutArrays& a, double K_r, int64_t begin, int64_t end, const std::atomic<bool>* cancel) {
  const int w = Widest();
  int64_t i = begin;
  auto fx = [&](int64_t k) { return &a.force_x[static_cast<size_t>(k)]; };
  auto fy = [&](int64_t k) { return &a.force_y[static_cast<size_t>(k)]; };
  if (w >= 8) {
    for (; i + 8 <= end && !Cancelled(cancel); i += 8) RepulsionEight(a, K_r, i, fx(i), fy(i));
  }
  if (w >= 4) {
    const LanesFunction lanes = FourLanes();
    for (; i + kLanes <= end && !Cancelled(cancel); i += kLanes) lanes(a, K_r, i, fx(i), fy(i));
  }
  for (; i < end && !Cancelled(cancel); ++i) RepulsionOne(a, K_r, i, *fx(i), *fy(i));
}

void Springs(LayoutArrays& a, double L, double K_s, const std::atomic<bool>* cancel) {
  const int64_t n = a.Size();
  for (int64_t k = 0; k < n; ++k) {
    if (k % 4096 == 0 && Cancelled(cancel)) return;
    for (int64_t s = a.springStart[static_cast<size_t>(k)]; s < a.springStart[static_cast<size_t>(k) + 1]; ++s) {
      const auto m = static_cast<size_t>(a.springTo[static_cast<size_t>(s)]);
      const auto kk = static_cast<size_t>(k);
      const double dx = a.x[m] - a.x[kk];
      const double dy = a.y[m] - a.y[kk];
      const double d2 = dx * dx + dy * dy;
      if (!(d2 > 0 && d2 < kInfinity)) continue;
      const double d = std::sqrt(d2);
      const double f = (d - L) * K_s;
      const double fx = f * dx / d;
      const double fy = f * dy / d;
      a.force_x[kk] += fx;
      a.force_y[kk] += fy;
      a.force_x[m] -= fx;
      a.force_y[m] -= fy;
    }
  }
}

void Moves(LayoutArrays& a) {
  const int64_t n = a.Size();
  for (int64_t i = 0; i < n; ++i) {
    const auto ii = static_cast<size_t>(i);
    double mx = a.force_x[ii] * kStepFactor;
    double my = a.force_y[ii] * kStepFactor;
    const double s2 = mx * mx + my * my;
    if (s2 > kMaxMoveSquared) {
      const double scale = std::sqrt(kMaxMoveSquared / s2);
      mx = mx * scale;
      my = my * scale;
    }
    if (!a.free[ii] || !std::isfinite(mx) || !std::isfinite(my)) continue;
    a.x[ii] += mx;
    a.y[ii] += my;
  }
}

}  // namespace

LayoutConstants LayoutConstants::FromSliders(int64_t springLength, int64_t springConstant, int64_t repulsion) {
  LayoutConstants c;
  c.K_r = static_cast<double>(repulsion * repulsion);
  c.L = static_cast<double>(springLength);
  c.K_s = std::pow(25.0, static_cast<double>(springConstant - 1000) / 1000.0);
  return c;
}

std::string LayoutStatusText(const LayoutConstants& c, int64_t nodeCount) {
  // Seven digits: the label is a read-out, and a longer text would not fit its width.
  return "L: " + ShortRealText(c.L, 7) + "   K_r: " + ShortRealText(c.K_r, 7) + "   K_s: " + ShortRealText(c.K_s, 7) +
         "  N: " + IntText(nodeCount);
}

void LayoutArrays::Gather(const std::vector<std::shared_ptr<NetworkDiagramNodeClass>>& nodes) {
  const size_t n = nodes.size();
  x.assign(n, 0);
  y.assign(n, 0);
  force_x.assign(n, 0);
  force_y.assign(n, 0);
  free.assign(n, 0);
  springStart.assign(n + 1, 0);
  springTo.clear();
  for (size_t k = 0; k < n; ++k) {
    springStart[k] = static_cast<int64_t>(springTo.size());
    if (!nodes[k]) continue;
    const NetworkDiagramNodeClass& node = *nodes[k];
    x[k] = node.x;
    y[k] = node.y;
    free[k] = node.anchored == 0;
    // Only entries above k act (the lists are symmetric); one out of range names no node.
    for (int64_t m : node.neighbors) {
      if (m > static_cast<int64_t>(k) && m < static_cast<int64_t>(n)) springTo.push_back(m);
    }
  }
  springStart[n] = static_cast<int64_t>(springTo.size());
}

void LayoutArrays::Scatter(const std::vector<std::shared_ptr<NetworkDiagramNodeClass>>& nodes) const {
  const size_t n = std::min(nodes.size(), x.size());
  for (size_t k = 0; k < n; ++k) {
    if (!nodes[k]) continue;
    NetworkDiagramNodeClass& node = *nodes[k];
    node.x = x[k];
    node.y = y[k];
    node.force_x = force_x[k];
    node.force_y = force_y[k];
  }
}

void SetLayoutLanesForTesting(int lanes, bool avx2) {
  widest.store(lanes, std::memory_order_relaxed);
  fourWithAvx2.store(avx2 ? -1 : 0, std::memory_order_relaxed);
}

int LayoutThreadsFor(int64_t nodeCount) {
  // One thread lays out 500 nodes well within a timer period, and a thread that a busy
  // system holds back costs the whole step: more only for larger networks, and few.
  if (nodeCount < 768) return 1;
  return static_cast<int>(std::min<int64_t>(WorkerPool::Shared().Workers() + 1, kMaxLayoutThreads));
}

void LayoutStep(LayoutArrays& a, const LayoutConstants& c, int threads) { LayoutStep(a, c, StepControl{threads}); }

bool LayoutStep(LayoutArrays& a, const LayoutConstants& c, const StepControl& control) {
  const int64_t n = a.Size();
  const int threads = control.threads;
  const std::atomic<bool>* cancel = control.cancel;
  if (threads <= 1 || n < 2 * kLanes) {
    RepulsionRange(a, c.K_r, 0, n, cancel);
  } else {
    // Many small parts of whole lane groups: a thread that the system holds back keeps
    // only the part it has, and the others take the rest.
    const int parts = threads * 16;
    const int64_t group = 8;  // a whole group for every vector width
    const int64_t groups = (n + group - 1) / group;
    const int64_t per = (groups + parts - 1) / parts * group;
    WorkerPool& pool = control.pool ? *control.pool : WorkerPool::Shared();
    pool.Run(parts, threads, [&](int p) {
      const int64_t begin = std::min<int64_t>(n, p * per);
      RepulsionRange(a, c.K_r, begin, std::min<int64_t>(n, begin + per), cancel);
    });
  }
  Springs(a, c.L, c.K_s, cancel);
  if (Cancelled(cancel)) return false;
  Moves(a);
  return true;
}

}  // namespace skein
