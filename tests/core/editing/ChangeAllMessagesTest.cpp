#include "core/editing/ChangeAllMessages.h"

#include "core/editing/EmptyCallsign.h"
#include "core/lists/ListsFixture.h"
#include "core/shell/ScriptedDialogs.h"

namespace skein::test {
namespace {

class ChangeAllTest : public ListsTest {
 protected:
  ChangeAllTest() { app.dialogs = dialogs; }
  Texts Messages() {
    Texts t;
    for (const auto& m : project().messages) t.push_back(m->fromCallsign + ">" + m->toCallsign);
    return t;
  }
  std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
};

TEST_F(ChangeAllTest, ReplacesEveryToAndFromFieldAndReportsTheCount) {
  AddMessage("XYZ", "ABC");
  AddMessage("ABC", "DEF");
  AddMessage("ABC", "ABC");
  AddMessage("XYZ", "DEF");
  AddSounding("ABC", 7000, "USB", {1});
  AddLoneTo("ABC", 7000, "USB", {1});
  project().callsignPairsToMerge.push_back(std::make_shared<CallsignPairClass>(CallsignPairClass{"ABC", "DEF"}));
  Analyse();

  dialogs->ExpectMessage("Changed 4 instance(s) of ABC to QRS");
  ChangeAllMessagesOfCallsign(state, "ABC", "QRS");
  EXPECT_EQ(Messages(), (Texts{"QRS>XYZ", "DEF>QRS", "QRS>QRS", "DEF>XYZ"}));
  EXPECT_TRUE(project().dirty);
  EXPECT_EQ(project().soundings[0]->fromCallsign, "ABC");
  EXPECT_EQ(project().loneTos[0]->toCallsign, "ABC");
  EXPECT_EQ(project().callsignPairsToMerge[0]->callsign1, "ABC");
  EXPECT_EQ(state.ListboxInput.Cell(0, 3), "ABC");  // until the next analysis run

  dialogs->ExpectMessage("No instances of ABC found ");
  ChangeAllMessagesOfCallsign(state, "ABC", "QRS");

  // The same text in and out: reported, but nothing changed to save.
  project().dirty = false;
  dialogs->ExpectMessage("Changed 2 instance(s) of DEF to DEF");
  ChangeAllMessagesOfCallsign(state, "DEF", "DEF");
  EXPECT_FALSE(project().dirty);

  dialogs->ExpectMessage("No instances of  found ");
  ChangeAllMessagesOfCallsign(state, "", "QRS");
  EXPECT_EQ(dialogs->Verify(), "");
}

// No message is left without a station: an empty new callsign is refused with a message
// and nothing changes; a new callsign of blanks is stored as typed, as the rename dialogs do.
TEST_F(ChangeAllTest, AnEmptyNewCallsignIsRefused) {
  AddMessage("XYZ", "ABC");
  AddMessage("ABC", "DEF");
  Analyse();
  for (const char* old : {"XYZ", ""}) {
    dialogs->ExpectMessage(kEmptyCallsignRefused);
    ChangeAllMessagesOfCallsign(state, old, "");
  }
  EXPECT_EQ(Messages(), (Texts{"ABC>XYZ", "DEF>ABC"}));
  EXPECT_FALSE(project().dirty);

  dialogs->ExpectMessage("Changed 1 instance(s) of XYZ to  ");
  ChangeAllMessagesOfCallsign(state, "XYZ", " ");
  EXPECT_EQ(Messages(), (Texts{"ABC> ", "DEF>ABC"}));
  EXPECT_EQ(dialogs->Verify(), "");
}

}  // namespace
}  // namespace skein::test
