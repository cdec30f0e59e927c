#pragma once
// Number texts of the waterfall's lines, written without the locale.

#include <string>

namespace skein {

// The shortest text that reads back as the same double ("518.5", "490").
std::string GeneralNumberText(double value);

// "#####": the whole number, correctly rounded; "#" writes only significant digits, so a
// value that rounds to zero gives the empty text, as 0 gives ".0" under "#####.0".
std::string WholeNumberText(double value);

}  // namespace skein
