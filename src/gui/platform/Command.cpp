#include "gui/platform/Command.h"

#include <cstdio>
#include <exception>
#include <map>
#include <utility>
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

// Views' hooks and enders go by id, each its own, whatever else comes or goes.
template <class Function>
int AddById(std::map<int, Function>& functions, Function function) {
  const int id = TheGate().nextHook++;
  functions[id] = std::move(function);
  return id;
}

// Calls each function by id until one says false. A call may add or remove functions (a
// window opening or closing); one removed before its turn is not called.
template <class Function, class Call>
bool EachById(const std::map<int, Function>& functions, Call call) {
  std::vector<int> ids;
  for (const auto& entry : functions) ids.push_back(entry.first);
  for (int id : ids) {
    const auto it = functions.find(id);
    if (it == functions.end()) continue;
    const Function function = it->second;  // a copy: the call may remove it
    if (!call(function)) return false;
  }
  return true;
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

bool RunUserCommand(const std::function<void()>& command) { return EndOpenEdits() && RunCommand(command); }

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

int AddSyncHook(std::function<void()> hook) { return AddById(TheGate().hooks, std::move(hook)); }

void RemoveSyncHook(int id) { TheGate().hooks.erase(id); }

void SyncViews() {
  EachById(TheGate().hooks, [](const std::function<void()>& hook) {
    try {
      hook();
    } catch (const std::exception& e) {
      Report(e.what());
    }
    return true;
  });
}

int AddEditEnder(std::function<bool()> ender) { return AddById(TheGate().enders, std::move(ender)); }

void RemoveEditEnder(int id) { TheGate().enders.erase(id); }

bool EndOpenEdits() {
  return EachById(TheGate().enders, [](const std::function<bool()>& ender) { return ender(); });
}

}  // namespace skein
