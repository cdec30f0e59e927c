#pragma once
// Column widths as a list box writes them: "2*,4*,3*,3*,2*", "*,65", "120". "n*" is n
// shares of the width left after the fixed widths, "*" one share, a bare number a fixed
// width; columns past the end of the list, and all columns when it is empty, take one
// share each.

#include <string>
#include <vector>

namespace skein {

// Pixel widths of `columns` columns in `available` pixels. Shares divide what the fixed
// widths leave (never below 0) with the rounding spread so the shares fill it exactly.
std::vector<int> ComputeColumnWidths(const std::string& widths, int columns, int available);

}  // namespace skein
