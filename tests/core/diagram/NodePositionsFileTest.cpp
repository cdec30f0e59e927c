// The node positions file: what the writer writes, and which lines the reader takes.

#include <filesystem>
#include <fstream>

#include "core/diagram/DiagramFixture.h"
#include "core/diagram/NodePositionsFile.h"
#include "core/platform/Files.h"

using namespace skein;
using namespace skein::test;

namespace {

// Each test gets its own folder under the build directory, named after the test, removed and made
// again so files from an earlier run cannot affect the reads or the emptiness check.
class NodePositionsFileTest : public DiagramTest {
 protected:
  NodePositionsFileTest() {
    folder = std::filesystem::path(SKEINMAP_BUILD_DIR) / "node-positions-test" /
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  std::string Path(const char* name) const { return (folder / name).string(); }
  // Binary mode writes the text byte for byte, so the "\r\n" in the line test reaches the reader
  // unchanged.
  void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

  std::filesystem::path folder;
};

TEST_F(NodePositionsFileTest, EveryMemberOfEveryNetworkGetsALineAndReadsBack) {
  auto a = AddNetwork({"AB1", "CD2"}, {{100.5, -3}, {0.1, 2e20}});
  Node(*a, 1).anchored = 1;
  Node(*a, 1).highlight = -1;
  AddNetwork({}, {});
  AddNetwork({"AB1"}, {{7, 8}});  // in two networks: the later line wins
  const std::string path = Path("positions.txt");
  SaveNodePositions(state, path);
  // One line per member of each network in order: name, x, y and the anchored flag, tab separated.
  // The empty network adds nothing, the hidden node is written like any other, and 2e20 prints as
  // 2e+20. After saving, the project is not marked changed.
  EXPECT_EQ(ReadWholeFile(path), "AB1\t100.5\t-3\t0\nCD2\t0.1\t2e+20\t1\nAB1\t7\t8\t0\n");
  EXPECT_FALSE(project().dirty);

  LoadNodePositions(state, path);
  ASSERT_TRUE(project().initialNodePositionDictionary);
  const auto& d = *project().initialNodePositionDictionary;
  EXPECT_EQ(d.size(), 2u);
  // Keys are the first field, and each value keeps all four fields as text; AB1's later line
  // replaced the first.
  EXPECT_EQ(d.at("AB1"), (std::vector<std::string>{"AB1", "7", "8", "0"}));
  EXPECT_EQ(d.at("CD2"), (std::vector<std::string>{"CD2", "0.1", "2e+20", "1"}));
  EXPECT_EQ(a->nodes[0]->x, 100.5);  // reading moves no node
}

TEST_F(NodePositionsFileTest, OnlyLinesOfFourFieldsAreTaken) {
  const std::string path = Path("lines.txt");
  // Only the A lines and the D line with its three empty fields have four fields; the blank line,
  // B with three, and C and E with five are dropped. The last A line, without a final newline,
  // replaces the first.
  Write(path, "A\t1\t2\t0\n\nB\t1\t2\nC\t1\t2\t3\t4\nD\t\t\t\nE\tF\t1\t2\t0\r\nA\t5\t6\t1");
  LoadNodePositions(state, path);
  const auto& d = *project().initialNodePositionDictionary;
  EXPECT_EQ(d.size(), 2u);
  EXPECT_EQ(d.at("A"), (std::vector<std::string>{"A", "5", "6", "1"}));
  EXPECT_EQ(d.at("D"), (std::vector<std::string>{"D", "", "", ""}));
}

TEST_F(NodePositionsFileTest, NoFileOrNoRegularFileLeavesTheDictionary) {
  project().initialNodePositionDictionary.emplace();
  (*project().initialNodePositionDictionary)["X"] = {"X", "1", "2", "0"};
  // An absent path, a missing file and a folder each return without touching the dictionary, and
  // saving with no path creates no file.
  LoadNodePositions(state, std::nullopt);
  LoadNodePositions(state, Path("missing.txt"));
  LoadNodePositions(state, folder.string());
  EXPECT_EQ(project().initialNodePositionDictionary->size(), 1u);
  SaveNodePositions(state, std::nullopt);
  EXPECT_TRUE(std::filesystem::is_empty(folder));

  // A file without one good line still replaces the dictionary.
  Write(Path("empty.txt"), "no tabs here\n");
  LoadNodePositions(state, Path("empty.txt"));
  EXPECT_TRUE(project().initialNodePositionDictionary->empty());
}

TEST_F(NodePositionsFileTest, AFailedWriteReportsAndKeepsWhatWasThere) {
  AddNetwork({"AB1"}, {{1, 2}});
  // A folder stands where the file should go: the rename over it fails.
  const std::string path = Path("taken");
  std::filesystem::create_directories(path);
  Write(path + "/inside.txt", "earlier");
  // The write throws FileError and leaves the folder's file as it was; a path whose folder does
  // not exist throws as well.
  EXPECT_THROW(SaveNodePositions(state, path), FileError);
  EXPECT_EQ(ReadWholeFile(path + "/inside.txt"), "earlier");
  EXPECT_THROW(SaveNodePositions(state, Path("no-such-folder/positions.txt")), FileError);
}

}  // namespace
