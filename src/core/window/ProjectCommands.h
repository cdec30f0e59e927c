#pragma once
// The File menu's project commands and Add Data, on the main window's state and the
// dialogs seam, so that they run the same with Qt dialogs and with scripted ones.
//
// A project is replaced only by one that was read in full: a file that is missing,
// unreadable or damaged is named in a message box and the open project, its title and
// the last-used path stay. A save that fails is named in a message box too; it counts
// as not done, so whatever asked for it (closing, New, Open) stops with the project
// still open and still marked changed.

#include <string>
#include <vector>

namespace skein {

struct WindowState;

inline constexpr char kWindowTitle[] = "Tarnwick Skeinmap";

// Window1.SaveDataSet: writes the project to its own file (nothing without one), then
// clears its changed flag, names the file in the title and keeps its path as the last
// used. Throws FileError naming the file; nothing changes then.
void SaveDataSet(WindowState& state);

// Window1.LoadDataSet: reads the file into a new project and installs it, with the file
// in the title and as the last-used path. Throws FileError or ProjectFileError naming
// the file; the open project stays then.
void LoadDataSet(WindowState& state, const std::string& path);

// Window1.DoSaveDataset: saves to the project's file, asking for one ("Untitled.prj"
// suggested) when it has none. False when the user cancelled or the save failed (the
// failure was shown).
bool DoSaveDataset(WindowState& state);

// The unsaved-changes prompt: true when the caller may go on (nothing unsaved, "Don't
// Save", or "Save" that saved).
bool AskToSaveChanges(WindowState& state);

// The main window's close request: true keeps the window open.
bool Event_CancelClose(WindowState& state);

bool _FileNewProject_Action(WindowState& state);
bool _FileOpenProject_Action(WindowState& state);
bool _FileOpenLastProject_Action(WindowState& state);
// Saves; the command reports false, as the menu expects of it.
bool _FileSaveProject_Action(WindowState& state);

// What Add Data does once the files are chosen: each file is recognised and read in
// order, then the chain that "Form Nets By Frequency" picks runs once, the changes log
// is shown, the project is marked changed and the network shown before is shown again.
// A file that cannot be read throws FileError naming it: the records of the files
// before it stay, and the project counts as changed; the chain does not run.
void AddData(WindowState& state, const std::vector<std::string>& files);

// The chain Add Data runs on the records once they are read: tables, networks by
// frequency when "Form Nets By Frequency" is ticked (no merges then) or else by
// connectivity (with merges), finished tables, orphans, network menu.
void RunAddDataChain(WindowState& state);

// File > Add Data...: asks for the log files, then AddData. Handled in every case.
bool _FileAddData_Action(WindowState& state);

}  // namespace skein
