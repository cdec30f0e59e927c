/*
 * Turns a network into a list of plain shapes and replays the list on a surface.
 * BuildDiagramDisplayList visits each counted to/from pair in matrix order and skips self-pairs
 * and pairs with a hidden node. For each remaining pair it makes an edge, with the arrowhead where
 * a walk from the receiver toward the sender leaves the receiver's box, and then adds one box per
 * shown member. Text sizes come from the surface through a cache that lasts one build.
 * DrawDiagramDisplayList paints every edge before any box, so boxes cover the ends of lines.
 */
#include "core/diagram/DiagramDisplayList.h"

#include <cmath>
#include <optional>
#include <unordered_map>

#include "core/model/Records.h"
#include "core/networks/NetworkMatrices.h"
#include "core/platform/Text.h"
#include "core/state/DrawingSurface.h"

namespace skein {

namespace {

constexpr double kBoxMargin = 10;
constexpr double kBoxExtraHeight = 6;
constexpr double kExitMargin = 2;
constexpr double kWalkDivisor = 1000;
constexpr double kArrowLeg = 9.0;
constexpr double kArrowHalfAngle = 0.8;
constexpr double kCountLift = 2.0;
constexpr double kOneLineWrap = 10000;

struct TextSize {
  double w = 0;
  double h = 0;
};

// Measures each text once per build; widths and heights are whole pixels.
class Metrics {
 public:
  // Holds the surface by reference, so the surface must outlive this object; in the build it is a
  // local.
  explicit Metrics(DrawingSurface& g) : g_(g) {}
  TextSize Of(const std::string& text) {
    auto it = cache_.find(text);
    if (it != cache_.end()) return it->second;
    // Sizes are truncated to whole pixels, so every box and exit box is built from integer text
    // sizes.
    const TextSize size{static_cast<double>(SaturatingToInt64(g_.StringWidth(text))),
                        static_cast<double>(SaturatingToInt64(g_.StringHeight(text, kOneLineWrap)))};
    return cache_.emplace(text, size).first->second;
  }

