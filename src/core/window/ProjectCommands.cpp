#include "core/window/ProjectCommands.h"

#include <exception>
#include <memory>

#include "core/import/LogImporter.h"
#include "core/maintenance/MergeNetworks.h"
#include "core/maintenance/NetworkMenu.h"
#include "core/maintenance/Orphans.h"
#include "core/maintenance/RecomputeChains.h"
#include "core/maintenance/RemoveUnused.h"
#include "core/model/ProjectFile.h"
#include "core/networks/BuildNetworks.h"
#include "core/networks/BuildNetworksByFrequency.h"
#include "core/platform/Files.h"
#include "core/platform/Text.h"
#include "core/shell/AppServices.h"
#include "core/state/ChainOverlap.h"
#include "core/state/WindowState.h"
#include "core/tables/ClearTables.h"
#include "core/tables/FinalizeTables.h"
#include "core/tables/UpdateTables.h"

namespace skein {

namespace {

std::string TitleFor(const std::string& path) { return std::string(kWindowTitle) + " " + FileNameOf(path); }

// The one way a project becomes the open one: nothing of the project it replaces (set-aside
// nodes, the clicked node, the drawn edges, record caches) may carry over into it.
void InstallProject(WindowState& state, std::shared_ptr<DataSetClass> project) {
  state.theDataSet = std::move(project);
  ForgetRemovedNodes(state);
  state.clickedNode.reset();
  state.lineCoordinates = {};
  // Caches of the project that goes would hold its records and members until next used.
  state.networkViewIndex.reset();
  state.callsignKeyIndex.reset();
  state.messagePairIndex.reset();
  ++state.projectGeneration;
}

// The views of the project it replaces go before the chain fills them again; a project
// without networks would otherwise leave the old members and matrix on show.
void ClearProjectViews(WindowState& state) {
  ClearAllListboxes(state);
  state.LabelStatus.SetText("");
}

// Reads and installs the file, or names it in a message box; true when installed.
bool OpenOrReport(WindowState& state, const std::string& path) {
  try {
    LoadDataSet(state, path);
    return true;
  } catch (const ProjectFileError& e) {
    state.app.dialogs->ShowMessage(e.what());
  } catch (const FileError& e) {
    state.app.dialogs->ShowMessage(e.what());
  }
  return false;
}

void OpenProjectFile(WindowState& state, const std::string& path) {
  if (!OpenOrReport(state, path)) return;
  ClearProjectViews(state);
  RunProjectChain(state);
}

}  // namespace

void RunAddDataChain(WindowState& state) {
  ChainOverlap overlap(state);
  UpdateTables(state);
  if (state.CheckBoxAddFrequencyNets.Value()) {
    BuildNetworksByFrequency(state);
    FinalizeTables(state, &overlap);
    CheckForOrphanCallsigns(state);
  } else {
    BuildNetworks(state);
    FinalizeTables(state, &overlap);
    CheckForOrphanCallsigns(state);
    LookForNetworksToCombineAfterFinalizing(state);
  }
  SetNetworkPopupMenu(state);
}

void SaveDataSet(WindowState& state) {
  DataSetClass& project = state.Project();
  if (project.ourFolderItem.empty()) return;
  const std::string path = project.ourFolderItem;
  SaveProject(project, path);
  state.title = TitleFor(path);
  state.app.prefs.prefsLastUsedFilePath = path;
}

void LoadDataSet(WindowState& state, const std::string& path) {
  // Read in full before anything changes: a damaged file costs nothing.
  std::shared_ptr<DataSetClass> project = LoadProject(path);
  InstallProject(state, std::move(project));
  state.title = TitleFor(path);
  state.app.prefs.prefsLastUsedFilePath = path;
}

bool DoSaveDataset(WindowState& state) {
  DataSetClass& project = state.Project();
  const bool chosenNow = project.ourFolderItem.empty();
  if (chosenNow) {
    const std::string path =
        state.app.dialogs->ChooseFileToSave("Save project file as", "Untitled.prj", state.app.projectType);
    if (path.empty()) return false;
    project.ourFolderItem = path;
  }
  try {
    SaveDataSet(state);
    return true;
  } catch (const FileError& e) {
    // A file that was never written is not the project's file.
    if (chosenNow) project.ourFolderItem.clear();
    state.app.dialogs->ShowMessage(e.what());
    return false;
  }
}

bool AskToSaveChanges(WindowState& state) {
  if (!state.theDataSet || !state.theDataSet->dirty) return true;
  Prompt prompt;
  prompt.icon = Prompt::Icon::Caution;
  prompt.message = "Do you want to save changes to this document before closing?";
  prompt.explanation = "If you don't save, your changes will be lost. ";
  prompt.actionCaption = "Save";
  prompt.cancelCaption = "Cancel";
  prompt.alternateCaption = "Don't Save";
  switch (state.app.dialogs->Ask(prompt)) {
    case PromptButton::Action:
      return DoSaveDataset(state);
    case PromptButton::Alternate:
      return true;
    case PromptButton::Cancel:
      break;
  }
  return false;
}

bool Event_CancelClose(WindowState& state) { return !AskToSaveChanges(state); }

bool _FileNewProject_Action(WindowState& state) {
  if (!AskToSaveChanges(state)) return true;
  InstallProject(state, MakeNewDataSet());
  state.title = kWindowTitle;
  ClearAllListboxes(state);
  RunProjectChain(state);
  state.ListboxNetworkInfo.DeleteAllRows();
  state.ListboxFrequenciesForNetwork.DeleteAllRows();
  state.LabelStatus.SetText("");
  ShowChangesWindow(state.app);
  state.title = kWindowTitle;
  return true;
}

bool _FileOpenProject_Action(WindowState& state) {
  if (!AskToSaveChanges(state)) return true;
  const std::vector<std::string> chosen =
      state.app.dialogs->ChooseFilesToOpen("Select project file", {state.app.projectType}, false);
  if (chosen.empty() || chosen.front().empty()) return true;
  OpenProjectFile(state, chosen.front());
  return true;
}

bool _FileOpenLastProject_Action(WindowState& state) {
  if (!AskToSaveChanges(state)) return true;
  const std::string path = state.app.prefs.prefsLastUsedFilePath;
  if (CharLength(path) < 2) return true;
  if (!FileExists(path)) {
    state.app.dialogs->ShowMessage(FileNameOf(path) + " does not exist");
    return true;
  }
  OpenProjectFile(state, path);
  return true;
}

bool _FileSaveProject_Action(WindowState& state) {
  DoSaveDataset(state);
  return false;
}

void AddData(WindowState& state, const std::vector<std::string>& files) {
  const std::string shown = state.PopupMenuNetworks.Text();
  std::vector<std::string> failures;
  try {
    failures = ImportLogFiles(state.Project(), files, state.app.changes);
  } catch (...) {
    // Whatever the earlier files added is in the project now and must not be dropped
    // without the save prompt.
    state.Project().dirty = true;
    ++state.projectGeneration;
    throw;
  }
  ++state.projectGeneration;
  RunAddDataChain(state);
  ShowChangesWindow(state.app);
  state.Project().dirty = true;
  ReselectNetworkByName(state, shown);
  // The files that could not be read were skipped; the user hears which, once.
  if (!failures.empty()) {
    std::string text;
    for (const std::string& failure : failures) text += (text.empty() ? "" : "\n") + failure;
    state.app.dialogs->ShowMessage(text);
  }
}

bool _FileAddData_Action(WindowState& state) {
  const std::vector<std::string> files = state.app.dialogs->ChooseFilesToOpen(
      "Select text log file(s)", {state.app.textType, state.app.csvType}, true);
  if (files.empty()) return true;
  AddData(state, files);
  return true;
}

}  // namespace skein
