// Renaming or deleting one callsign in every message, then recomputing the networks.

#include <gtest/gtest.h>

#include "core/editing/CallsignEdit.h"
#include "core/maintenance/MaintenanceFixture.h"
#include "core/platform/Random.h"
#include "core/shell/ScriptedDialogs.h"

namespace skein::test {
namespace {

class CallsignEditTest : public MaintenanceFixture {
 protected:
  CallsignEditTest() {
    state.rand = std::make_shared<RandomSource>(7);
    app.dialogs = dialogs;
    Message("ABC", "XYZ");
    Message("DEF", "ABC");
    Message("ABC", "ABC");
    Message("DEF", "XYZ");
    auto sounding = std::make_shared<SoundingClass>();
    sounding->fromCallsign = "ABC";
    project().soundings.push_back(sounding);
    auto loneTo = std::make_shared<LoneToClass>();
    loneTo->toCallsign = "ABC";
    project().loneTos.push_back(loneTo);
    Pair("ABC", "DEF");
  }

  // Soundings, lone TOs and pairs are never touched.
  void ExpectOtherRecordsKeepABC() {
    EXPECT_EQ(project().soundings[0]->fromCallsign, "ABC");
    EXPECT_EQ(project().loneTos[0]->toCallsign, "ABC");
    EXPECT_EQ(project().callsignPairsToMerge[0]->callsign1, "ABC");
  }

  std::vector<std::string> Members() {
    std::vector<std::string> all;
    for (const auto& n : project().networks)
      for (const auto& m : n->members) all.push_back(m);
    std::sort(all.begin(), all.end());
    return all;
  }

  std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
};

TEST_F(CallsignEditTest, OkRenamesToAndFromAndRecomputes) {
  const uint64_t generation = state.projectGeneration;
  EXPECT_TRUE(RenameCallsignInMessages(state, "ABC", "QRS"));
  EXPECT_EQ(MessagePairs(), (std::vector<std::string>{"QRS>XYZ", "DEF>QRS", "QRS>QRS", "DEF>XYZ"}));
  EXPECT_TRUE(project().dirty);
  // ABC stays in a network only through its callsign pair with DEF.
  EXPECT_EQ(Members(), (std::vector<std::string>{"ABC", "DEF", "QRS", "XYZ"}));
  EXPECT_GT(state.projectGeneration, generation);
  ExpectOtherRecordsKeepABC();
}

TEST_F(CallsignEditTest, OkKeepsTheTextAsTypedAndJoinsAnExistingCallsign) {
  EXPECT_TRUE(RenameCallsignInMessages(state, "ABC", "qrs "));
  EXPECT_EQ(project().messages[0]->fromCallsign, "qrs ");
  EXPECT_TRUE(RenameCallsignInMessages(state, "qrs ", "XYZ"));
  EXPECT_EQ(MessagePairs(), (std::vector<std::string>{"XYZ>XYZ", "DEF>XYZ", "XYZ>XYZ", "DEF>XYZ"}));
  EXPECT_EQ(Members(), (std::vector<std::string>{"ABC", "DEF", "XYZ"}));
}

TEST_F(CallsignEditTest, OkWithAnEmptyTextChangesNothingAndRunsNoChain) {
  EXPECT_FALSE(RenameCallsignInMessages(state, "ABC", ""));
  EXPECT_EQ(MessagePairs(), (std::vector<std::string>{"ABC>XYZ", "DEF>ABC", "ABC>ABC", "DEF>XYZ"}));
  EXPECT_FALSE(project().dirty);
  EXPECT_TRUE(project().networks.empty());
}

TEST_F(CallsignEditTest, OkWithTheSameTextStillRecomputes) {
  EXPECT_TRUE(RenameCallsignInMessages(state, "ABC", "ABC"));
  EXPECT_EQ(MessagePairs(), (std::vector<std::string>{"ABC>XYZ", "DEF>ABC", "ABC>ABC", "DEF>XYZ"}));
  EXPECT_TRUE(project().dirty);
  EXPECT_FALSE(project().networks.empty());
}

TEST_F(CallsignEditTest, DeleteRemovesEveryMessageOfTheCallsignAdjacentOnesIncluded) {
  DeleteCallsignMessages(state, "ABC");
  EXPECT_EQ(MessagePairs(), (std::vector<std::string>{"DEF>XYZ"}));
  EXPECT_TRUE(project().dirty);
  EXPECT_EQ(Members(), (std::vector<std::string>{"ABC", "DEF", "XYZ"}));
  ExpectOtherRecordsKeepABC();

  // A callsign no message holds: nothing removed, the chain still runs.
  project().dirty = false;
  DeleteCallsignMessages(state, "NONE");
  EXPECT_EQ(MessagePairs(), (std::vector<std::string>{"DEF>XYZ"}));
  EXPECT_TRUE(project().dirty);
}

}  // namespace
}  // namespace skein::test
