#include "core/platform/ShownLayouts.h"

#include <algorithm>

namespace skein {

uint64_t ShownTimes::Painted(int64_t clockMs, bool serverTells) {
  rounds_.push_back({next_, clockMs, serverTells, std::nullopt});
  if (rounds_.size() > kKept) rounds_.pop_front();
  return next_++;
}

void ShownTimes::ServerShowed(uint64_t round, ServerTime time) {
  for (Round& r : rounds_) {
    if (r.id > round) break;
    if (r.serverTells && !r.server) r.server = time;
  }
}

bool ShownTimes::OnScreenBefore(uint64_t round, const InputMade& input, int64_t waitMs) const {
  const auto it = std::lower_bound(rounds_.begin(), rounds_.end(), round,
                                   [](const Round& r, uint64_t id) { return r.id < id; });
  if (it == rounds_.end() || it->id != round) return true;
  const bool overdue = !it->server && input.clockMs - it->clockMs > kServerSilenceMs;
  if (input.server && it->serverTells && !overdue) {
    // The server tells of a round in the order of its inputs: one taken before its word was
    // made before the round was on screen.
    if (!it->server) return false;
    return ServerTimeAfter(*input.server, *it->server + static_cast<ServerTime>(waitMs));
  }
  return input.clockMs - it->clockMs >= waitMs;
}

}  // namespace skein
