// The part of the diagram that Copy Image cuts: linked nodes only, with margins.

#include "core/diagram/DiagramCopyBox.h"
#include "core/diagram/DiagramFixture.h"

using namespace skein;
using namespace skein::test;

namespace {

class DiagramCopyBoxTest : public DiagramTest {};

TEST_F(DiagramCopyBoxTest, TheBoxHoldsTheLinkedNodesWithMargins) {
  struct Case {
    PointD a, b;
    double left, top;
    int64_t width, height;
  };
  const Case cases[] = {{{500, 300}, {700, 420}, 400, 260, 400, 200},
                        {{500.5, 300.25}, {700.25, 420.5}, 400.5, 260.25, 399, 200}};
  for (const Case& c : cases) {
    auto n = AddNetwork({"A", "B", "C", "D"}, {c.a, c.b, {2000, 2000}, {10, 10}});
    Link(*n, 1, 0, 1);
    Link(*n, 3, 3, 4);  // to itself: does not count
    Node(*n, 1).highlight = -1;  // hidden but linked: counts
    const DiagramCopyBox box = ComputeDiagramCopyBox(*n, 4096, 3072);
    EXPECT_EQ(box.left, c.left);
    EXPECT_EQ(box.top, c.top);
    EXPECT_EQ(box.width, c.width);
    EXPECT_EQ(box.height, c.height);
    EXPECT_FALSE(box.Empty());
  }
}

TEST_F(DiagramCopyBoxTest, NoLinkedPairGivesNothingAndFarNodesAreKeptWithinTheArea) {
  auto lonely = AddNetwork({"A", "B"}, {{500, 300}, {700, 420}});
  EXPECT_TRUE(ComputeDiagramCopyBox(*lonely, 4096, 3072).Empty());

  auto far = AddNetwork({"A", "B"}, {{-1e12, 0}, {1e12, 1e300}});
  Link(*far, 0, 1, 1);
  const DiagramCopyBox box = ComputeDiagramCopyBox(*far, 4096, 3072);
  EXPECT_EQ(box.width, 4096);
  EXPECT_EQ(box.height, 3072);
}

// A box wider or taller than the diagram area (4096 x 3072) is cut to the area along that
// direction, so it holds every drawn node; one that fits stays as it is, past an edge too.
TEST_F(DiagramCopyBoxTest, ABoxLargerThanTheAreaIsCutToTheAreaWhereTheNodesAreDrawn) {
  struct Case {
    const char* what;
    std::vector<PointD> linked;  // a chain: each node linked to the next
    double left, top;
    int64_t width, height;
  };
  const Case cases[] = {
      {"near both side edges", {{50, 1000}, {4080, 1100}}, 0, 960, 4096, 180},
      {"one far to the left", {{-1e6, 1000}, {1500, 1000}, {2500, 1200}}, 0, 960, 2600, 280},
      {"one far to the right", {{-20, 1000}, {1e6, 1000}}, 0, 960, 4096, 80},
      {"one far below", {{500, 500}, {600, 1e7}}, 400, 460, 300, 2612},
      {"near the top edge, fits", {{50, 20}, {3000, 500}}, -50, -20, 3150, 560},
      {"wider than the area, wholly left of it", {{-10000, 100}, {-5000, 200}}, 0, 60, 0, 180},
  };
  for (const Case& c : cases) {
    std::vector<std::string> members;
    for (size_t i = 0; i < c.linked.size(); ++i) members.push_back("M" + std::to_string(i));
    auto n = AddNetwork(members, c.linked);
    for (size_t i = 0; i + 1 < c.linked.size(); ++i) Link(*n, static_cast<int64_t>(i), static_cast<int64_t>(i + 1), 1);
    const DiagramCopyBox box = ComputeDiagramCopyBox(*n, 4096, 3072);
    EXPECT_EQ(box.left, c.left) << c.what;
    EXPECT_EQ(box.top, c.top) << c.what;
    EXPECT_EQ(box.width, c.width) << c.what;
    EXPECT_EQ(box.height, c.height) << c.what;
    EXPECT_EQ(box.Empty(), c.width == 0) << c.what;
  }
}

}  // namespace
