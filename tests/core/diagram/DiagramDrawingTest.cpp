// The diagram drawn on the recording surface (7 pixels per character, 12 per line): edge
// records, arrowheads, counts, boxes and frames, and what is left out.

#include <algorithm>
#include <cmath>
#include <string>

#include "core/diagram/DiagramDisplayList.h"
#include "core/diagram/DiagramDrawing.h"
#include "core/diagram/DiagramFixture.h"
#include "core/platform/Text.h"
#include "core/state/DiagramMapping.h"
#include "core/state/RecordingSurface.h"

using namespace skein;
using namespace skein::test;

namespace {

using Kind = SurfaceCall::Kind;
// Expected colours: black for count text and plain frames, white for the edge line, the arrowhead
// and each box's fill.
constexpr SurfaceColor kBlack{0, 0, 0};
constexpr SurfaceColor kWhite{255, 255, 255};

// Draw and Shapes use the same 4096 x 3072 area, so the pixel numbers in these tests hold for
// both.
class DiagramDrawingTest : public DiagramTest {
 protected:
  // Draws the window's selected network, and also refreshes state.lineCoordinates, which several
  // tests read afterwards.
  RecordingSurface Draw() {
    RecordingSurface g(4096, 3072);
    DrawNetworkDiagram(state, g);
    return g;
  }
  // Needs no window state or selection: it lays out any network, and the surface is used only to
  // measure text.
  static DiagramDisplayList Shapes(const NetworkClass& network) {
    RecordingSurface metrics(4096, 3072);
    return BuildDiagramDisplayList(network, metrics);
  }
};

// AB1 (3 characters: 21 x 12) at (100, 100) receives 3 messages from CD2 at (300, 100).
TEST_F(DiagramDrawingTest, OneEdgeDrawsLineArrowCountThenBoxesInOrder) {
  // Link(n, to, from, count): here AB1 receives 3 messages from CD2.
  auto n = AddNetwork({"AB1", "CD2"}, {{100, 100}, {300, 100}});
  Link(*n, 0, 1, 3);
  state.PopupMenuNetworks.SetListIndex(0);
  const RecordingSurface g = Draw();

  ASSERT_EQ(state.lineCoordinates.edges.size(), 1u);
  // A record holds the receiver's point, then the sender's point, then their member indices, so
  // AB1 comes first.
  EXPECT_EQ(state.lineCoordinates.edges[0], (DiagramEdgeRecord{{100, 100}, {300, 100}, 0, 1}));
  EXPECT_TRUE(state.lineCoordinates.DrawnFor(state.theDataSet, n));

  const auto& calls = g.Calls();
  std::vector<Kind> kinds;
  for (const auto& c : calls) kinds.push_back(c.kind);
  // Background first, then every edge with its line, arrowhead and count, then every node with its
  // fill, name and frame, so boxes cover the line ends.
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::FillRect, Kind::Line, Kind::Polygon, Kind::Text,  // background, edge
                                      Kind::FillRect, Kind::Text, Kind::DrawRect,             // AB1
                                      Kind::FillRect, Kind::Text, Kind::DrawRect}));          // CD2
  // The background is a grey fill whose two points are the area's corners.
  EXPECT_EQ(calls[0].color, (SurfaceColor{220, 220, 220}));
  EXPECT_EQ(calls[0].points, (std::vector<PointD>{{0, 0}, {4096, 3072}}));
  EXPECT_EQ(calls[1].color, kWhite);
  EXPECT_EQ(calls[1].points, (std::vector<PointD>{{100, 100}, {300, 100}}));

  // The tip: the first step of 0.2 beyond the exit box's right edge at 100 + 10.5 + 12.
  const PointD tip = calls[2].points[0];
  EXPECT_GE(tip.x, 122.5);
  EXPECT_LT(tip.x, 122.7);
  EXPECT_EQ(tip.y, 100);
  EXPECT_EQ(calls[2].color, kWhite);
  // Both barbs lie 9 pixels from the tip, at -0.8 and +0.8 radians from the +x direction, so the
  // head opens toward the sender CD2 at x = 300.
  EXPECT_NEAR(calls[2].points[1].x, tip.x + 9 * std::cos(-0.8), 1e-12);
  EXPECT_NEAR(calls[2].points[1].y, 100 + 9 * std::sin(-0.8), 1e-12);
  EXPECT_NEAR(calls[2].points[2].y, 100 + 9 * std::sin(0.8), 1e-12);
  // The count: the tip mirrored through the base, 2 up; centred across, baseline 6 below.
  EXPECT_EQ(calls[3].text, "3");
  EXPECT_EQ(calls[3].color, kBlack);
  // 18cos(0.8) is about 12.54, so with the tip near 122.6 the count's left edge is about 122.6 +
  // 12.54 - 3.5 = 131.6; 3.5 is half of one 7-pixel digit.
  EXPECT_NEAR(calls[3].points[0].x, tip.x + 18 * std::cos(0.8) - 3.5, 1e-9);
  EXPECT_NEAR(calls[3].points[0].y, 98 + 6, 1e-9);

  // AB1's box: 10 beyond each end of the text, 6 taller; baseline at Y + h/2.
  EXPECT_EQ(calls[4].color, kWhite);
  // The two points are {left, top} and {width, height}: the text runs 89.5 to 110.5, so left =
  // 79.5 and width = 21 + 20 = 41; the top is Y - 6 and the height is 12 + 6 = 18.
  EXPECT_EQ(calls[4].points, (std::vector<PointD>{{79.5, 94}, {41, 18}}));
  EXPECT_EQ(calls[5].text, "AB1");
  EXPECT_EQ(calls[5].points[0], (PointD{89.5, 106}));
  // The frame uses the same rectangle as the fill.
  EXPECT_EQ(calls[6].points, calls[4].points);
  EXPECT_EQ(calls[6].penSize, 1);
  EXPECT_EQ(calls[6].color, kBlack);
  EXPECT_EQ(calls[9].penSize, 1);
}

