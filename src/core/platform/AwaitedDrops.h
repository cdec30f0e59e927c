#pragma once
// The drops of this program's drags on other programs' windows that wait for the window's
// final word (X's drag protocol), and which of them a final word answers. The word names only
// the window that sends it, not the drop. This program sends the drop itself, as the button
// is let go: the window's first word after that is the drop's, and any other changes nothing,
// one that came before the drop as much as a second one. A drop still waiting when another
// drag reaches the same window (the window answers it while it hovers) is given up, and its
// text stays where it was; its word, should it come only once the new drop was sent, is taken
// for the new drop's. A window whose program has gone may be given to another program; a drop
// on it is a new drop like any other.

#include <cstdint>
#include <optional>
#include <vector>

namespace skein {

class AwaitedDrops {
 public:
  using Window = uint32_t;
  using Drop = uint64_t;

  struct Word {
    Drop drop;
    bool moved;  // taken as a move
  };
  struct Ending {
    Drop drop;
    std::optional<bool> moved;  // the drop's word, where it came before the drag had ended
  };

  // A drag begins.
  void Begin();
  // `window` answered the running drag where it stands: it is the drag's target, and a drop
  // that waits on it is given up.
  void Answered(Window window);
  // The running drag's drop was sent to its target, or the drag left it (the toolkit sends one
  // or the other as the button is let go): the target's next word is the drop's.
  void Sent();
  // The running drag dropped on its target. Returns the new drop, which waits for its word
  // unless that came already; nothing when no drop was sent to a window that answered.
  std::optional<Ending> Dropped();
  // The running drag ended without a drop.
  void Ended();

  // `window`'s final word, that it took the drop as a move or not: the drop it answers, which
  // waits no longer; nothing when it answers no drop that waits.
  std::optional<Word> Finished(Window window, bool moved);
  // The drop waits no longer, as the toolkit has let it go.
  void Forget(Drop drop);
  bool Waits(Drop drop) const;

 private:
  struct Waiting {
    Drop drop;
    Window window;
  };

  bool running_ = false;
  std::optional<Window> target_;  // of the running drag
  bool sent_ = false;             // its drop, to the target
  std::optional<bool> word_;      // the target's first word since
  std::vector<Waiting> waiting_;  // in the order the drops were made
  Drop next_ = 1;
};

}  // namespace skein
