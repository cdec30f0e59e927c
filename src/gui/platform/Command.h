#pragma once
// The one entry for every menu command, control event and timer tick. A failure never
// escapes into the event loop: it is reported as "The operation could not be
// completed: " and the reason, and the program goes on with its project. After each
// entry (after a failure, before its message) the registered views are brought up to
// date with the headless controls. A command the user chose from a menu, by its key or
// with a window's button first ends the open edits (EndOpenEdits), so that it runs on what
// the user sees.

#include <functional>
#include <string>

namespace skein {

inline constexpr char kCommandFailedPrefix[] = "The operation could not be completed: ";

// Runs the command. Returns false when it failed (the failure was reported).
bool RunCommand(const std::function<void()>& command);

// A command the user chose with a window's own button: it ends the open edits first, as a
// menu command does, and does not run when one was refused. False when it did not run or
// failed.
bool RunUserCommand(const std::function<void()>& command);

// A timer tick: skipped while another command runs (a modal dialog inside a command
// spins the event loop), so a tick never lands inside half-done work.
bool RunTick(const std::function<void()>& tick);

bool CommandRunning();

// Painting: a failure is written to standard error only (a dialog inside a paint would
// re-enter painting) and nothing is synced.
void RunPaint(const std::function<void()>& paint);

// Where failures are shown; by default they go to standard error.
void SetFailureReporter(std::function<void(const std::string& message)> reporter);

// Views re-read their headless controls after every command through these hooks.
int AddSyncHook(std::function<void()> hook);
void RemoveSyncHook(int id);
// Runs every sync hook now (also done at the end of each command).
void SyncViews();

// Views whose editors can hold an edit of a stored value (a table cell's). An ender ends
// its open edit as a click elsewhere would and stores it at once; false when the edit was
// refused (the refusal was shown) or storing it failed.
int AddEditEnder(std::function<bool()> ender);
void RemoveEditEnder(int id);
// Ends every open edit; false when one was not stored, and then the command must not run.
// Ticks and other entries leave edits alone: only the user's own commands end them.
bool EndOpenEdits();

}  // namespace skein
