#pragma once
// The X server's time of the user's latest click or key that the window has handled: the
// input that chose a command, while the command runs. A window whose thread was busy takes
// the input late, after changes that the server made since (another program's copy); their
// times tell what came before the user's request and what after.
//
// Only an input that came from the X server counts: one that the program made up itself
// (as a test does) carries a time of the toolkit's own, and then there is none, as there is
// off X (offscreen, Wayland).

#include <memory>
#include <optional>

#include "core/platform/ServerTime.h"

namespace skein {

class UserInputTime {
 public:
  // Made on the window's thread, after the application object.
  UserInputTime();
  ~UserInputTime();
  UserInputTime(const UserInputTime&) = delete;
  UserInputTime& operator=(const UserInputTime&) = delete;

  // The latest input's time, when the server gave it.
  std::optional<ServerTime> Latest() const;

 private:
  class XFilters;
  std::unique_ptr<XFilters> x_;  // under X only
};

}  // namespace skein
