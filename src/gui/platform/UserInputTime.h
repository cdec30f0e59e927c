#pragma once
// The X server's time of the user's latest click or key that the window has handled: the
// input that chose a command, while the command runs; and of the click, key or move of the
// pointer being handled. A window whose thread was busy takes the input late, after changes
// that the server made since (another program's copy, rows painted anew); their times tell
// what came before the user's input and what after.
//
// Only an input that came from the X server has a time: one that the program made up itself
// (as a test does) carries a time of the toolkit's own, and one read so long before it was
// handled that its time was let go has none either. One that another program sent with X's
// "current time" (0) has none, and was made when the window takes it. Off X (offscreen,
// Wayland) none has one.

#include <memory>
#include <optional>

#include "core/platform/ServerTime.h"

class QInputEvent;

namespace skein {

class UserInputTime {
 public:
  // Made on the window's thread, after the application object.
  UserInputTime();
  ~UserInputTime();
  UserInputTime(const UserInputTime&) = delete;
  UserInputTime& operator=(const UserInputTime&) = delete;

  // What is known of when the user made an input.
  struct Input {
    std::optional<ServerTime> time;  // the server's, when it gave one
    // Under X, none came with it: the input was made after the window last waited for
    // events, and that is all that is known.
    bool untimed = false;
  };
  // The latest click or key handled.
  Input Latest() const;
  // `event`, while it is handled: a click, a key or a move of the pointer. Nothing is known
  // of an event that no input of the server's became.
  Input Of(const QInputEvent& event) const;
  // The first input read from the server and not yet handled, else the latest handled: the
  // key that brings up a context menu, which X's platform hands on before the key itself.
  Input NextToHandle() const;
  // Takes `input` as the latest again: the one that chose a menu's item, once the menu's own
  // event loop, which takes the inputs that came after it, has returned.
  void PutBack(const Input& input);

 private:
  class XFilters;
  std::unique_ptr<XFilters> x_;  // under X only
};

}  // namespace skein