// The pen is 2 whenever the node is anchored or its highlight is non-zero. Highlights 2 to 7 pick
// blue, green, orange, red, magenta and yellow. Highlights 0, 1 and 9 keep the frame black.
TEST_F(DiagramDrawingTest, FramePenAndColourFollowAnchorAndHighlight) {
  struct Case {
    int64_t anchored, highlight;
    int pen;
    SurfaceColor colour;
  };
  const Case cases[] = {{0, 0, 1, kBlack},         {1, 0, 2, kBlack},      {0, 1, 2, kBlack},
                        {0, 2, 2, {0, 0, 255}},    {1, 3, 2, {0, 255, 0}}, {0, 4, 2, {255, 165, 0}},
                        {0, 5, 2, {255, 0, 0}},    {0, 6, 2, {255, 0, 255}}, {0, 7, 2, {255, 255, 0}},
                        {0, 9, 2, kBlack}};
  for (const Case& c : cases) {
    auto n = AddNetwork({"AB1"}, {{100, 100}});
    Node(*n, 0).anchored = c.anchored;
    Node(*n, 0).highlight = c.highlight;
    const DiagramDisplayList list = Shapes(*n);
    ASSERT_EQ(list.boxes.size(), 1u);
    EXPECT_EQ(list.boxes[0].penSize, c.pen) << c.anchored << " " << c.highlight;
    EXPECT_EQ(list.boxes[0].frame, c.colour) << c.anchored << " " << c.highlight;
  }
}

// Every link but the self-message touches the hidden CD2, so no edge is left. The hidden node also
// gets no box, and the other boxes keep member order.
TEST_F(DiagramDrawingTest, HiddenNodesAndSelfMessagesDrawNoEdge) {
  auto n = AddNetwork({"AB1", "CD2", "EF3"}, {{100, 100}, {300, 100}, {200, 300}});
  Link(*n, 0, 1, 3);
  Link(*n, 1, 0, 1);
  Link(*n, 2, 2, 5);  // to itself
  Link(*n, 2, 1, 2);
  Node(*n, 1).highlight = -1;
  const DiagramDisplayList list = Shapes(*n);
  EXPECT_TRUE(list.edges.empty());
  ASSERT_EQ(list.boxes.size(), 2u);
  EXPECT_EQ(list.boxes[0].text, "AB1");
  EXPECT_EQ(list.boxes[1].text, "EF3");
}

