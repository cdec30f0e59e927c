/*
 * Exercises the changes log and the app services around it, with ScriptedDialogs recording what
 * would be shown. It covers how Add and AddEndOfLineIfNeeded place line ends, and that showing the
 * changes window hands over and empties a non-empty log but keeps it when the window throws. It
 * also covers the tooltip switch, the about prompt's buttons, and how ScriptedDialogs reports
 * mismatches.
 */
#include <gtest/gtest.h>

#include "core/shell/AppServices.h"

using namespace skein;

TEST(ChangesLog, LineEndRules) {
  struct Case {
    const char* name;
    // Capture-free lambdas convert to this plain function pointer, so each case's steps run on a
    // fresh log.
    void (*steps)(ChangesLog&);
    const char* expected;
  } cases[] = {
      {"empty text is an empty line", [](ChangesLog& l) { l.Add(""); }, "\n"},
      {"text ending in a line end leaves an empty line", [](ChangesLog& l) { l.Add("a\n"); }, "a\n\n"},
      {"end of line on an empty log adds nothing", [](ChangesLog& l) { l.AddEndOfLineIfNeeded(); }, ""},
      {"end of line adds one even after a line end",
       [](ChangesLog& l) {
         // Add ends its text with a line end, so the extra one here leaves an empty line: "a\n\n".
         l.Add("a");
         l.AddEndOfLineIfNeeded();
       },
       "a\n\n"},
      {"twice adds two",
       [](ChangesLog& l) {
         l.Add("a");
         l.AddEndOfLineIfNeeded();
         l.AddEndOfLineIfNeeded();
       },
       "a\n\n\n"},
  };
  for (const auto& c : cases) {
    ChangesLog log;
    c.steps(log);
    EXPECT_EQ(log.Text(), c.expected) << c.name;
  }
}

TEST(ChangesLog, WindowOpensOnlyForANonEmptyLogAndEmptiesIt) {
  AppState app;
  auto dialogs = std::make_shared<ScriptedDialogs>();
  app.dialogs = dialogs;
  ShowChangesWindow(app);
  EXPECT_TRUE(dialogs->changesShown.empty());

  app.changes.Add("Adding log file of format: Plain Text");
  app.changes.AddEndOfLineIfNeeded();
  ShowChangesWindow(app);
  ASSERT_EQ(dialogs->changesShown.size(), 1u);
  EXPECT_EQ(dialogs->changesShown[0], "Adding log file of format: Plain Text\n\n");
  EXPECT_TRUE(app.changes.Empty());

  // The previous showing emptied the log, so this call opens no second window.
  ShowChangesWindow(app);
  EXPECT_EQ(dialogs->changesShown.size(), 1u);
  // Verify returns an empty text when every expected dialog came and nothing unexpected was shown.
  EXPECT_EQ(dialogs->Verify(), "");
}

namespace {
// A window that cannot be made: the log must survive for the next showing.
class FailingDialogs : public ScriptedDialogs {
 public:
  // Throwing here lets the test check that the log is still there after ShowChangesWindow fails.
  void ShowChanges(TextBlocks&&) override { throw std::runtime_error("no window"); }
};
}  // namespace

TEST(ChangesLog, AFailedShowingKeepsTheLog) {
  AppState app;
  app.dialogs = std::make_shared<FailingDialogs>();
  app.changes.Add("x");
  EXPECT_THROW(ShowChangesWindow(app), std::runtime_error);
  // Add put the line end after "x", and the failed showing left it in place.
  EXPECT_EQ(app.changes.Text(), "x\n");
}

TEST(AppServices, TooltipIsShownUnlessSwitchedOff) {
  AppState app;
  auto dialogs = std::make_shared<ScriptedDialogs>();
  app.dialogs = dialogs;
  MyShowToolTip(app, "Minimum");
  // Once prefsHideTooltips is set, the second tooltip is not recorded.
  app.prefs.prefsHideTooltips = true;
  MyShowToolTip(app, "Minimum again");
  EXPECT_EQ(dialogs->toolTipsShown, std::vector<std::string>{"Minimum"});
}

TEST(AppServices, AboutBoxNamesTheVersionAndOffersTwoButtons) {
  // Whichever answer the about prompt gets, the captions are the same and no page is opened.
  for (PromptButton answer : {PromptButton::Action, PromptButton::Alternate, PromptButton::Cancel}) {
    AppState app;
    auto dialogs = std::make_shared<ScriptedDialogs>();
    app.dialogs = dialogs;
    // Queues the answer for the about prompt; Verify at the end checks that the prompt came.
    dialogs->ExpectPrompt("Tarnwick Skeinmap 0.1.8b3", answer);
    EXPECT_TRUE(_EditAboutTarnwickSkeinmap_Action(app));
    ASSERT_EQ(dialogs->promptsAsked.size(), 1u);
    const Prompt& about = dialogs->promptsAsked[0];
    EXPECT_EQ(about.actionCaption, "OK");
    EXPECT_EQ(about.cancelCaption, "");
    EXPECT_EQ(about.alternateCaption, "Visit Website");
    EXPECT_EQ(about.icon, Prompt::Icon::Note);
    // No information page is built in, so even "Visit Website" opens nothing.
    EXPECT_TRUE(dialogs->webPagesOpened.empty());
    EXPECT_EQ(dialogs->Verify(), "");
  }
}

TEST(ScriptedDialogs, ReportsWhatWasNotExpectedAndWhatNeverCame) {
  ScriptedDialogs d;
  // Expectations are queued in order, and the save dialog is third. So the prompt asked instead is
  // reported as unexpected, and the save dialog as never shown.
  d.ExpectMessage("Could not open settings");
  d.ExpectOpenFiles({"/logs/a.txt"});
  d.ExpectSaveFile("/p/x.prj");
  d.ShowMessage("Could not open settings");
  EXPECT_EQ(d.ChooseFilesToOpen("Add Data", {}, true), std::vector<std::string>{"/logs/a.txt"});
  Prompt save;
  save.message = "Save changes?";
  EXPECT_EQ(d.Ask(save), PromptButton::Cancel);  // a save dialog was due
  const std::string report = d.Verify();
  EXPECT_NE(report.find("expected a save dialog, got prompt \"Save changes?\""), std::string::npos) << report;
  EXPECT_NE(report.find("never shown: save dialog"), std::string::npos) << report;
  // A ScriptedDialogs with no expectations reports every message box it gets.
  ScriptedDialogs quiet;
  quiet.ShowMessage("surprise");
  EXPECT_EQ(quiet.Verify(), "unexpected message box \"surprise\"\n");
}

TEST(AppServices, ProcessActivityKeepsItsOptions) {
  // All 24 set bits of the options survive into the returned activity.
  EXPECT_EQ(BeginProcessActivity(0xFFFFFF, "Sync running").options, 0xFFFFFFu);
}
