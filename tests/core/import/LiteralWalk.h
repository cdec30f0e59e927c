/*
 * Adds a log line's record to a DataSetClass unless it repeats a stored one. Messages match on
 * frequency, mode, both callsigns and a time within 30 seconds. Soundings and lone TOs match on
 * frequency, mode and one callsign, then gain the time stamp unless it lies within 30 seconds of
 * one they hold.
 */
#pragma once
// The duplicate test as a plain walk through the lists, written straight from the
// rules, as the reference for the indexed RecordAdder (tests and benchmark).

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/Records.h"

namespace skein::test {

// Only the first record with the key is looked at. With stored times {100}, t=125 is dropped since
// 25 < 30, while t=130 gives count 2 and last 130.
template <typename Record, InternedText Record::*Callsign>
bool LiteralAddKeyed(std::vector<std::shared_ptr<Record>>& list, double f, std::string_view mode, double t,
                     std::string_view callsign) {
  for (auto& r : list) {
    const bool key = r->frequency == f && r->mode == mode && (*r).*Callsign == callsign;
    // For t of zero or below, only the stored time stamps are checked.
    if (key && t > 0 && std::fabs(t - r->lastTimestamp) < 30.0) return false;
    if (!key) continue;
    for (double x : r->timestamps) {
      if (std::fabs(x - t) < 30.0) return false;
    }
    r->count += 1;
    r->timestamps.push_back(t);
    r->lastTimestamp = t;
    return true;
  }
  auto r = std::make_shared<Record>();
  r->frequency = f;
  (*r).*Callsign = callsign;
  r->mode = mode;
  r->count = 1;
  r->lastTimestamp = t;
  r->timestamps.push_back(t);
  list.push_back(r);
  return true;
}

inline bool LiteralAddIfNecessary(DataSetClass& d, double f, std::string_view mode, double t, std::string_view to,
                                  std::string_view from) {
  if (to.find('?') != std::string_view::npos) return false;
  if (to.empty() && from.empty()) return false;
  if (!to.empty() && !from.empty()) {
    for (const auto& m : d.messages) {
      if (m->frequency == f && m->mode == mode && m->toCallsign == to && m->fromCallsign == from &&
          std::fabs(m->timestamp - t) < 30.0) {
        return false;
      }
    }
    auto m = std::make_shared<MessageClass>();
    m->timestamp = t;
    m->toCallsign = to;
    m->fromCallsign = from;
    m->frequency = f;
    m->mode = mode;
    d.messages.push_back(m);
    return true;
  }
  // A line with only a from callsign becomes a sounding; one with only a to callsign becomes a
  // lone TO.
  if (!from.empty()) return LiteralAddKeyed<SoundingClass, &SoundingClass::fromCallsign>(d.soundings, f, mode, t, from);
  return LiteralAddKeyed<LoneToClass, &LoneToClass::toCallsign>(d.loneTos, f, mode, t, to);
}

}  // namespace skein::test
