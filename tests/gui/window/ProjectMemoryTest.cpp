// What the pool of texts holds follows the open project through the real window: a project
// dropped with New or replaced with Open leaves none of its texts behind, nor does a project
// file refused as damaged.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/model/InternedText.h"
#include "core/model/ProjectFile.h"
#include "core/state/DiagramMapping.h"
#include "core/state/MessagePairIndex.h"
#include "gui/window/AppWindowFixture.h"

using namespace skein;

namespace {

constexpr char kSavePrompt[] = "Do you want to save changes to this document before closing?";

class ProjectMemoryTest : public test::AppWindowFixture {
 protected:
  ProjectMemoryTest() : AppWindowFixture("project-memory-test") {}

  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  // A log of `lines` messages between callsigns named for `tag` and the line, on a hundred
  // frequencies: two long callsigns of its own on each line.
  std::string WriteLog(const std::string& tag, int lines) {
    const std::string path = Path(tag + ".txt");
    std::ofstream out(path);
    out << "PLAIN TEXT FORMAT\n";
    for (int i = 0; i < lines; ++i) {
      const std::string call = tag + "-STATION-WITH-A-LONG-NAME-" + std::to_string(i);
      out << call << "-TO\t" << call << "-FROM\t" << 7000 + i % 100 << ".0 USB\t2024-03-01 15:00:00\n";
    }
    return path;
  }

  void AddLog(const std::string& path) {
    dialogs_->ExpectOpenFiles({path});
    Choose("FileAddData");
  }

  void Save(const std::string& path) {
    dialogs_->ExpectSaveFile(path);
    Choose("FileSaveProject");
  }
};

}  // namespace

TEST_F(ProjectMemoryTest, NewLeavesNoneOfTheDroppedProjectsTexts) {
  const size_t held = InternedText::HeldTexts();
  const uint32_t bound = InternedText::NumberBound();
  for (const char* tag : {"FIRST", "SECOND", "THIRD"}) {
    SCOPED_TRACE(tag);
    AddLog(WriteLog(tag, 5000));
    ASSERT_EQ(Project().messages.size(), 5000u);
    // The diagram's read-out indexes the shown network's messages when the pointer moves.
    CurrentMessagePairIndex(State(), SelectedNetwork(State()));
    EXPECT_GE(InternedText::HeldTexts(), held + 10000);
    dialogs_->ExpectPrompt(kSavePrompt, PromptButton::Alternate);
    Choose("FileNewProject");
    EXPECT_TRUE(Project().messages.empty());
    EXPECT_EQ(InternedText::HeldTexts(), held);
    // The numbers the network build sizes its tables by come back down with the texts.
    EXPECT_EQ(InternedText::NumberBound(), bound);
  }
}

TEST_F(ProjectMemoryTest, OpenLeavesOnlyTheOpenedProjectsTextsAndARefusedOpenLeavesNone) {
  const size_t held = InternedText::HeldTexts();
  AddLog(WriteLog("LARGE", 5000));
  const std::string large = Path("large.prj");
  Save(large);
  const size_t largeHeld = InternedText::HeldTexts() - held;

  Choose("FileNewProject");  // saved: no question
  AddLog(WriteLog("SMALL", 20));
  const std::string small = Path("small.prj");
  Save(small);
  const size_t smallHeld = InternedText::HeldTexts() - held;
  EXPECT_LT(smallHeld, 100u);

  dialogs_->ExpectOpenFiles({large});
  Choose("FileOpenProject");
  ASSERT_EQ(Project().messages.size(), 5000u);
  EXPECT_EQ(InternedText::HeldTexts(), held + largeHeld);
  dialogs_->ExpectOpenFiles({small});
  Choose("FileOpenProject");
  ASSERT_EQ(Project().messages.size(), 20u);
  EXPECT_EQ(InternedText::HeldTexts(), held + smallHeld);

  // A copy of the large project cut short names its texts before it ends.
  std::string bytes;
  {
    std::ifstream in(large, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::string damaged = Path("damaged.prj");
  std::ofstream(damaged, std::ios::binary) << bytes.substr(0, bytes.size() * 3 / 4);
  dialogs_->ExpectOpenFiles({damaged});
  dialogs_->ExpectMessage(ProjectFileError("damaged.prj").what());
  Choose("FileOpenProject");
  EXPECT_EQ(Project().messages.size(), 20u);
  EXPECT_EQ(InternedText::HeldTexts(), held + smallHeld);
}