// AB1 receives 2 and CD2 receives 4. The receiver-0 record comes first even though it was linked
// second.
TEST_F(DiagramDrawingTest, BothDirectionsGiveTwoRecordsLowerReceiverFirst) {
  auto n = AddNetwork({"AB1", "CD2"}, {{100, 100}, {100, 300}});
  Link(*n, 1, 0, 4);
  Link(*n, 0, 1, 2);
  state.PopupMenuNetworks.SetListIndex(0);
  Draw();
  EXPECT_EQ(state.lineCoordinates.edges,
            (std::vector<DiagramEdgeRecord>{{{100, 100}, {100, 300}, 0, 1}, {{100, 300}, {100, 100}, 1, 0}}));
  const DiagramDisplayList list = Shapes(*n);
  EXPECT_EQ(list.edges[0].count, "2");
  EXPECT_EQ(list.edges[1].count, "4");
  // Straight down from AB1: just beyond h/2 + 8; straight up from CD2: just beyond h/2 + 2.
  EXPECT_GE(list.edges[0].tip.y, 114);
  EXPECT_LT(list.edges[0].tip.y, 114.2);
  EXPECT_LE(list.edges[1].tip.y, 292);
  EXPECT_GT(list.edges[1].tip.y, 291.8);
}

// 100.7 becomes 100 and -3.7 becomes -3, not -4: the cut is toward zero, not a floor.
TEST_F(DiagramDrawingTest, BoxesStandOnPositionsCutTowardZeroAndRecordsKeepThemWhole) {
  auto n = AddNetwork({"AB1", "CD2"}, {{100.7, 50.2}, {-3.7, 400}});
  Link(*n, 0, 1, 1);
  const DiagramDisplayList list = Shapes(*n);
  EXPECT_EQ(list.boxes[0].left, 100 - 10.5 - 10);
  EXPECT_EQ(list.boxes[0].top, 50 - 6);
  EXPECT_EQ(list.boxes[1].left, -3 - 10.5 - 10);
  EXPECT_EQ(list.edges[0].record.receiver, (PointD{100.7, 50.2}));
}

// EF3 is only 1e-9 from AB1, yet neither edge gets an arrowhead. The record still keeps the exact
// sender point.
TEST_F(DiagramDrawingTest, NodesOnTopOfEachOtherDrawTheLineButEndTheWalk) {
  auto n = AddNetwork({"AB1", "CD2", "EF3"}, {{100, 100}, {100, 100}, {100, 100.000000001}});
  Link(*n, 0, 1, 1);
  Link(*n, 0, 2, 1);
  const DiagramDisplayList list = Shapes(*n);
  ASSERT_EQ(list.edges.size(), 2u);
  EXPECT_FALSE(list.edges[0].hasArrow);
  EXPECT_FALSE(list.edges[1].hasArrow);
  EXPECT_EQ(list.edges[1].record.sender, (PointD{100, 100.000000001}));
}

// CD2 at 105 lies inside AB1's exit box, whose right edge is 122.5. The tip still lands just past
// that edge rather than at the sender.
TEST_F(DiagramDrawingTest, ASenderInsideTheExitBoxPutsTheTipBeyondIt) {
  auto n = AddNetwork({"AB1", "CD2"}, {{100, 100}, {105, 100}});
  Link(*n, 0, 1, 1);
  const DiagramDisplayList list = Shapes(*n);
  ASSERT_TRUE(list.edges[0].hasArrow);
  EXPECT_GE(list.edges[0].tip.x, 122.5);
  EXPECT_LT(list.edges[0].tip.x, 122.51);
}