 private:
  DrawingSurface& g_;
  std::unordered_map<std::string, TextSize> cache_;
};

struct Rect {
  double left, top, width, height;
  // Half-open: the left and top edges are inside the box, the right and bottom edges are not.
  bool Contains(PointD p) const { return p.x >= left && p.x < left + width && p.y >= top && p.y < top + height; }
};

// Walks from the receiver towards the sender in steps of 1/1000 of the edge until the
// point leaves the exit box; none when it cannot leave (no progress, or too many steps).
std::optional<PointD> ExitPoint(PointD receiver, PointD sender, const Rect& exitBox) {
  // Each step is 1/1000 of the edge. For example, with the receiver at (0,0), the sender at
  // (100,0) and the box ending at x=30, the step is 0.1 and the walk leaves after about 300 steps.
  const PointD step{(sender.x - receiver.x) / kWalkDivisor, (sender.y - receiver.y) / kWalkDivisor};
  PointD e = receiver;
  for (int64_t n = 0; exitBox.Contains(e); ++n) {
    const PointD next{e.x + step.x, e.y + step.y};
    // next == e when the two points coincide, or when the step is too small to change e in
    // floating point; either way the walk can never leave.
    if (n >= kMaxExitWalkSteps || next == e) return std::nullopt;
    e = next;
  }
  return e;
}

void PlaceArrow(DiagramEdgeShape& edge, PointD receiver, PointD tip, const TextSize& countSize) {
  // a is the direction from the receiver toward the sender, so the base corners lie beyond the tip
  // on the sender's side and the arrow points at the receiver's box.
  const double a = std::atan2(tip.y - receiver.y, tip.x - receiver.x);
  edge.hasArrow = true;
  edge.tip = tip;
  edge.base1 = {tip.x + kArrowLeg * std::cos(a - kArrowHalfAngle), tip.y + kArrowLeg * std::sin(a - kArrowHalfAngle)};
  edge.base2 = {tip.x + kArrowLeg * std::cos(a + kArrowHalfAngle), tip.y + kArrowLeg * std::sin(a + kArrowHalfAngle)};
  const PointD mid{(edge.base1.x + edge.base2.x) / 2, (edge.base1.y + edge.base2.y) / 2};
  // Reflects the tip through the midpoint of the base, which puts the count one arrow-length
  // further along the edge, and raises it 2 pixels. countAt then centres the text on that point.
  const PointD c{mid.x + (mid.x - tip.x), mid.y + (mid.y - tip.y) - kCountLift};
  edge.countAt = {c.x - countSize.w / 2, c.y + countSize.h / 2};
}

// Calls visit(to, from, count) for every pair with a count above 0, to ascending, then
// from ascending, whichever storage the network's matrix uses.
template <class Visit>
void EachCountedPair(const NetworkClass& network, int64_t memberCount, Visit visit) {
  // A dense matrix is used whenever one exists. Rows and columns are cut to memberCount so that
  // the indices stay inside members and nodes.
  if (!network.toFromArray.empty()) {
    const int64_t rows = std::min<int64_t>(memberCount, static_cast<int64_t>(network.toFromArray.size()));
    for (int64_t j = 0; j < rows; ++j) {
      const auto& row = network.toFromArray[static_cast<size_t>(j)];
      const int64_t columns = std::min<int64_t>(memberCount, static_cast<int64_t>(row.size()));
      for (int64_t k = 0; k < columns; ++k) {
        if (row[static_cast<size_t>(k)] > 0) visit(j, k, row[static_cast<size_t>(k)]);
      }
    }
    return;
  }
  const auto& sparse = network.toFromSparse;
  for (auto it = sparse.begin(); it != sparse.end(); ++it) {
    // The entry's own count serves only as the filter; the count passed on comes from
    // SparseEntryCount at the iterator's index.
    const ToFromEntry entry = *it;
    if (entry.count > 0 && entry.to >= 0 && entry.to < memberCount && entry.from >= 0 && entry.from < memberCount)
      visit(int64_t{entry.to}, int64_t{entry.from}, SparseEntryCount(network, it.Index()));
  }
}

DiagramBoxShape BoxOf(int64_t member, const std::string& label, const NetworkDiagramNodeClass& node,
                      const TextSize& size) {
  // The box is placed at the node's truncated position, while edges use the exact position.
  const double x = static_cast<double>(SaturatingToInt64(node.x));
  const double y = static_cast<double>(SaturatingToInt64(node.y));
  DiagramBoxShape box;
  box.member = member;
  box.left = x - size.w / 2 - kBoxMargin;
  box.top = y - size.h / 2;
  box.width = size.w + 2 * kBoxMargin;
  box.height = size.h + kBoxExtraHeight;
  box.text = label;
  box.textAt = {x - size.w / 2, y + size.h / 2};
  // Anchored or highlighted nodes get a frame 2 pixels wide.
  box.penSize = node.anchored == 1 || node.highlight > 0 ? 2 : 1;
  box.frame = DiagramHighlightColor(node.highlight);
  return box;
}

}  // namespace

SurfaceColor DiagramHighlightColor(int64_t highlight) {
  static constexpr SurfaceColor kColors[] = {{0, 0, 0},   {0, 0, 255},   {0, 255, 0},  {255, 165, 0},
                                             {255, 0, 0}, {255, 0, 255}, {255, 255, 0}};
  // Highlight h takes entry h-1. Zero, negatives and values above 7 give black, like highlight 1.
  if (highlight < 1 || highlight > 7) return {0, 0, 0};
  return kColors[highlight - 1];
}

DiagramDisplayList BuildDiagramDisplayList(const NetworkClass& network, DrawingSurface& g) {
  DiagramDisplayList list;
  Metrics metrics(g);
  // A node list shorter than the member list (never the case in a sound project) hides the rest.
  const int64_t count = static_cast<int64_t>(std::min(network.members.size(), network.nodes.size()));
  // A missing node or a negative highlight hides the member, together with its box and every edge
  // that touches it.
  auto shown = [&](int64_t i) {
    const auto& node = network.nodes[static_cast<size_t>(i)];
    return node && node->highlight >= 0;
  };

  // A callsign of any length is drawn, and its box sized, as other shown texts are cut.
  std::vector<std::string> labels;
  labels.reserve(static_cast<size_t>(count));
  // Labels are cut once per member, so an edge's exit box and the member's box are sized from the
  // same text.
  for (int64_t i = 0; i < count; ++i) labels.push_back(ShownLine(network.members[static_cast<size_t>(i)]));

  EachCountedPair(network, count, [&](int64_t j, int64_t k, int64_t messages) {
    if (j == k || !shown(j) || !shown(k)) return;
    const NetworkDiagramNodeClass& to = *network.nodes[static_cast<size_t>(j)];
    const NetworkDiagramNodeClass& from = *network.nodes[static_cast<size_t>(k)];
    DiagramEdgeShape edge;
    edge.record = {{to.x, to.y}, {from.x, from.y}, j, k};
    // The exit box is the receiver's drawn box grown by 2 pixels on every side, but centred on the
    // exact position, so the arrow tip lands just outside the frame.
    const TextSize size = metrics.Of(labels[static_cast<size_t>(j)]);
    const Rect exitBox{to.x - size.w / 2 - (kBoxMargin + kExitMargin), to.y - size.h / 2 - kExitMargin,
                       size.w + 2 * (kBoxMargin + kExitMargin), size.h + kBoxExtraHeight + 2 * kExitMargin};
    if (const auto tip = ExitPoint(edge.record.receiver, edge.record.sender, exitBox)) {
      // The count text is set only when an exit was found; without one it stays empty.
      edge.count = IntText(messages);
      PlaceArrow(edge, edge.record.receiver, *tip, metrics.Of(edge.count));
    }
    // The edge is kept even without an arrow, so its line is still drawn and its record returned.
    list.edges.push_back(std::move(edge));
  });

  // Boxes are added after all edges so that the replay draws them on top.
  for (int64_t i = 0; i < count; ++i) {
    if (!shown(i)) continue;
    const std::string& label = labels[static_cast<size_t>(i)];
    list.boxes.push_back(BoxOf(i, label, *network.nodes[static_cast<size_t>(i)], metrics.Of(label)));
  }
  return list;
}

void DrawDiagramDisplayList(const DiagramDisplayList& list, DrawingSurface& g) {
  for (const DiagramEdgeShape& edge : list.edges) {
    // Set again for every edge, because the count before it switched the colour to text.
    g.SetForeColor(kDiagramEdgeColor);
    g.DrawLine(edge.record.receiver.x, edge.record.receiver.y, edge.record.sender.x, edge.record.sender.y);
    if (!edge.hasArrow) continue;
    g.FillPolygon({edge.tip, edge.base1, edge.base2});
    g.SetForeColor(kDiagramTextColor);
    g.DrawString(edge.count, edge.countAt.x, edge.countAt.y);
  }
  for (const DiagramBoxShape& box : list.boxes) {
    g.SetForeColor(kDiagramBoxFill);
    g.FillRect(box.left, box.top, box.width, box.height);
    g.SetForeColor(kDiagramTextColor);
    g.DrawString(box.text, box.textAt.x, box.textAt.y);
    // The pen goes back to 1 after each frame, so a wide frame never carries over to the next box.
    g.SetPenSize(box.penSize);
    g.SetForeColor(box.frame);
    g.DrawRect(box.left, box.top, box.width, box.height);
    g.SetPenSize(1);
  }
}

}  // namespace skein
