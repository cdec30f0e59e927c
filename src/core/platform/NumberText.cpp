/*
 * Formats doubles with std::to_chars, which ignores the locale; NaN, the infinities and both zeros
 * get fixed texts before any conversion.
 */
#include "core/platform/NumberText.h"

#include <charconv>
#include <cmath>

namespace skein {

std::string DefaultRealText(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  if (value == 0) return "0";  // also for -0.0
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string ShortRealText(double value, int digits) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  if (value == 0) return "0";
  char buffer[64];
  // General format with a precision rounds to `digits` significant digits and drops trailing
  // zeros: 22500.4 with 5 gives "22500".
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
  return std::string(buffer, result.ptr);
}

}  // namespace skein
