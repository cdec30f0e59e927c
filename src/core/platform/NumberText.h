#pragma once
// The default text of a real number: the shortest decimal text that reads back as the
// same double ("50", "22500", "0.055189186...", "1e+300"), locale-independent; "nan",
// "inf" and "-inf" for the values that have no digits.

#include <string>

namespace skein {

std::string DefaultRealText(double value);

// At most `digits` significant digits, trailing zeros dropped ("0.05518919", "22500",
// "1.5e+20"), for texts read by people rather than programs.
std::string ShortRealText(double value, int digits);

}  // namespace skein
