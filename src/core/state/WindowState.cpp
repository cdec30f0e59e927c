#include "core/state/WindowState.h"

namespace skein {

WindowState::WindowState(AppState& appState) : app(appState) {
  // Centring may put a view offset left of or above the diagram area; the bars carry it.
  ScrollBarHorizontal.SetKeepsValuesOutsideRange(true);
  ScrollBarVertical.SetKeepsValuesOutsideRange(true);
}

// The nineteenth row reads "29", not "19": preferences files written by earlier
// versions hold 29, and only a row carrying it lets the menu show that minimum.
std::vector<std::string> WindowState::MinimumMenuRows() {
  std::vector<std::string> rows;
  for (int i = 1; i <= 18; ++i) rows.push_back(std::to_string(i));
  rows.push_back("29");
  rows.push_back("20");
  return rows;
}

}  // namespace skein
