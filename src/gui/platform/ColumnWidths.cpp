/*
 * Splits a pixel width among columns from a comma list of entries. Each entry is parsed into
 * shares or a fixed width, and fixed widths are taken first. The rest is then divided among the
 * shares by a rounded running end.
 */
#include "gui/platform/ColumnWidths.h"

#include <algorithm>
#include <cmath>

#include "core/platform/Text.h"

namespace skein {

namespace {
struct Entry {
  bool share = true;
  double amount = 1;  // shares, or points when fixed
};

Entry ParseEntry(const std::string& raw) {
  const std::string text = Trim(raw);
  // An empty entry, as in "2*,,3*", counts as one share.
  if (text.empty()) return {};
  if (text.back() == '*') {
    const std::string count = Trim(text.substr(0, text.size() - 1));
    return {true, count.empty() ? 1.0 : std::max(0.0, ToNumber(count))};
  }
  return {false, std::max(0.0, ToNumber(text))};
}
}  // namespace

std::vector<int> ComputeColumnWidths(const std::string& widths, int columns, int available) {
  if (columns <= 0) return {};
  std::vector<Entry> entries(static_cast<size_t>(columns));
  if (!Trim(widths).empty()) {
    const auto parts = Split(widths, ",");
    // Entries past `columns` are ignored.
    for (size_t i = 0; i < parts.size() && i < entries.size(); ++i) entries[i] = ParseEntry(parts[i]);
  }
  double fixed = 0, shares = 0;
  for (const auto& e : entries) (e.share ? shares : fixed) += e.amount;
  const double left = std::max(0.0, available - fixed);

  std::vector<int> result(entries.size());
  double shareEnd = 0;  // running end of the shared columns, so rounding adds up exactly
  int shareUsed = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i].share) {
      result[i] = SaturatingToInt32(std::round(entries[i].amount));
      continue;
    }
    // Example: "*,65" over 3 columns and 200 pixels leaves 135 for 2 shares. The ends round to 68
    // and 135, so the widths are 68, 65 and 67, which add up to 200.
    shareEnd += shares > 0 ? left * entries[i].amount / shares : 0;
    const int end = SaturatingToInt32(std::round(shareEnd));
    result[i] = end - shareUsed;
    shareUsed = end;
  }
  return result;
}

}  // namespace skein
