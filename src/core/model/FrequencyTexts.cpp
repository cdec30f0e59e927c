/*
 * Formats a frequency and a mode as one text and parses such texts back. AppendFrequency is the
 * only number writer: it calls to_chars with one fixed decimal, then adjusts the sign and integer
 * part for either the zero-padded key form or the display form, which drops a lone leading zero.
 * The public formatters only choose the form and append the mode. FrequencyCellTexts caches cell
 * texts by the exact bit pattern and mode. SortFrequencyStrings orders texts by the number that
 * FreqAndModeFromString parses.
 */
#include "core/model/FrequencyTexts.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <functional>
#include <utility>

#include "core/platform/Text.h"

namespace skein {

namespace {

// Writes f with one decimal into `out`. zeroPad selects "00000.0" over "#####.0".
void AppendFrequency(std::string& out, double f, bool zeroPad) {
  // Non-finite values cannot come from the number reader; a damaged project file
  // might still hold one, and it is written as 0 rather than as "nan".
  if (!std::isfinite(f)) f = 0.0;
  char buffer[400];  // the largest double has 309 integer digits
  // 400 characters hold up to 309 digits plus the sign, the point and one decimal, so the
  // conversion cannot run out of room and result.ptr needs no error check.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, f, std::chars_format::fixed, 1);
  std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));

  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  const size_t point = text.find('.');
  std::string_view integerPart = text.substr(0, point);
  // Fixed format with precision 1 always writes a point, so point is never npos here.
  const std::string_view fraction = text.substr(point);  // ".d"
  // -0.0, and a small negative value that rounds to it, carry no sign.
  if (negative && integerPart == "0" && fraction == ".0") negative = false;

  if (negative) out.push_back('-');
  if (zeroPad) {
    // For example, 7040.5 gives 07040.5. Integer parts of five or more digits are written as they
    // are.
    if (integerPart.size() < 5) out.append(5 - integerPart.size(), '0');
    out.append(integerPart);
  } else if (integerPart != "0") {
    out.append(integerPart);
  }
  out.append(fraction);
}

std::string JoinFrequencyAndMode(double f, std::string_view mode, bool zeroPad) {
  std::string out;
  // Ten characters cover a padded number such as "00000.0" and the blank. Longer numbers simply
  // grow the string.
  out.reserve(10 + mode.size());
  AppendFrequency(out, f, zeroPad);
  out.push_back(' ');
  out.append(mode);
  return out;
}

}  // namespace

std::string FormatFrequencyHash(double f) {
  std::string out;
  AppendFrequency(out, f, false);
  return out;
}

std::string FormatFrequencyZero(double f) {
  std::string out;
  AppendFrequency(out, f, true);
  return out;
}

std::string FrequencyString(double f, std::string_view mode) { return JoinFrequencyAndMode(f, mode, false); }

std::string FrequencyCellText(double f, std::string_view mode) {
  // Zero, negative and NaN frequencies all fail f > 0 and show the mode alone.
  if (f > 0) return JoinFrequencyAndMode(f, mode, false);
  return std::string(mode);
}

std::string FrequencyKey(double f, std::string_view mode) { return JoinFrequencyAndMode(f, mode, true); }

const std::string& FrequencyCellTexts::Get(double frequency, std::string_view mode) {
  // Keyed by the bit pattern, so 0.0 and -0.0 get separate entries and a NaN still finds its own
  // entry, which a double key compared with == would not.
  const Key key{std::bit_cast<uint64_t>(frequency), mode};
  auto found = texts_.find(key);
  // The returned reference stays valid across later inserts, because unordered_map never moves its
  // elements.
  if (found == texts_.end()) found = texts_.emplace(key, FrequencyCellText(frequency, mode)).first;
  return found->second;
}

size_t FrequencyCellTexts::KeyHash::operator()(const Key& k) const {
  // The mode's hash is multiplied by an odd 64-bit constant before the xor, so that equal hashes
  // of the two parts do not cancel to zero.
  return std::hash<uint64_t>{}(k.bits) ^ (std::hash<std::string_view>{}(k.mode) * 0x9E3779B97F4A7C15ull);
}

double FreqAndModeFromString(std::string_view text, std::string& mode) {
  const size_t blank = text.find(' ');
  // More than one blank, as in "7040.5 USB x", is treated the same as no blank.
  if (blank == std::string_view::npos || text.find(' ', blank + 1) != std::string_view::npos) {
    mode.clear();
    return 0.0;
  }
  mode.assign(text.substr(blank + 1));
  return ToNumber(text.substr(0, blank));
}

double SplitFrequencyKey(std::string_view key, std::string& mode) {
  const size_t blank = key.find(' ');
  if (blank == std::string_view::npos) {
    mode.clear();
    return ToNumber(key);
  }
  const std::string_view rest = key.substr(blank + 1);
  // For "07040.5 USB x" the mode is "USB" and the result is 7040.5.
  mode.assign(rest.substr(0, rest.find(' ')));
  return ToNumber(key.substr(0, blank));
}

void SortFrequencyStrings(std::vector<std::string>& frequencyStrings) {
  // The nudge only breaks ties at the same frequency: LSB moves just below that value and USB just
  // above it.
  constexpr double kModeNudge = 1e-9;
  std::vector<std::pair<double, size_t>> order;
  order.reserve(frequencyStrings.size());
  std::string mode;
  for (size_t i = 0; i < frequencyStrings.size(); ++i) {
    double value = FreqAndModeFromString(frequencyStrings[i], mode);
    if (SameText(mode, "USB")) value += kModeNudge;
    if (SameText(mode, "LSB")) value -= kModeNudge;
    order.emplace_back(value, i);
  }
  // The sort is stable, so equal values keep their input order. Sorting index pairs and then
  // moving each string once avoids parsing inside the comparator.
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> sorted;
  sorted.reserve(frequencyStrings.size());
  for (const auto& entry : order) sorted.push_back(std::move(frequencyStrings[entry.second]));
  frequencyStrings = std::move(sorted);
}

}  // namespace skein
