#pragma once
// The default text of a real number: the shortest decimal text that reads back as the
// same double ("50", "22500", "0.055189186...", "1e+300"), locale-independent; "nan",
// "inf" and "-inf" for the values that have no digits.

#include <string>

namespace skein {

std::string DefaultRealText(double value);

}  // namespace skein
