// The node menu: its entries, each command with its changed-flag rule, and the two Edit
// commands that hide or show a whole network.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/diagram/NodeMenu.h"
#include "gui/window/DiagramInteractionFixture.h"

using namespace skein;

namespace {

// Each menu is built at canvas point (10, 5), which hits node 0 at (10.7, 5); node 1 at (20.6, 7)
// is within reach too, which the hidden-node test relies on.
class NodeMenuTest : public test::DiagramInteractionFixture {
 protected:
  // The menu on node 0 of the four-member network below.
  std::vector<NodeMenuEntry> MenuOnA() {
    auto menu = Canvas1_ConstructContextualMenu(state, 10, 5);
    EXPECT_TRUE(menu.has_value());
    return menu.value_or(std::vector<NodeMenuEntry>{});
  }
  // Searches the top-level captions, then each entry's submenu, so colour names are found under
  // Set Highlight Color; a missing caption fails the test and returns a static empty entry so the
  // caller still gets a reference.
  const NodeMenuEntry& Entry(const std::vector<NodeMenuEntry>& menu, const std::string& caption) {
    for (const auto& e : menu) {
      if (e.caption == caption) return e;
      for (const auto& s : e.submenu)
        if (s.caption == caption) return s;
    }
    ADD_FAILURE() << "no entry " << caption;
    static NodeMenuEntry none;
    return none;
  }
  // A fresh menu is built for every choice, so state-dependent captions such as Anchor and
  // Unanchor match the node as it is now.
  DiagramEffect Choose(const std::string& caption) {
    const auto effect = Canvas1_ContextualMenuAction(state, Entry(MenuOnA(), caption));
    EXPECT_TRUE(effect.has_value());
    return effect.value_or(DiagramEffect{});
  }

