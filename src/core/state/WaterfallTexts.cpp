/*
 * Writes doubles as the waterfall's number texts.
 */
#include "core/state/WaterfallTexts.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace skein {

std::string GeneralNumberText(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string WholeNumberText(double value) {
  if (!std::isfinite(value)) return "";
  // The largest finite double, about 1.8e308, needs 309 digits plus sign and terminator.
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.0f", value);
  std::string text = buffer;
  // "-0" comes from small negatives such as -0.3.
  return text == "0" || text == "-0" ? "" : text;
}

}  // namespace skein
