#pragma once
// The drops of this program's drags on other programs' windows that wait for the window's
// final word (X's drag protocol), and which of them a final word answers. The word names only
// the window that sends it, not the drop. So a window's word answers the latest drop made on
// it: a drop still waiting when another drag reaches the same window (the window answers it
// while it hovers) is given up, and its text stays where it was. The given-up drop's word may
// still come: while the new drag is over that window, a word from it is taken for that late
// word, as the new drag has not dropped yet; once the new drag has dropped there, the window's
// next word answers the new drop. A window whose program has gone may be given to another
// program; a drop on it is a new drop like any other.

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
  // The running drag dropped on its target. Returns the new drop, which waits for its word
  // unless that came already; nothing when no window answered the drag.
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
  struct EarlyWord {
    Window window;
    bool moved;
  };

  static bool Holds(const std::vector<Window>& windows, Window window);
  void GiveUp(Window window);

  bool running_ = false;
  std::optional<Window> target_;
  std::vector<Window> reached_;        // by the running drag
  std::vector<EarlyWord> early_;       // from windows that the running drag reached
  std::vector<Waiting> waiting_;       // in the order the drops were made
  std::vector<Window> owing_;          // a given-up drop's word, which may yet come
  Drop next_ = 1;
};

}  // namespace skein
