// The pointer read-out: segment distance, node, edge and network texts, which wins where
// they overlap, stale edge records, and the pair index against a literal walk (E is no
// member, so its pairs read as none).

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/diagram/DiagramReadout.h"
#include "core/model/FrequencyTexts.h"
#include "core/networks/NetworkMatrices.h"
#include "core/platform/Text.h"
#include "core/state/ForceLayout.h"
#include "core/state/MessagePairIndex.h"
#include "gui/window/DiagramInteractionFixture.h"

using namespace skein;

namespace {

class DiagramReadoutTest : public test::DiagramInteractionFixture {
 protected:
  std::string At(int64_t x, int64_t y) {
    state.LabelStatus.SetText("unchanged");
    Canvas1_MouseMove(state, x, y);
    return state.LabelStatus.Text();
  }
};

TEST(DistanceToLineSegmentTest, MeasuresToTheNearestPointOfTheSegment) {
  struct Case {
    double px, py, x1, y1, x2, y2, expected;
  };
  const Case cases[] = {
      {5, 2, 0, 0, 10, 0, 2},   // t = 0.5
      {13, 0, 0, 0, 10, 0, 3},  // t = 1.3, to the end
      {-4, 3, 0, 0, 10, 0, 5},  // t = -0.4, to the start
      {3, 4, 7, 7, 7, 7, 5},    // a segment of length 0
      {0, 0, 0, 0, 10, 0, 0},   // t = 0 on the segment
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(DistanceToLineSegment(c.px, c.py, c.x1, c.y1, c.x2, c.y2), c.expected)
        << c.px << "," << c.py;
  }
}

TEST_F(DiagramReadoutTest, NodeThenEdgeThenNetworkLine) {
  // AB1 left, CD2 right on one horizontal line; both directions drawn, AB1 receiving first.
  auto net = Network({"AB1", "CD2", "EF3"}, {{100, 100}, {300, 100}, {100, 400}},
                     {"7102.5 USB", "10145.0 USB"});
  net->nodes[0]->neighbors = {1, 2, 1};
  net->nodes[2]->highlight = -1;
  Message("AB1", "CD2", 7102.5, "USB");
  Message("CD2", "AB1", 7102.5, "USB");
  Message("AB1", "CD2", 7102.5, "USB");
  Message("AB1", "CD2", 10145, "USB");
  Message("XX9", "CD2", 7102.5, "USB");
  Drawn(net, {{0, 1}, {1, 0}});

  EXPECT_EQ(At(110, 100), "AB1 3 neighbor(s)");
  EXPECT_EQ(At(300, 119), "CD2 0 neighbor(s)");
  EXPECT_EQ(At(200, 104), "AB1 CD2 Frequencies: 7102.5 USB kHz: 3 messages / 10145.0 USB kHz: 1 messages");
  // Exactly 5 off the line is off the edge; the hidden node is not there either.
  EXPECT_EQ(At(200, 105), "Frequencies: 7102.5 USB kHz  / 10145.0 USB kHz ");
  EXPECT_EQ(At(100, 400), "Frequencies: 7102.5 USB kHz  / 10145.0 USB kHz ");

  // The view offsets shift the canvas point onto the diagram.
  net->translateX = 50;
  net->translateY = -20;
  EXPECT_EQ(At(150, 124), "AB1 CD2 Frequencies: 7102.5 USB kHz: 3 messages / 10145.0 USB kHz: 1 messages");
  EXPECT_EQ(At(60, 120), "AB1 3 neighbor(s)");

  // With no network selected the label keeps its text.
  state.PopupMenuNetworks.SetListIndex(-1);
  EXPECT_EQ(At(150, 124), "unchanged");
}

TEST_F(DiagramReadoutTest, EdgeKeysByModeInOrderOfFirstMessageAndZeroFrequencies) {
  auto net = Network({"AB1", "CD2"}, {{0, 0}, {400, 0}});
  Message("AB1", "CD2", 0, "USB");
  Message("CD2", "AB1", 0, "USB");
  Drawn(net, {{1, 0}});
  // Only frequency 0: the label is emptied, and no later edge is tried.
  EXPECT_EQ(At(200, 0), "");
  // One above 0: every key is listed, those at 0 included; modes apart; "1 messages".
  Message("AB1", "CD2", 7102.5, "LSB");
  Message("AB1", "CD2", 7102.54, "USB");
  EXPECT_EQ(At(200, 2), "CD2 AB1 Frequencies: .0 USB kHz: 2 messages / 7102.5 LSB kHz: 1 messages / "
                        "7102.5 USB kHz: 1 messages");
}

TEST_F(DiagramReadoutTest, NetworkLineKeepsEmptyStringsAndIsEmptyWithoutFrequencies) {
  auto net = Network({"AB1"}, {{0, 0}}, {"", "7102.5 USB"});
  EXPECT_EQ(At(200, 200), "Frequencies:  kHz  / 7102.5 USB kHz ");
  EXPECT_EQ(At(0, 0), "AB1 0 neighbor(s)");
  net->frequencyStrings = {"", ""};
  EXPECT_EQ(At(200, 200), "");
  net->frequencyStrings.clear();
  EXPECT_EQ(At(200, 200), "");
}

TEST_F(DiagramReadoutTest, EdgeRecordsOfAnotherNetworkOrProjectAreIgnored) {
  auto big = Network({"A", "B", "C", "D"}, {{0, 0}, {400, 0}, {0, 300}, {400, 300}}, {"7000.0 USB"});
  auto small = Network({"E", "F"}, {{0, 0}, {400, 0}}, {"8000.0 USB"});
  Message("D", "C", 7000, "USB");
  Message("F", "E", 8000, "USB");
  Drawn(big, {{3, 2}});
  // The record says members 3 and 2, which the small network lacks; it is not read.
  state.lineCoordinates.edges[0].receiver = {0, 0};
  state.lineCoordinates.edges[0].sender = {400, 0};
  state.PopupMenuNetworks.SetListIndex(1);
  EXPECT_EQ(At(200, 0), "Frequencies: 8000.0 USB kHz ");

  // Drawn for the small network, then the project is replaced.
  Drawn(small, {{1, 0}});
  EXPECT_EQ(At(200, 0), "F E Frequencies: 8000.0 USB kHz: 1 messages");
  state.lineCoordinates.project.reset();
  EXPECT_EQ(At(200, 0), "Frequencies: 8000.0 USB kHz ");

  // A record naming members past the end is passed over, never read.
  Drawn(small, {{1, 0}});
  state.lineCoordinates.edges.insert(state.lineCoordinates.edges.begin(), {{0, 0}, {400, 0}, 5, 0});
  EXPECT_EQ(At(200, 0), "F E Frequencies: 8000.0 USB kHz: 1 messages");
}

TEST_F(DiagramReadoutTest, TheIndexFollowsChangedMessages) {
  auto net = Network({"AB1", "CD2"}, {{0, 0}, {400, 0}});
  Message("AB1", "CD2", 7000, "USB");
  Drawn(net, {{0, 1}});
  EXPECT_EQ(At(200, 0), "AB1 CD2 Frequencies: 7000.0 USB kHz: 1 messages");
  Message("CD2", "AB1", 7000, "USB");
  EXPECT_EQ(At(200, 0), "AB1 CD2 Frequencies: 7000.0 USB kHz: 2 messages");
  // An edit in place is announced through projectGeneration.
  project().messages[0]->frequency = 8000;
  ++state.projectGeneration;
  EXPECT_EQ(At(200, 0), "AB1 CD2 Frequencies: 8000.0 USB kHz: 1 messages / 7000.0 USB kHz: 1 messages");
}

// The edge read-out as a plain walk over every message, in list order.
std::string LiteralEdgeReadout(const std::vector<std::shared_ptr<MessageClass>>& messages, const std::string& a,
                               const std::string& b) {
  std::vector<std::string> keys;
  std::vector<int64_t> counts;
  for (const auto& m : messages) {
    if (!((m->toCallsign == a && m->fromCallsign == b) || (m->toCallsign == b && m->fromCallsign == a))) continue;
    const std::string key = FormatFrequencyHash(m->frequency) + " " + m->mode;
    size_t k = 0;
    while (k < keys.size() && keys[k] != key) ++k;
    if (k == keys.size()) {
      keys.push_back(key);
      counts.push_back(0);
    }
    ++counts[k];
  }
  if (keys.empty()) return "";
  std::string t = "Frequencies: ";
  bool any = false;
  for (size_t k = 0; k < keys.size(); ++k) {
    t += keys[k] + " kHz: " + IntText(counts[k]) + " messages" + " / ";
    any = any || ToNumber(keys[k]) > 0;
  }
  t = t.substr(0, t.size() - 3);
  return any ? a + " " + b + " " + t : "";
}

TEST(MessagePairIndexTest, GivesTheLiteralWalksTextsOnGeneratedMessages) {
  std::mt19937_64 random(13);
  const std::vector<std::string> calls = {"A", "B", "C", "D", "E", "a"};
  const std::vector<double> frequencies = {0, -0.0, 7102.5, 7102.54, 7102.45, 10145, -3, 0.04};
  const std::vector<std::string> modes = {"USB", "LSB", "", "usb"};
  std::vector<std::shared_ptr<MessageClass>> messages;
  for (int i = 0; i < 3000; ++i) {
    auto m = std::make_shared<MessageClass>();
    m->toCallsign = calls[random() % calls.size()];
    m->fromCallsign = calls[random() % calls.size()];
    m->frequency = frequencies[random() % frequencies.size()];
    m->mode = modes[random() % modes.size()];
    messages.push_back(m);
    if (i % 500 != 499) continue;
    const MessagePairIndex index(messages, {"A", "B", "C", "D", "a"});
    for (const auto& a : calls) {
      for (const auto& b : calls) {
        const std::string expected = a == "E" || b == "E" ? "" : LiteralEdgeReadout(messages, a, b);
        EXPECT_EQ(EdgeReadout(index, messages, a, b), expected) << a << " " << b << " at " << i;
      }
    }
  }
}

// A list long enough to be walked in several stretches reads as one walk does.
TEST(MessagePairIndexTest, ManyMessagesReadAsOneWalk) {
  std::mt19937_64 random(29);
  const std::vector<std::string> calls = {"A", "B", "C", "D"};
  std::vector<std::shared_ptr<MessageClass>> messages;
  for (int i = 0; i < 200000; ++i) {
    auto m = std::make_shared<MessageClass>();
    m->toCallsign = calls[random() % calls.size()];
    m->fromCallsign = calls[random() % calls.size()];
    // Rare frequencies, so that first places fall in later stretches too.
    m->frequency = random() % 5000 == 0 ? 3000.0 + static_cast<double>(i % 7) : 7102.5;
    m->mode = random() % 3 == 0 ? "LSB" : "USB";
    messages.push_back(m);
  }
  messages[150000] = nullptr;
  const MessagePairIndex index(messages, calls);
  messages[150000] = std::make_shared<MessageClass>();
  for (const auto& a : calls) {
    for (const auto& b : calls) {
      auto walked = messages;
      walked.erase(walked.begin() + 150000);
      EXPECT_EQ(EdgeReadout(index, messages, a, b), LiteralEdgeReadout(walked, a, b)) << a << " " << b;
    }
  }
}

// A large network's lists, left by its count for their first read, give the node read-outs
// and the layout's springs that the same network gives with every list filled at once.
TEST(LargeNetworkReadersTest, ReadOutsAndSpringsAreThoseOfListsFilledAtOnce) {
  const int members = static_cast<int>(kDenseMatrixMemberLimit) + 76;
  auto makeNetwork = [&] {
    auto network = std::make_shared<NetworkClass>();
    for (int j = 0; j < members; ++j) {
      network->members.push_back("S" + std::to_string(j));
      network->nodes.push_back(std::make_shared<NetworkDiagramNodeClass>());
    }
    return network;
  };
  std::mt19937_64 random(11);
  std::vector<std::shared_ptr<MessageClass>> messages;
  for (int i = 0; i < 6 * members; ++i) {
    auto m = std::make_shared<MessageClass>();
    m->toCallsign = "S" + std::to_string(random() % static_cast<uint64_t>(members));
    m->fromCallsign = "S" + std::to_string(random() % static_cast<uint64_t>(members + 10));
    messages.push_back(m);
  }
  const auto later = makeNetwork();
  const auto atOnce = makeNetwork();
  const auto held = atOnce->nodes;  // a second pointer to each node: filled by the count
  RecountNetworkMatrix(*later, messages);
  RecountNetworkMatrix(*atOnce, messages);
  ASSERT_TRUE(later->nodes[0]->neighbors.IsPending());
  LayoutArrays a;
  LayoutArrays b;
  a.Gather(later->nodes);
  b.Gather(atOnce->nodes);
  EXPECT_EQ(a.springStart, b.springStart);
  EXPECT_EQ(a.springTo, b.springTo);
  EXPECT_GT(a.springTo.size(), static_cast<size_t>(members));
  for (int64_t j = 0; j < members; ++j) ASSERT_EQ(NodeReadout(*later, j), NodeReadout(*atOnce, j)) << j;
}

}  // namespace