// Measures as the recording surface does and keeps the length of the longest text it
// was asked to measure.
class MeasureWatchingSurface : public RecordingSurface {
 public:
  using RecordingSurface::RecordingSurface;
  // Counts bytes, not characters, so it shows whether the whole megabyte string was ever passed in
  // to be measured.
  double StringWidth(std::string_view text) override {
    longestMeasured = std::max(longestMeasured, text.size());
    return RecordingSurface::StringWidth(text);
  }
  size_t longestMeasured = 0;
};

// A damaged log gave a member a megabyte callsign; it receives from CD2 straight right.
TEST_F(DiagramDrawingTest, AHugeCallsignIsDrawnCutAndItsBoxFitsWhatIsDrawn) {
  // The expected label is kDisplayLineBytes W's plus a three-byte suffix. Its width below counts
  // that suffix as one 7-pixel character.
  const std::string shown = std::string(kDisplayLineBytes, 'W') + "\xE2\x80\xA6";
  auto n = AddNetwork({std::string(1 << 20, 'W'), "CD2"}, {{2000, 1000}, {9000, 1000}});
  Link(*n, 0, 1, 2);
  state.PopupMenuNetworks.SetListIndex(0);
  MeasureWatchingSurface g(4096, 3072);
  DrawNetworkDiagram(state, g);
  // Neither any measured text nor any drawn text is longer than the cut label.
  EXPECT_LE(g.longestMeasured, shown.size());
  for (const SurfaceCall& call : g.Calls()) EXPECT_LE(call.text.size(), shown.size());

  const DiagramDisplayList list = Shapes(*n);
  ASSERT_EQ(list.boxes.size(), 2u);
  ASSERT_LE(list.boxes[0].text.size(), shown.size());  // a failure prints no megabyte
  EXPECT_EQ(list.boxes[0].text, shown);
  const double w = RecordingSurface::kCharWidth * static_cast<double>(kDisplayLineBytes + 1);
  // The box is laid out around the cut text, not the full callsign: it is centred on x = 2000 with
  // 10 pixels each side, and its baseline is at 1000 + 6.
  EXPECT_EQ(list.boxes[0].left, 2000 - w / 2 - 10);
  EXPECT_EQ(list.boxes[0].width, w + 20);
  EXPECT_EQ(list.boxes[0].textAt, (PointD{2000 - w / 2, 1006}));
  // The arrowhead stands at the drawn box: the first step of 7 beyond its exit box.
  ASSERT_EQ(list.edges.size(), 1u);
  ASSERT_TRUE(list.edges[0].hasArrow);
  // The 200-pixel edge in the first test stepped by 0.2; this 7000-pixel edge steps by 7, hence
  // this window.
  EXPECT_GE(list.edges[0].tip.x, 2000 + w / 2 + 12);
  EXPECT_LT(list.edges[0].tip.x, 2000 + w / 2 + 12 + 7);
  EXPECT_EQ(list.boxes[1].text, "CD2");
}

// After deselecting, the drawing makes no calls at all, not even the background. The edge records
// from the last draw are kept unchanged.
TEST_F(DiagramDrawingTest, WithoutASelectedNetworkNothingIsDrawnAndTheRecordsStay) {
  auto n = AddNetwork({"AB1", "CD2"}, {{100, 100}, {300, 100}});
  Link(*n, 0, 1, 3);
  state.PopupMenuNetworks.SetListIndex(0);
  Draw();
  const auto before = state.lineCoordinates.edges;
  state.PopupMenuNetworks.SetListIndex(-1);
  EXPECT_TRUE(Draw().Calls().empty());
  EXPECT_EQ(state.lineCoordinates.edges, before);
  EXPECT_EQ(SelectedNetwork(state), nullptr);
}

