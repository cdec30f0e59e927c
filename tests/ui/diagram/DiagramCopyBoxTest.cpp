// The part of the diagram that Copy Image cuts: linked nodes only, with margins.

#include "ui/diagram/DiagramCopyBox.h"
#include "ui/diagram/DiagramFixture.h"

using namespace skein;
using namespace skein::test;

namespace {

class DiagramCopyBoxTest : public DiagramTest {};

// For A at (500, 300) and B at (700, 420) the box runs from 400 to 800 across and from 260 to 460
// down: 100 beyond the linked nodes at the sides and 40 above and below. With fractional
// positions, left and top keep the fraction, while the width 199.75 + 200 is cut to 399.
TEST_F(DiagramCopyBoxTest, TheBoxHoldsTheLinkedNodesWithMargins) {
  struct Case {
    PointD a, b;
    double left, top;
    int64_t width, height;
  };
  const Case cases[] = {{{500, 300}, {700, 420}, 400, 260, 400, 200},
                        {{500.5, 300.25}, {700.25, 420.5}, 400.5, 260.25, 399, 200}};
  for (const Case& c : cases) {
    // C is far away and unlinked, and D is linked only to itself, so neither widens the box.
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

  // Nodes at absurd coordinates still give a box no larger than the area passed in, 4096 by 3072.
  auto far = AddNetwork({"A", "B"}, {{-1e12, 0}, {1e12, 1e300}});
  Link(*far, 0, 1, 1);
  const DiagramCopyBox box = ComputeDiagramCopyBox(*far, 4096, 3072);
  EXPECT_EQ(box.width, 4096);
  EXPECT_EQ(box.height, 3072);
}

}  // namespace