  // Only the first two nodes lie near (10, 5); the other two are far off, so every menu here
  // targets node 0 or node 1.
  std::shared_ptr<NetworkClass> net = Network({"AB1", "CD2", "EF3", "GH4"}, {{10.7, 5}, {20.6, 7}, {400, 400}, {600, 600}});
};

TEST_F(NodeMenuTest, EntriesInOrderWithNumbersAndAttachedValues) {
  const auto menu = MenuOnA();
  std::vector<std::pair<std::string, int64_t>> got;
  for (const auto& e : menu) got.emplace_back(e.caption, e.command);
  EXPECT_EQ(got, (std::vector<std::pair<std::string, int64_t>>{{"Anchor", 1},
                                                               {"Hide", 3},
                                                               {"Show Neighbors", 4},
                                                               {"Hide Neighbors", 5},
                                                               {"Copy Callsign", 6},
                                                               {"Edit Callsign", 8},
                                                               {"Move to Center of Mass", 7},
                                                               {"Set Highlight Color", 0}}));
  // Only Copy Callsign (6) and Edit Callsign (8) carry the callsign, and they carry no node; the
  // entry at index 7, Set Highlight Color, carries neither, and every other top-level entry points
  // at node 0.
  for (size_t i = 0; i < menu.size(); ++i) {
    const auto& e = menu[i];
    const bool carriesText = e.command == 6 || e.command == 8;
    EXPECT_EQ(e.callsign, carriesText ? std::optional<std::string>("AB1") : std::nullopt) << e.caption;
    EXPECT_EQ(e.node, (carriesText || i == 7) ? nullptr : net->nodes[0]) << e.caption;
  }
  std::vector<std::pair<std::string, int64_t>> colours;
  // Every colour entry carries node 0, and commands 10 to 17 set highlights 0 to 7 in this order,
  // as the colour test checks.
  for (const auto& e : menu.back().submenu) {
    colours.emplace_back(e.caption, e.command);
    EXPECT_EQ(e.node, net->nodes[0]);
  }
  EXPECT_EQ(colours, (std::vector<std::pair<std::string, int64_t>>{{"None", 10},
                                                                   {"Black", 11},
                                                                   {"Blue", 12},
                                                                   {"Green", 13},
                                                                   {"Orange", 14},
                                                                   {"Red", 15},
                                                                   {"Violet", 16},
                                                                   {"Yellow", 17}}));

  // Anchoring flips the first entry.
  Choose("Anchor");
  // Once the node is anchored, the first entry becomes Unanchor with command 2; choosing it clears
  // the flag and brings back Anchor.
  EXPECT_EQ(net->nodes[0]->anchored, 1);
  EXPECT_EQ(MenuOnA().front().caption, "Unanchor");
  EXPECT_EQ(MenuOnA().front().command, 2);
  Choose("Unanchor");
  EXPECT_EQ(net->nodes[0]->anchored, 0);
  EXPECT_EQ(MenuOnA().front().caption, "Anchor");
}

TEST_F(NodeMenuTest, NoMenuOffNodesOnHiddenNodesOrWithoutANetwork) {
  EXPECT_FALSE(Canvas1_ConstructContextualMenu(state, 200, 200).has_value());
  // With node 0 hidden the menu falls on node 1; once both are hidden, no node at (10, 5) gives a
  // menu.
  net->nodes[0]->highlight = -1;
  // Node 1 lies within reach too: the hidden first one is passed over.
  EXPECT_EQ(Canvas1_ConstructContextualMenu(state, 10, 5)->front().node, net->nodes[1]);
  net->nodes[1]->highlight = -1;
  EXPECT_FALSE(Canvas1_ConstructContextualMenu(state, 10, 5).has_value());
  net->nodes[0]->highlight = 0;
  const auto entry = Canvas1_ConstructContextualMenu(state, 10, 5)->front();
  // An entry built while a network was selected is refused once the selection is cleared: no
  // effect comes back and node 0 stays unanchored.
  state.PopupMenuNetworks.SetListIndex(-1);
  EXPECT_FALSE(Canvas1_ConstructContextualMenu(state, 10, 5).has_value());
  EXPECT_FALSE(Canvas1_ContextualMenuAction(state, entry).has_value());
  EXPECT_EQ(net->nodes[0]->anchored, 0);
}

TEST_F(NodeMenuTest, EachCommandWithItsChangedFlagAndRepaint) {
  struct Case {
    const char* caption;
    bool dirty;
    bool refresh;
  };
  // Copy and Edit only hand text back and change nothing; Move to Center of Mass repaints yet
  // leaves the project unmarked; every other command marks it and repaints once.
  const Case cases[] = {
      {"Anchor", true, true},          {"Hide", true, true},           {"Show Neighbors", true, true},
      {"Hide Neighbors", true, true},  {"Copy Callsign", false, false}, {"Edit Callsign", false, false},
      {"Move to Center of Mass", false, true}, {"Red", true, true},    {"None", true, true},
  };
  for (const Case& c : cases) {
    project().dirty = false;
    // Showing node 0 again each round keeps it the target, since after Hide the menu would fall on
    // node 1.
    net->nodes[0]->highlight = 0;
    const uint64_t refreshes = state.Canvas1.RefreshCount();
    Choose(c.caption);
    EXPECT_EQ(project().dirty, c.dirty) << c.caption;
    EXPECT_EQ(state.Canvas1.RefreshCount(), refreshes + (c.refresh ? 1 : 0)) << c.caption;
  }
}

// Copy fills only clipboardText and Edit only editCallsign, so the caller can tell the two apart.
TEST_F(NodeMenuTest, CopyAndEditHandOverTheCallsign) {
  EXPECT_EQ(Choose("Copy Callsign").clipboardText, std::optional<std::string>("AB1"));
  const DiagramEffect edit = Choose("Edit Callsign");
  EXPECT_EQ(edit.editCallsign, std::optional<std::string>("AB1"));
  EXPECT_FALSE(edit.clipboardText.has_value());
}

TEST_F(NodeMenuTest, CenterOfMassTruncatesEverySum) {
  // Only two nodes: (10.7, 5) and (20.6, 7) give x sums 10, then 30, and y 5, then 12.
  net->members.resize(2);
  net->nodes.resize(2);
  net->nodes[0]->anchored = 1;
  Choose("Move to Center of Mass");
  EXPECT_EQ(net->nodes[0]->x, 15.0);
  EXPECT_EQ(net->nodes[0]->y, 6.0);
  EXPECT_EQ(net->nodes[0]->anchored, 1);

  // Toward zero: (-3.5, 0) and (0, 0) give a sum of -3 and a centre of -1.
  net->nodes[0]->x = -3.5;
  net->nodes[1]->x = 0;
  net->nodes[1]->y = 0;
  net->nodes[0]->y = 0;
  // Index 6 is Move to Center of Mass in the menu order above; the entry is kept and reused after
  // the network shrinks, since node 0 stays in the list.
  const auto entry = Canvas1_ConstructContextualMenu(state, -4, 0)->at(6);
  Canvas1_ContextualMenuAction(state, entry);
  EXPECT_EQ(net->nodes[0]->x, -1.0);

  // A network of one node goes to its own position truncated.
  net->members.resize(1);
  net->nodes.resize(1);
  net->nodes[0]->x = 7.9;
  net->nodes[0]->y = -2.5;
  Canvas1_ContextualMenuAction(state, entry);
  // 7.9 truncates to 7 and -2.5 toward zero to -2; dividing by one leaves them unchanged.
  EXPECT_EQ(net->nodes[0]->x, 7.0);
  EXPECT_EQ(net->nodes[0]->y, -2.0);

  // No nodes left: nothing moves, no repaint.
  net->members.clear();
  net->nodes.clear();
  // With no nodes there is nothing to average, and the command returns without a repaint.
  const uint64_t refreshes = state.Canvas1.RefreshCount();
  Canvas1_ContextualMenuAction(state, entry);
  EXPECT_EQ(state.Canvas1.RefreshCount(), refreshes);
}

TEST_F(NodeMenuTest, NeighborsAreShownPlainOrHiddenAndTheNodeKeepsItsColour) {
  net->nodes[0]->neighbors = {1, 2};
  net->nodes[0]->highlight = 3;
  net->nodes[1]->highlight = 5;
  net->nodes[2]->highlight = -1;
  net->nodes[3]->highlight = 6;
  // Show Neighbors sets each listed neighbour to 0, replacing a colour or a hidden state; node 0
  // and the non-neighbour node 3 keep their values. Hide Neighbors then sets both neighbours to
  // -1.
  Choose("Show Neighbors");
  EXPECT_EQ(net->nodes[1]->highlight, 0);
  EXPECT_EQ(net->nodes[2]->highlight, 0);
  EXPECT_EQ(net->nodes[0]->highlight, 3);
  EXPECT_EQ(net->nodes[3]->highlight, 6);
  Choose("Hide Neighbors");
  EXPECT_EQ(net->nodes[1]->highlight, -1);
  EXPECT_EQ(net->nodes[2]->highlight, -1);
  EXPECT_EQ(net->nodes[0]->highlight, 3);

  // Without neighbours nothing changes, yet the project is marked.
  net->nodes[0]->neighbors.clear();
  project().dirty = false;
  const uint64_t refreshes = state.Canvas1.RefreshCount();
  Choose("Hide Neighbors");
  // The repaint and the mark come even though no node changed.
  EXPECT_EQ(state.Canvas1.RefreshCount(), refreshes + 1);
  EXPECT_TRUE(project().dirty);
}

TEST_F(NodeMenuTest, HighlightColoursAndHidingDropTheColour) {
  const char* const names[] = {"None", "Black", "Blue", "Green", "Orange", "Red", "Violet", "Yellow"};
  // The colour captions in order set highlights 0 to 7, None being 0.
  for (int h = 0; h < 8; ++h) {
    Choose(names[h]);
    EXPECT_EQ(net->nodes[0]->highlight, h) << names[h];
  }
  Choose("Green");
  // Hide sets -1 and so discards Green; showing the network afterwards brings the node back as 0,
  // not as its former colour.
  Choose("Hide");
  EXPECT_EQ(net->nodes[0]->highlight, -1);
  SetNetworkVisibility(state, false);
  EXPECT_EQ(net->nodes[0]->highlight, 0);
}

TEST_F(NodeMenuTest, HideAndShowAllSetEveryNodeOfTheShownNetwork) {
  // A second network, not the one shown, whose node must keep its colour through both calls.
  auto other = Network({"X"}, {{0, 0}});
  other->nodes[0]->highlight = 4;
  net->nodes[1]->highlight = 5;
  uint64_t refreshes = state.Canvas1.RefreshCount();
  // true sets every node of the shown network to -1, coloured node 1 included, with one repaint
  // and the project marked; false then sets all of them to 0.
  SetNetworkVisibility(state, true);
  EXPECT_EQ(state.Canvas1.RefreshCount(), refreshes + 1);
  for (const auto& n : net->nodes) EXPECT_EQ(n->highlight, -1);
  EXPECT_TRUE(project().dirty);
  SetNetworkVisibility(state, false);
  for (const auto& n : net->nodes) EXPECT_EQ(n->highlight, 0);
  EXPECT_EQ(other->nodes[0]->highlight, 4);

  // No network selected: nothing changes and the project stays unmarked.
  project().dirty = false;
  state.PopupMenuNetworks.SetListIndex(-1);
  refreshes = state.Canvas1.RefreshCount();
  SetNetworkVisibility(state, true);
  EXPECT_EQ(state.Canvas1.RefreshCount(), refreshes);
  EXPECT_EQ(net->nodes[0]->highlight, 0);
  EXPECT_FALSE(project().dirty);
}

}  // namespace
