#pragma once
// The main window's 58 controls as fixed descriptions, in creation order: kind, page,
// bounds in window coordinates (origin at the top left of the content area, also for
// controls on a page) and the edges each control is locked to. Resizing places each
// control again from these bounds and the window's change of size.

#include <string>
#include <vector>

namespace skein {

enum class ControlKind { Timer, TabPanel, Label, ListBox, PopupMenu, CheckBox, Slider, ScrollBar, Canvas, PushButton, TextField };

enum LockedEdge : unsigned { kLockLeft = 1, kLockTop = 2, kLockRight = 4, kLockBottom = 8 };

struct LayoutRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const LayoutRect&) const = default;
};

struct ControlDescription {
  std::string name;
  ControlKind kind;
  int page;  // -1: on the window itself; 0 to 6: a page of TabPanel1
  LayoutRect bounds;
  unsigned locks;
  bool horizontalScrollBar = false;  // list boxes whose columns may overflow
  bool gridLines = false;            // list boxes drawn with grid lines once they have opened
};

inline constexpr int kDesignWidth = 1264;
inline constexpr int kDesignHeight = 722;
inline constexpr int kWindowMinimumSize = 64;
inline constexpr int kWindowMaximumSize = 32000;

const std::vector<ControlDescription>& MainWindowControls();

// "Data", "Lists", "Diagram", "Matrix", "Associated", "Waterfall", "Statistics".
const std::vector<std::string>& TabPanelCaptions();
inline constexpr int kDiagramPage = 2;

// The control's bounds when the window's content area is `dw` wider and `dh` taller
// than its design size: a side locked on both edges stretches, one locked on the far
// edge only moves, anything else stays. Sizes never go below 0.
LayoutRect PlaceLocked(const LayoutRect& design, unsigned locks, int dw, int dh);

}  // namespace skein
