#include "ui/mainwindow/WindowState.h"

namespace skein {

WindowState::WindowState(AppState& appState) : app(appState) {
  // Centring may put a view offset left of or above the diagram area; the bars carry it.
  ScrollBarHorizontal.SetKeepsValuesOutsideRange(true);
  ScrollBarVertical.SetKeepsValuesOutsideRange(true);
}

std::vector<std::string> WindowState::OneToTwenty() {
  std::vector<std::string> rows;
  for (int i = 1; i <= 20; ++i) rows.push_back(std::to_string(i));
  return rows;
}

}  // namespace skein
