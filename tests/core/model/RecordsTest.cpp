/*
 * Checks the starting values of a fresh data set from MakeNewDataSet and the defaults of network,
 * node, sounding and message records, so a change to any default fails here.
 */
#include <gtest/gtest.h>

#include "core/model/Records.h"

using namespace skein;

TEST(Records, NewProjectHasItsStartingValues) {
  const auto p = MakeNewDataSet();
  EXPECT_TRUE(p->messages.empty() && p->soundings.empty() && p->loneTos.empty() && p->networks.empty());
  EXPECT_TRUE(p->callsignPairsToMerge.empty() && p->callsignsInDataSet.empty());
  // A last number of -1 is what lets the first network a build creates take number 0.
  EXPECT_EQ(p->lastNetworkNumber, -1);
  EXPECT_EQ(p->width, 4096);
  EXPECT_EQ(p->height, 3072);
  EXPECT_FALSE(p->dirty);
  EXPECT_TRUE(p->ourFolderItem.empty());
  EXPECT_EQ(p->waterfallEntries, nullptr);
  EXPECT_FALSE(p->decodesPerCallsign.has_value());
}

TEST(Records, NewRecordsStartEmpty) {
  NetworkClass n;
  EXPECT_TRUE(n.members.empty() && n.nodes.empty() && n.frequencyStrings.empty() && n.toFromArray.empty());
  EXPECT_FALSE(n.didAutoCenter);
  NetworkDiagramNodeClass node;
  EXPECT_EQ(node.x, 0);
  EXPECT_EQ(node.anchored, 0);
  EXPECT_EQ(node.highlight, 0);
  EXPECT_EQ(SoundingClass{}.count, 0);
  EXPECT_EQ(MessageClass{}.networkNumber, 0);
}
