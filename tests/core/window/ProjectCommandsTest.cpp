/*
 * Tests the project commands: closing, saving, New, Open, Open Last and Add Data. Each test runs
 * them against a WindowState whose dialogs are scripted. The fixture gives every test a fresh data
 * set, a seeded random source and an empty folder of its own, so files from earlier runs cannot
 * satisfy the file checks. Each test queues the answers it expects the dialogs to give before it
 * calls a command. TearDown then fails the test if any queued answer was left unused. Results are
 * checked through the project's fields, the window's tables and title, the preferences and the
 * files written.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/diagram/NodePositionsFile.h"
#include "core/maintenance/RecomputeChains.h"
#include "core/model/ProjectFile.h"
#include "core/platform/Files.h"
#include "core/shell/AppState.h"
#include "core/shell/PreferencesFile.h"
#include "core/shell/ScriptedDialogs.h"
#include "core/state/WindowState.h"
#include "core/window/ProjectCommands.h"

using namespace skein;

namespace {

// The exact question every unsaved-changes prompt must carry; the tests queue answers against this
// text.
constexpr char kSavePrompt[] = "Do you want to save changes to this document before closing?";

// Resolves a fixture log under the build-configured fixtures root, in its import subfolder.
std::string Fixture(const std::string& name) { return std::string(SKEINMAP_FIXTURES) + "/import/" + name; }

class ProjectCommandsTest : public ::testing::Test {
 protected:
  // The dialogs must be shared with the app before any command runs, since commands reach them
  // through the app. The frequency-nets box is switched off so that network building here depends
  // only on callsigns. The folder is removed and then recreated, so a file left by an earlier run
  // cannot pass a FileExists check.
  ProjectCommandsTest() : state(app) {
    app.dialogs = dialogs;
    state.theDataSet = MakeNewDataSet();
    state.rand = std::make_shared<RandomSource>(7);
    state.removeUnusedNodesDict =
        std::make_shared<std::unordered_map<std::string, std::shared_ptr<NetworkDiagramNodeClass>>>();
    state.title = kWindowTitle;
    state.CheckBoxAddFrequencyNets.SetValue(false);
    folder = std::filesystem::path(SKEINMAP_BUILD_DIR) / "project-commands-test" /
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }

  // Verify returns an empty string only when every scripted expectation was used, so a command
  // that skipped a dialog fails here.
  void TearDown() override { EXPECT_EQ(dialogs->Verify(), ""); }

  std::string Path(const std::string& name) const { return (folder / name).string(); }

  void AddMessage(const std::string& from, const std::string& to, double frequency = 7000) {
    auto m = std::make_shared<MessageClass>();
    m->fromCallsign = from;
    m->toCallsign = to;
    m->frequency = frequency;
    m->mode = "USB";
    // Timestamps rise by 600 for each message already present; for example, the third message
    // added gets 3.8e9 + 1200.
    m->timestamp = 3.8e9 + static_cast<double>(state.Project().messages.size()) * 600;
    state.Project().messages.push_back(m);
  }

  // Two networks, {A, B, C} and {D, E}, with their tables, marked changed.
  void MakeChangedProject() {
    AddMessage("A", "B");
    AddMessage("B", "C");
    AddMessage("D", "E", 8000);
    // Builds the networks, then drains the change log so that later checks of shown changes see
    // only the command under test. Dirty is set by hand so that close, New and Open must ask.
    RunProjectChain(state);
    app.changes.Take();
    state.Project().dirty = true;
  }

  // Renders each network as "name: m1 m2 ...", in network and member order, so two states can be
  // compared as plain strings.
  std::vector<std::string> Networks() const {
    std::vector<std::string> texts;
    for (const auto& n : state.theDataSet->networks) {
      std::string t = n->name + ":";
      for (const auto& m : n->members) t += " " + m;
      texts.push_back(t);
    }
    return texts;
  }

  AppState app;
  std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
  WindowState state;
  std::filesystem::path folder;
};

}  // namespace

// ---- the unsaved-changes prompt ----

TEST_F(ProjectCommandsTest, ClosingAsksOnlyForAChangedProjectAndKeepsItWhenTheSaveDoesNotHappen) {
  // One row per answer to the prompt: the starting dirty flag, the dialog script fed the target
  // path, and what must hold afterwards.
  struct Case {
    const char* what;
    bool dirty;
    std::function<void(ScriptedDialogs&, const std::string& path)> script;
    bool keepsWindowOpen;
    bool dirtyAfter;
    bool fileWritten;
  };
  const Case cases[] = {
      {"unchanged", false, [](ScriptedDialogs&, const std::string&) {}, false, false, false},
      {"cancel", true, [](ScriptedDialogs& d, const std::string&) { d.ExpectPrompt(kSavePrompt, PromptButton::Cancel); },
       true, true, false},
      {"save, save dialog cancelled", true,
       [](ScriptedDialogs& d, const std::string&) {
         d.ExpectPrompt(kSavePrompt, PromptButton::Action);
         d.ExpectSaveFile("");
       },
       true, true, false},
      {"don't save", true,
       [](ScriptedDialogs& d, const std::string&) { d.ExpectPrompt(kSavePrompt, PromptButton::Alternate); }, false, true,
       false},
      {"save to a chosen file", true,
       [](ScriptedDialogs& d, const std::string& path) {
         d.ExpectPrompt(kSavePrompt, PromptButton::Action);
         d.ExpectSaveFile(path);
       },
       false, false, true},
  };
  // Each case starts from a new one-message project, so one case's saved path or title cannot leak
  // into the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    state.theDataSet = MakeNewDataSet();
    state.title = kWindowTitle;
    AddMessage("A", "B");
    state.Project().dirty = c.dirty;
    // Kept to prove that closing never swaps the data set, whether or not it saves.
    const auto before = state.theDataSet;
    const std::string path = Path(std::string(c.what) + ".prj");
    c.script(*dialogs, path);
    // A true result means the window must stay open.
    EXPECT_EQ(Event_CancelClose(state), c.keepsWindowOpen);
    EXPECT_EQ(state.theDataSet, before);
    EXPECT_EQ(state.Project().dirty, c.dirtyAfter);
    EXPECT_EQ(FileExists(path), c.fileWritten);
    // Only a save that really wrote the file may bind the project to that path and put the file
    // name in the title.
    EXPECT_EQ(state.Project().ourFolderItem, c.fileWritten ? path : "");
    EXPECT_EQ(state.title, c.fileWritten ? std::string(kWindowTitle) + " " + FileNameOf(path) : kWindowTitle);
    EXPECT_EQ(dialogs->Verify(), "");
  }
  // The unchanged case asks nothing, so the first prompt recorded belongs to the cancel case.
  const Prompt& asked = dialogs->promptsAsked.front();
  EXPECT_EQ(asked.explanation, "If you don't save, your changes will be lost. ");
  EXPECT_EQ(asked.actionCaption, "Save");
  EXPECT_EQ(asked.alternateCaption, "Don't Save");
  EXPECT_EQ(asked.cancelCaption, "Cancel");
  EXPECT_EQ(asked.icon, Prompt::Icon::Caution);
}

// ---- saving ----

TEST_F(ProjectCommandsTest, FirstSaveAsksForAFileLaterSavesWriteToIt) {
  MakeChangedProject();
  const std::string path = Path("first.prj");
  dialogs->ExpectSaveFile(path);
  // The menu action returns false here even though the save went through; the checks below prove
  // the file and state.
  EXPECT_FALSE(_FileSaveProject_Action(state));
  EXPECT_FALSE(state.Project().dirty);
  EXPECT_EQ(state.title, "Tarnwick Skeinmap first.prj");
  EXPECT_EQ(app.prefs.prefsLastUsedFilePath, path);
  EXPECT_EQ(LoadProject(path)->messages.size(), 3u);

  // No dialog the second time, also for an unchanged project.
  AddMessage("E", "F");
  // With a file already bound, saving writes straight to it with no save dialog; the second call
  // proves this also holds for an unchanged project.
  EXPECT_TRUE(DoSaveDataset(state));
  EXPECT_EQ(LoadProject(path)->messages.size(), 4u);
  EXPECT_TRUE(DoSaveDataset(state));
}

// A symlink is planted at the path plus ".tmp-save" before each kind of write. The write must
// neither follow it into the victim nor remove it. It must still leave a regular, non-empty file
// at the real path.
TEST_F(ProjectCommandsTest, EveryFileWeWriteLeavesALinkPlantedAtTheOldTemporaryNameAlone) {
  MakeChangedProject();
  std::ofstream(Path("victim")) << "precious";
  struct Case {
    const char* file;
    std::string path;
    std::function<void()> write;
  } cases[] = {
      {"project", Path("shared.prj"),
       [&] {
         dialogs->ExpectSaveFile(Path("shared.prj"));
         EXPECT_FALSE(_FileSaveProject_Action(state));
       }},
      {"preferences", PreferencesFilePath(folder.string()), [&] { WritePreferencesFile(folder.string(), app.prefs); }},
      {"node positions", Path("positions.txt"), [&] { SaveNodePositions(state, Path("positions.txt")); }},
  };
  for (const auto& c : cases) {
    // The preferences path may lie in a subfolder that does not exist yet.
    std::filesystem::create_directories(std::filesystem::path(c.path).parent_path());
    const std::string planted = c.path + ".tmp-save";
    std::filesystem::create_symlink(Path("victim"), planted);
    c.write();
    EXPECT_EQ(ReadWholeFile(Path("victim")), "precious") << c.file;
    EXPECT_EQ(std::filesystem::read_symlink(planted), Path("victim")) << c.file;
    EXPECT_FALSE(std::filesystem::is_symlink(c.path)) << c.file;
    EXPECT_NE(ReadWholeFile(c.path), "") << c.file;
  }
  EXPECT_EQ(LoadProject(Path("shared.prj"))->messages.size(), 3u);
  EXPECT_FALSE(state.Project().dirty);
}

TEST_F(ProjectCommandsTest, AFailedSaveIsNamedAndStopsWhatAskedForIt) {
  MakeChangedProject();
  std::ofstream(Path("plain-file")) << "x";
  // The parent is a regular file, so the write fails with "Not a directory" and the message must
  // name the full path.
  const std::string path = Path("plain-file") + "/cannot.prj";  // a folder that is a file
  const std::string failure = "The file \"" + path + "\" could not be written: Not a directory.";
  const auto project = state.theDataSet;

  dialogs->ExpectSaveFile(path);
  dialogs->ExpectMessage(failure);
  EXPECT_FALSE(DoSaveDataset(state));
  // Checked on the kept pointer, since the save must not change which data set is current.
  EXPECT_EQ(project->ourFolderItem, "");  // never written there, so not its file

  // When the save chosen at the prompt fails, closing is called off and the window stays open.
  dialogs->ExpectPrompt(kSavePrompt, PromptButton::Action);
  dialogs->ExpectSaveFile(path);
  dialogs->ExpectMessage(failure);
  EXPECT_TRUE(Event_CancelClose(state));

  dialogs->ExpectPrompt(kSavePrompt, PromptButton::Action);
  dialogs->ExpectSaveFile(path);
  dialogs->ExpectMessage(failure);
  // New likewise stops after the failed save, so the changed project is not thrown away.
  _FileNewProject_Action(state);

  // A project with a file whose folder went away fails the same way, and keeps its file.
  project->ourFolderItem = Path("gone/kept.prj");
  dialogs->ExpectPrompt(kSavePrompt, PromptButton::Action);
  dialogs->ExpectMessage("The file \"" + Path("gone/kept.prj") + "\" could not be written: No such file or directory.");
  _FileOpenProject_Action(state);  // stops before its open dialog

  // After all four failed saves the project, its dirty flag, its bound path, the title, the
  // last-used path and the network menu are all unchanged.
  EXPECT_EQ(state.theDataSet, project);
  EXPECT_TRUE(project->dirty);
  EXPECT_EQ(project->ourFolderItem, Path("gone/kept.prj"));
  EXPECT_EQ(state.title, kWindowTitle);
  EXPECT_EQ(app.prefs.prefsLastUsedFilePath, "");
  EXPECT_EQ(state.PopupMenuNetworks.RowCount(), 2);
}

// ---- New Project ----

TEST_F(ProjectCommandsTest, NewProjectEmptiesEveryTableAndTheTitle) {
  MakeChangedProject();
  // Fills every table, the status label, the node dictionary and the change log, so the test can
  // check that New clears each one.
  state.title = "Tarnwick Skeinmap old.prj";
  state.LabelStatus.SetText("Frequencies: 7000.0 USB kHz ");
  state.ListboxNetworkInfo.AddRow({"A", "0", "1"});
  state.ListboxFrequenciesForNetwork.AddRow({"7000.0 USB", "2"});
  (*state.removeUnusedNodesDict)["A"] = std::make_shared<NetworkDiagramNodeClass>();
  app.changes.Add("pending line");
  ASSERT_GT(state.ListboxInput.RowCount(), 0);

  // Alternate is the "Don't Save" answer.
  dialogs->ExpectPrompt(kSavePrompt, PromptButton::Alternate);
  EXPECT_TRUE(_FileNewProject_Action(state));

  EXPECT_TRUE(state.Project().messages.empty());
  EXPECT_TRUE(state.Project().networks.empty());
  EXPECT_FALSE(state.Project().dirty);
  EXPECT_EQ(state.Project().ourFolderItem, "");
  for (const ListBox* list : {&state.ListboxInput, &state.ListboxNetworks, &state.ListboxNetworkInfo,
                              &state.ListboxFrequenciesForNetwork, &state.ListboxCallsigns, &state.ListboxToCallsigns,
                              &state.ListboxFromCallsigns, &state.ListboxNetworkMatrix}) {
    EXPECT_EQ(list->RowCount(), 0) << list->Name();
  }
  EXPECT_EQ(state.PopupMenuNetworks.RowCount(), 0);
  EXPECT_EQ(state.LabelStatus.Text(), "");
  EXPECT_EQ(state.title, "Tarnwick Skeinmap");
  EXPECT_TRUE(state.removeUnusedNodesDict->empty());
  // New shows the change log once: the pending line plus the line end that network building adds.
  ASSERT_EQ(dialogs->changesShown.size(), 1u);
  // Network building closes its run with a line end of its own.
  EXPECT_EQ(dialogs->changesShown[0], "pending line\n\n");
}

TEST_F(ProjectCommandsTest, NewProjectWithSaveWritesTheOldProjectToItsFileFirst) {
  MakeChangedProject();
  const std::string path = Path("kept.prj");
  // Binding a path first means the Save answer writes there with no save dialog.
  state.Project().ourFolderItem = path;
  dialogs->ExpectPrompt(kSavePrompt, PromptButton::Action);
  _FileNewProject_Action(state);
  EXPECT_EQ(LoadProject(path)->messages.size(), 3u);
  EXPECT_TRUE(state.Project().messages.empty());
  EXPECT_EQ(app.prefs.prefsLastUsedFilePath, path);  // New keeps the way back
  EXPECT_EQ(state.title, kWindowTitle);
}

// ---- opening ----

TEST_F(ProjectCommandsTest, OpenReadsTheProjectAndBuildsItsNetworksAgain) {
  MakeChangedProject();
  const std::vector<std::string> networks = Networks();
  const std::string path = Path("round.prj");
  dialogs->ExpectSaveFile(path);
  ASSERT_TRUE(DoSaveDataset(state));

  // The project was just saved and so is clean, which is why no prompt is queued.
  _FileNewProject_Action(state);  // saved, so no question
  app.changes.Take();
  (*state.removeUnusedNodesDict)["A"] = std::make_shared<NetworkDiagramNodeClass>();
  app.prefs.prefsLastUsedFilePath.clear();
  const size_t shownBefore = dialogs->changesShown.size();
  dialogs->ExpectOpenFiles({path});
  EXPECT_TRUE(_FileOpenProject_Action(state));

  EXPECT_EQ(Networks(), networks);
  EXPECT_EQ(state.Project().ourFolderItem, path);
  EXPECT_FALSE(state.Project().dirty);
  EXPECT_EQ(state.title, "Tarnwick Skeinmap round.prj");
  EXPECT_EQ(app.prefs.prefsLastUsedFilePath, path);
  EXPECT_TRUE(state.removeUnusedNodesDict->empty());
  // One input row for each of the three saved messages.
  EXPECT_EQ(state.ListboxInput.RowCount(), 3);
  EXPECT_EQ(state.PopupMenuNetworks.RowCount(), 2);
  EXPECT_EQ(state.PopupMenuNetworks.ListIndex(), 0);
  // Open does not show the log; what its chain logs waits for the next command that does.
  EXPECT_EQ(dialogs->changesShown.size(), shownBefore);
}

// Before the save, the chain sees four members: K1, the two long callsigns and K2. After
// reopening, the two long callsigns count as one member, so three remain. The test checks that no
// member is listed twice and that node and member counts still match, also after the networks are
// rebuilt.
TEST_F(ProjectCommandsTest, TwoLongCallsignsSharingTheirFirst255BytesAreOneMemberAfterReopening) {
  const std::string shared(255, 'L');
  AddMessage("K1", shared + "-ONE");
  AddMessage(shared + "-ONE", shared + "-TWO");
  AddMessage(shared + "-TWO", "K2");
  RunProjectChain(state);
  ASSERT_EQ(state.Project().networks.size(), 1u);
  ASSERT_EQ(state.Project().networks[0]->members.size(), 4u);
  const std::string path = Path("long.prj");
  dialogs->ExpectSaveFile(path);
  ASSERT_TRUE(DoSaveDataset(state));

  dialogs->ExpectOpenFiles({path});
  EXPECT_TRUE(_FileOpenProject_Action(state));
  // Returns false on a repeated member in any network, or when a network's node count differs from
  // its member count.
  const auto membersOnce = [&] {
    for (const auto& network : state.Project().networks) {
      std::vector<std::string> members(network->members.begin(), network->members.end());
      std::sort(members.begin(), members.end());
      if (std::adjacent_find(members.begin(), members.end()) != members.end()) return false;
      if (network->nodes.size() != network->members.size()) return false;
    }
    return true;
  };
  EXPECT_TRUE(membersOnce()) << ::testing::PrintToString(Networks());
  ASSERT_EQ(state.Project().networks.size(), 1u);
  EXPECT_EQ(state.Project().networks[0]->members.size(), 3u);
  DoUpdateNetworks(state);
  EXPECT_TRUE(membersOnce()) << ::testing::PrintToString(Networks());
}

TEST_F(ProjectCommandsTest, OpenWithACancelledSaveShowsNoOpenDialog) {
  MakeChangedProject();
  const auto project = state.theDataSet;
  dialogs->ExpectPrompt(kSavePrompt, PromptButton::Action);
  dialogs->ExpectSaveFile("");
  // The open command returns true even though the cancelled save stopped it before its open
  // dialog.
  EXPECT_TRUE(_FileOpenProject_Action(state));
  EXPECT_EQ(state.theDataSet, project);
  EXPECT_TRUE(project->dirty);
}

TEST_F(ProjectCommandsTest, OpenLastWithNoUsablePathDoesNothingAndWithAGoneFileSaysSo) {
  MakeChangedProject();
  state.Project().dirty = false;
  const auto project = state.theDataSet;
  // An empty path and the bare name "x" both leave the project as it is and show no message; none
  // is queued.
  for (const char* path : {"", "x"}) {
    app.prefs.prefsLastUsedFilePath = path;
    EXPECT_TRUE(_FileOpenLastProject_Action(state));
    EXPECT_EQ(state.theDataSet, project);
  }
  app.prefs.prefsLastUsedFilePath = Path("gone.prj");
  // The message uses the file name only, not the full path, and the stored path is kept
  // afterwards.
  dialogs->ExpectMessage("gone.prj does not exist");
  EXPECT_TRUE(_FileOpenLastProject_Action(state));
  EXPECT_EQ(state.theDataSet, project);
  EXPECT_EQ(app.prefs.prefsLastUsedFilePath, Path("gone.prj"));
  EXPECT_EQ(state.PopupMenuNetworks.RowCount(), 2);
}

TEST_F(ProjectCommandsTest, ADamagedFileIsNamedAndTheOpenProjectStays) {
  MakeChangedProject();
  const std::string good = Path("good.prj");
  dialogs->ExpectSaveFile(good);
  ASSERT_TRUE(DoSaveDataset(state));
  const std::string bytes = ReadWholeFile(good);
  const std::string damaged = Path("damaged.prj");
  // A truncated copy of a valid save: the first half of its bytes.
  std::ofstream(damaged, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  const auto project = state.theDataSet;
  const std::vector<std::string> networks = Networks();
  // The expected text comes from the error type itself, built for the damaged file's name.
  const std::string message = ProjectFileError("damaged.prj").what();

  dialogs->ExpectOpenFiles({damaged});
  dialogs->ExpectMessage(message);
  _FileOpenProject_Action(state);

  app.prefs.prefsLastUsedFilePath = damaged;
  dialogs->ExpectMessage(message);
  _FileOpenLastProject_Action(state);

  EXPECT_EQ(state.theDataSet, project);
  EXPECT_EQ(Networks(), networks);
  // Both failed opens keep the old project, its networks, its title and its tables.
  EXPECT_EQ(state.title, "Tarnwick Skeinmap good.prj");
  EXPECT_EQ(state.PopupMenuNetworks.RowCount(), 2);
  EXPECT_EQ(state.ListboxInput.RowCount(), 3);
}

// ---- Add Data ----

TEST_F(ProjectCommandsTest, CancellingAddDataChangesNothing) {
  MakeChangedProject();
  state.Project().dirty = false;
  app.changes.Add("pending");
  // An empty file list is how a cancelled open dialog is scripted. The pending log line must stay
  // unshown and the project must stay clean.
  dialogs->ExpectOpenFiles({});
  EXPECT_TRUE(_FileAddData_Action(state));
  EXPECT_FALSE(state.Project().dirty);
  EXPECT_EQ(app.changes.Text(), "pending\n");
  EXPECT_TRUE(dialogs->changesShown.empty());
}

TEST_F(ProjectCommandsTest, FilesOfNoKnownFormatStillRunTheChainAndMarkTheProject) {
  dialogs->ExpectOpenFiles({Fixture("not-a-log.txt")});
  EXPECT_TRUE(_FileAddData_Action(state));
  ASSERT_EQ(dialogs->changesShown.size(), 1u);
  // The log is shown once even though no file was added, and the change log is drained afterwards.
  EXPECT_EQ(dialogs->changesShown[0], "Invalid log file format: not-a-log.txt\n\n\n");
  EXPECT_TRUE(state.Project().dirty);
  EXPECT_TRUE(app.changes.Empty());
}

TEST_F(ProjectCommandsTest, AddDataShowsTheSameNetworkAgainByName) {
  MakeChangedProject();
  // Selects the second network by its name, so the test can check the menu shows that name again
  // once new data adds a third network.
  state.PopupMenuNetworks.SelectRowWithValue(state.Project().networks[1]->name);
  const std::string shown = state.PopupMenuNetworks.Text();
  dialogs->ExpectOpenFiles({Fixture("kiwisdr.txt")});
  _FileAddData_Action(state);
  EXPECT_EQ(state.PopupMenuNetworks.Text(), shown);
  EXPECT_EQ(state.PopupMenuNetworks.RowCount(), 3);
}

TEST_F(ProjectCommandsTest, AnUnreadableFileIsNamedAndSkippedAndTheChainRunsOnTheRest) {
  const std::string missing = Path("missing.txt");
  // The missing file sits between two readable fixtures. It gets its own message and is skipped,
  // and each of the other two adds one message.
  dialogs->ExpectOpenFiles({Fixture("kiwisdr.txt"), missing, Fixture("plain.txt")});
  dialogs->ExpectMessage("The file \"" + missing + "\" could not be opened.");
  EXPECT_TRUE(_FileAddData_Action(state));

  // Both readable files are in, and the tables show them.
  EXPECT_EQ(state.Project().messages.size(), 2u);
  EXPECT_EQ(state.ListboxInput.RowCount(), 2);
  EXPECT_GE(state.PopupMenuNetworks.RowCount(), 1);
  EXPECT_TRUE(state.Project().dirty);
  ASSERT_EQ(dialogs->changesShown.size(), 1u);
  // rfind with position 0 returns 0 only when the shown text begins with this string, so this is a
  // prefix check.
  EXPECT_EQ(dialogs->changesShown[0].rfind("Adding log file of format: KiwiSDR\n\nCould not read log file: missing.txt\n\n"
                                           "Adding log file of format: Plain Text\n\n", 0),
            0u)
      << dialogs->changesShown[0];
  // Nothing of this command is left over for the next changes window.
  EXPECT_TRUE(app.changes.Empty());
}
