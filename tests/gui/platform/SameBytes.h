#pragma once
// Two texts compared byte for byte, or a field's unit for unit; a difference is told by
// its place and a few bytes around it, not by printing texts of megabytes.

#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <string>
#include <string_view>

namespace skein::test {

inline ::testing::AssertionResult SameBytes(std::string_view got, std::string_view wanted) {
  if (got == wanted) return ::testing::AssertionSuccess();
  const size_t at = static_cast<size_t>(std::mismatch(got.begin(), got.end(), wanted.begin(), wanted.end()).first -
                                        got.begin());
  const auto near = [at](std::string_view s) { return ::testing::PrintToString(std::string(s.substr(at, 12))); };
  return ::testing::AssertionFailure() << got.size() << " bytes where " << wanted.size() << " were wanted; from byte "
                                       << at << ": " << near(got) << " where " << near(wanted) << " was wanted";
}

// The same for a field's text, told in UTF-8.
inline ::testing::AssertionResult SameBytes(const QString& got, const QString& wanted) {
  if (got == wanted) return ::testing::AssertionSuccess();
  ::testing::AssertionResult inUtf8 = SameBytes(got.toStdString(), wanted.toStdString());
  if (inUtf8) return ::testing::AssertionFailure() << "equal in UTF-8 only";
  return inUtf8 << " (in UTF-8)";
}

}  // namespace skein::test
