#pragma once
// The "Matrix" page: the sort of the callsign-by-frequency table, and the texts of the
// shown network's TO-by-FROM message matrix for drawing into a picture.

#include <cstdint>
#include <string>
#include <vector>

namespace skein {

struct WindowState;
class ListBox;

// Column 0 ("Callsign") is left to text order; every frequency column compares by
// number, an empty cell counting as 0.
bool ListboxNetworkMatrix_CompareRows(const ListBox& list, int64_t row1, int64_t row2, int column, int& result);

// One text of the message matrix at its point; `rotated` texts are turned by 90
// degrees about their point.
struct MatrixText {
  std::string text;
  double x = 0;
  double y = 0;
  bool rotated = false;
};

// The texts DrawMessagesMatrix draws, in drawing order: "TO", "FROM", each member's
// row label and rotated column label, then every cell of toFromArray (row = TO member,
// column = FROM member). None when no network is selected. A cell that the network's
// matrix does not hold reads 0.
std::vector<MatrixText> MessagesMatrixTexts(const WindowState& state);

}  // namespace skein
