#pragma once
// What was on screen when the user made an input. A window whose thread is busy (a long
// command) takes the user's clicks and keys late, after its rows have changed under them;
// each input is read against the rows that were on screen when the user made it.
//
// A view notes each layout of rows that it paints. A round of painting went on screen when
// the display server says it did (X: the server's time of a change that the program makes
// right after the paint, which the server orders after the picture), else when it was
// painted. An input carries the server's time where the server made it, else it was made
// when the program handles it. Rows that came without the user asking for them at that
// moment (a store that waited for the input to pause) count as seen only a person's
// reaction time after they went on screen.

#include <cstdint>
#include <deque>
#include <optional>
#include <utility>

#include "core/platform/ServerTime.h"

namespace skein {

// About a person's reaction time: a click made this soon after rows that the user did not
// ask for was aimed at the rows before them.
inline constexpr int64_t kReactionMs = 300;
// How long the server may stay silent about a round before the round counts as on screen
// from its paint: its word never comes where the window that hears it has gone.
inline constexpr int64_t kServerSilenceMs = 1000;

// When an input was made: the server's time where the server gave one, and the program's
// clock when the program handled it.
struct InputMade {
  std::optional<ServerTime> server;
  int64_t clockMs = 0;
};

// When each round of painting went on screen, for the whole program.
class ShownTimes {
 public:
  // A round painted at `clockMs` on the program's clock. `serverTells`: the server will tell
  // the time at which it was on screen (ServerShowed); until then inputs stamped by the
  // server were made before it.
  uint64_t Painted(int64_t clockMs, bool serverTells);
  // The server showed every round up to `round` that waited for its word, by `time`.
  void ServerShowed(uint64_t round, ServerTime time);
  // Whether `round` was on screen `waitMs` before `input` was made. A round no longer kept
  // is long past, and was. A round whose word from the server is overdue goes by its paint.
  bool OnScreenBefore(uint64_t round, const InputMade& input, int64_t waitMs) const;

 private:
  struct Round {
    uint64_t id = 0;
    int64_t clockMs = 0;
    bool serverTells = false;
    std::optional<ServerTime> server;
  };
  static constexpr size_t kKept = 256;
  std::deque<Round> rounds_;  // by id, ascending
  uint64_t next_ = 1;
};

// One view's last layouts, newest last, each with the round that painted it.
template <class Layout>
class ShownLayouts {
 public:
  // `unasked`: rows that the user did not ask for at that moment.
  void Add(uint64_t round, bool unasked, Layout layout) {
    layouts_.push_back({round, unasked, std::move(layout)});
    if (layouts_.size() > kKept) layouts_.pop_front();
  }

  // The newest layout on screen when `input` was made; the oldest kept when none was yet;
  // null when none was noted.
  const Layout* At(const ShownTimes& times, const InputMade& input) const {
    for (auto it = layouts_.rbegin(); it != layouts_.rend(); ++it) {
      if (times.OnScreenBefore(it->round, input, it->unasked ? kReactionMs : 0)) return &it->layout;
    }
    return layouts_.empty() ? nullptr : &layouts_.front().layout;
  }

  // Whether `layout` is the one noted last: a paint that shows the same is no new layout.
  bool IsNewest(const Layout& layout) const { return !layouts_.empty() && layouts_.back().layout == layout; }

 private:
  // Enough for the layouts of a busy spell's rebuilds; each is a screenful of rows.
  static constexpr size_t kKept = 8;
  struct Shown {
    uint64_t round;
    bool unasked;
    Layout layout;
  };
  std::deque<Shown> layouts_;
};

}  // namespace skein
