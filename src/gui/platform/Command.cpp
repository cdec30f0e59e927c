#include "gui/platform/Command.h"

#include <cstdio>
#include <exception>
#include <map>
#include <vector>

namespace skein {

namespace {

struct Gate {
  int depth = 0;
  std::function<void(const std::string&)> reporter;
  std::map<int, std::function<void()>> hooks;
  std::map<int, std::function<bool()>> enders;
  int nextHook = 1;
};

Gate& TheGate() {
  static Gate gate;
  return gate;
}

void Report(const std::string& reason) {
  const std::string message = kCommandFailedPrefix + reason;
  auto& gate = TheGate();
  try {
    if (gate.reporter) {
      gate.reporter(message);
      return;
    }
  } catch (...) {
    // Showing the failure failed too; fall back to standard error below.
  }
  std::fprintf(stderr, "%s\n", message.c_str());
}

}  // namespace

bool RunCommand(const std::function<void()>& command) {
  auto& gate = TheGate();
  bool ok = true;
  ++gate.depth;
  // A failure's views are synced before its message, so that the window behind the
  // message shows what the command left (a box it unticked).
  try {
    command();
  } catch (const std::exception& e) {
    ok = false;
    SyncViews();
    Report(e.what());
  } catch (...) {
    ok = false;
    SyncViews();
    Report("an unexpected error occurred.");
  }
  --gate.depth;
  if (ok) SyncViews();
  return ok;
}

bool RunTick(const std::function<void()>& tick) {
  if (CommandRunning()) return false;
  return RunCommand(tick);
}

void RunPaint(const std::function<void()>& paint) {
  try {
    paint();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s%s\n", kCommandFailedPrefix, e.what());
  } catch (...) {
    std::fprintf(stderr, "%san unexpected error occurred while drawing.\n", kCommandFailedPrefix);
  }
}

bool CommandRunning() { return TheGate().depth > 0; }

void SetFailureReporter(std::function<void(const std::string&)> reporter) { TheGate().reporter = std::move(reporter); }

int AddSyncHook(std::function<void()> hook) {
  auto& gate = TheGate();
  const int id = gate.nextHook++;
  gate.hooks[id] = std::move(hook);
  return id;
}

void RemoveSyncHook(int id) { TheGate().hooks.erase(id); }

void SyncViews() {
  // By id: a hook may add or remove hooks (a window opening or closing).
  std::vector<int> ids;
  for (const auto& entry : TheGate().hooks) ids.push_back(entry.first);
  for (int id : ids) {
    const auto it = TheGate().hooks.find(id);
    if (it == TheGate().hooks.end()) continue;
    const auto hook = it->second;
    try {
      hook();
    } catch (const std::exception& e) {
      Report(e.what());
    }
  }
}

int AddEditEnder(std::function<bool()> ender) {
  auto& gate = TheGate();
  const int id = gate.nextHook++;
  gate.enders[id] = std::move(ender);
  return id;
}

void RemoveEditEnder(int id) { TheGate().enders.erase(id); }

bool EndOpenEdits() {
  // By id, as the sync hooks: storing an edit runs a command, which may open or close views.
  std::vector<int> ids;
  for (const auto& entry : TheGate().enders) ids.push_back(entry.first);
  for (int id : ids) {
    const auto it = TheGate().enders.find(id);
    if (it == TheGate().enders.end()) continue;
    const auto ender = it->second;
    if (!ender()) return false;
  }
  return true;
}

}  // namespace skein
