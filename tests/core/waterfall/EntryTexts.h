/*
 * Collects one text per waterfall entry, for indices 0 to Count() - 1, into owned strings. Tests
 * can then compare a whole column with one EXPECT_EQ.
 */
#pragma once
// The texts of every waterfall entry as lists, for whole-list comparisons.

#include <string>
#include <string_view>
#include <vector>

#include "core/model/Records.h"

namespace skein::test {

// The accessor comes in as a pointer to member. Each string_view is copied into a string, so the
// result stays valid after the entries change.
inline std::vector<std::string> EntryTexts(const WaterfallEntriesClass& e,
                                           std::string_view (WaterfallEntriesClass::*text)(size_t) const) {
  std::vector<std::string> out;
  for (size_t i = 0; i < e.Count(); ++i) out.emplace_back((e.*text)(i));
  return out;
}
inline std::vector<std::string> Froms(const WaterfallEntriesClass& e) {
  return EntryTexts(e, &WaterfallEntriesClass::FromCallsign);
}
inline std::vector<std::string> Tos(const WaterfallEntriesClass& e) {
  return EntryTexts(e, &WaterfallEntriesClass::ToCallsign);
}
inline std::vector<std::string> Modes(const WaterfallEntriesClass& e) { return EntryTexts(e, &WaterfallEntriesClass::Mode); }

}  // namespace skein::test