// 1 background fill plus 3 calls for each of the 2 boxes; no line, arrowhead or count.
TEST_F(DiagramDrawingTest, AMemberlessNetworkOrOneWithoutMessagesDrawsBoxesOnly) {
  auto n = AddNetwork({"AB1", "CD2"}, {{100, 100}, {300, 100}});
  state.PopupMenuNetworks.SetListIndex(0);
  const RecordingSurface g = Draw();
  EXPECT_TRUE(state.lineCoordinates.edges.empty());
  EXPECT_EQ(g.Calls().size(), 1u + 2 * 3);
}

// Sparse entries are (to, from, count), listed in a different order from the dense links. The
// records still come out the same.
TEST_F(DiagramDrawingTest, ALargeNetworkWithSparseCountsDrawsTheSameEdges) {
  auto dense = AddNetwork({"A", "B", "C"}, {{0, 0}, {100, 0}, {0, 100}});
  Link(*dense, 2, 0, 1);
  Link(*dense, 0, 1, 5);
  Link(*dense, 0, 2, 7);
  auto sparse = std::make_shared<NetworkClass>(*dense);
  sparse->toFromArray.clear();
  sparse->toFromSparse = {{0, 1, 5}, {0, 2, 7}, {2, 0, 1}};
  std::vector<DiagramEdgeRecord> a, b;
  for (const auto& e : Shapes(*dense).edges) a.push_back(e.record);
  for (const auto& e : Shapes(*sparse).edges) b.push_back(e.record);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.size(), 3u);
}

// The copy drawn beside the window draws what its network drew (wide sparse counts, a
// highlight, an anchor, a missing node), also once the network's nodes have moved on.
TEST_F(DiagramDrawingTest, ADrawingCopyDrawsWhatItsNetworkDrewWhenCopied) {
  // The first sparse count is the wide marker; its real value, 2^40, sits in toFromWideCounts
  // under key 0. Node 3 is removed, so its message to AB1 yields no edge, leaving 2.
  auto n = AddNetwork({"AB1", "CD2", "EF3", "GH4"}, {{100, 100}, {300, 100}, {200, 300}, {400, 300}});
  n->toFromArray.clear();
  n->toFromSparse = {{0, 1, NetworkClass::kToFromWideCount}, {2, 0, 4}, {3, 0, 2}};
  n->toFromWideCounts = {{0, int64_t{1} << 40}};
  n->nodes[1]->highlight = 3;
  n->nodes[2]->anchored = 1;
  n->nodes[3].reset();
  // The copy is taken before the nodes move 50 to the right. It draws the same calls afterwards,
  // so it does not follow the original's nodes.
  const NetworkClass copy = DrawingCopyOf(*n);
  RecordingSurface network(4096, 3072), copied(4096, 3072);
  const std::vector<DiagramEdgeRecord> edges = DrawNetwork(*n, network);
  for (const auto& node : n->nodes)
    if (node) node->x += 50;
  EXPECT_EQ(DrawNetwork(copy, copied), edges);
  ASSERT_EQ(edges.size(), 2u);
  auto same = [](const SurfaceCall& a, const SurfaceCall& b) {
    return a.kind == b.kind && a.color == b.color && a.penSize == b.penSize && a.points == b.points &&
           a.text == b.text;
  };
  EXPECT_TRUE(std::equal(network.Calls().begin(), network.Calls().end(), copied.Calls().begin(),
                         copied.Calls().end(), same));
  // Call 3 is the first edge's count text, after the background, the line and the arrowhead.
  EXPECT_EQ(network.Calls()[3].text, "1099511627776");  // the wide count
}

// Diagram = canvas + translate, e.g. 10 + (-578) = -568 and 20 + 700 = 720. Origin is the
// translate negated.
TEST(DiagramMappingTest, CanvasAndDiagramPointsDifferByTheOffsets) {
  NetworkClass network;
  network.translateX = -578;
  network.translateY = 700;
  const DiagramMapping m = DiagramMapping::Of(network);
  EXPECT_EQ(m.ToDiagram(10, 20), (PointD{-568, 720}));
  EXPECT_EQ(m.ToCanvas({-568, 720}), (PointD{10, 20}));
  EXPECT_EQ(m.Origin(), (PointD{578, -700}));
}

}  // namespace
