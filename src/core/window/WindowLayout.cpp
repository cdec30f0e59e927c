/*
 * Holds the main window's design layout and moves controls when the window is resized.
 * MainWindowControls gives each control's name, kind, a page number (-1 for controls outside the
 * tab panel), design rectangle and lock edges. The page numbers line up with TabPanelCaptions: 2
 * is Diagram, 5 is Waterfall. PlaceLocked takes a design rectangle and its locks and moves or
 * stretches it by the window's change in width and height.
 */
#include "core/window/WindowLayout.h"

#include <algorithm>

namespace skein {

namespace {
// Short aliases keep each table row on one line.
constexpr unsigned L = kLockLeft, T = kLockTop, R = kLockRight, B = kLockBottom;
using K = ControlKind;
}  // namespace

const std::vector<ControlDescription>& MainWindowControls() {
  // The table is built once, on the first call, and the returned reference stays valid for the
  // whole run.
  static const std::vector<ControlDescription> controls = {
      {"TimerComputeForces", K::Timer, -1, {0, 0, 0, 0}, 0},
      {"TabPanel1", K::TabPanel, -1, {20, 43, 1214, 659}, L | T | R | B},
      {"Label2", K::Label, 2, {31, 76, 213, 20}, L | T},
      {"SliderSpring", K::Slider, 2, {482, 102, 195, 23}, L | T},
      {"SliderL", K::Slider, 2, {256, 102, 197, 23}, L | T},
      {"Canvas1", K::Canvas, 2, {31, 135, 1186, 552}, L | T | R | B},
      {"SliderRepulsive", K::Slider, 2, {706, 102, 210, 23}, L | T},
      {"LabelInputSummary", K::Label, 0, {546, 498, 243, 20}, L | B},
      {"CheckBoxAutoArrange", K::CheckBox, 2, {123, 103, 121, 20}, L | T},
      {"Label1", K::Label, 2, {296, 76, 100, 20}, L | T},
      {"Label3", K::Label, 2, {529, 76, 100, 20}, L | T},
      {"Label4", K::Label, 2, {729, 76, 149, 20}, L | T},
      {"ListboxInput", K::ListBox, 0, {546, 81, 668, 405}, L | T | B},
      {"ListboxSoundings", K::ListBox, 0, {40, 81, 456, 304}, L | T | B},
      {"ListboxNetworkInfo", K::ListBox, 1, {928, 81, 286, 240}, L | T},
      {"ListboxToCallsigns", K::ListBox, 1, {40, 81, 286, 240}, L | T},
      {"LabelNetworkSummary", K::Label, 1, {934, 327, 268, 20}, L | T},
      {"LabelToSummary", K::Label, 1, {40, 327, 200, 20}, L | T},
      {"ListboxFrequenciesForNetwork", K::ListBox, 1, {934, 365, 286, 240}, L | T},
      {"ListboxFromCallsigns", K::ListBox, 1, {40, 365, 286, 240}, L | T},
      {"LabelFromSummary", K::Label, 1, {40, 611, 200, 20}, L | T},
      {"ListboxNetworks", K::ListBox, 1, {636, 81, 286, 524}, L | T},
      {"ListboxCallsigns", K::ListBox, 1, {338, 81, 286, 240}, L | T},
      {"LabelCallsignsSummary", K::Label, 1, {338, 327, 200, 20}, L | T},
      {"ListboxCallsignsNetworks", K::ListBox, 1, {338, 365, 286, 241}, L | T},
      {"ScrollBarVertical", K::ScrollBar, 2, {1219, 135, 15, 552}, T | R | B},
      {"ScrollBarHorizontal", K::ScrollBar, 2, {30, 687, 1184, 15}, L | R | B},
      {"ListboxCallsignPairsToMerge", K::ListBox, 0, {546, 554, 456, 131}, L | B},
      {"Label5", K::Label, 0, {546, 530, 274, 20}, L | B},
      {"LabelSoundingsSummary", K::Label, 0, {40, 397, 397, 20}, L | B},
      {"ListboxLoneTo", K::ListBox, 0, {40, 429, 456, 233}, L | B},
      {"LabelLoneToSummary", K::Label, 0, {40, 674, 456, 20}, L | B},
      {"ListboxNetworkMatrix", K::ListBox, 3, {40, 81, 1174, 601}, L | T | R | B, true, true},
      {"ListboxAllFrequencies", K::ListBox, 4, {40, 81, 164, 432}, L | T | B},
      {"ListboxAssociatedFreqs", K::ListBox, 4, {40, 525, 164, 141}, L | B},
      {"PopupMenuMinNumReqAssociated", K::PopupMenu, 4, {1120, 525, 94, 20}, R | B},
      {"ListboxAssociatedCallsigns", K::ListBox, 4, {229, 81, 985, 432}, L | T | R | B, true, true},
      {"ListboxAssociatedOtherFreqsForCall", K::ListBox, 4, {229, 525, 164, 141}, L | B},
      {"PushButton1", K::PushButton, 4, {40, 671, 80, 20}, L | B},
      {"PushButton2", K::PushButton, 4, {229, 671, 80, 20}, L | B},
      {"PushButton3", K::PushButton, 4, {1028, 524, 80, 20}, R | B},
      {"TextField1", K::TextField, 4, {765, 523, 121, 22}, R | B},
      {"PushButton4", K::PushButton, 4, {898, 524, 95, 20}, R | B},
      {"WaterfallCanvas", K::Canvas, 5, {40, 108, 1157, 557}, L | T | R | B},
      {"WaterfallScrollBarHorizontal", K::ScrollBar, 5, {40, 667, 1157, 15}, L | R | B},
      {"WaterfallScrollBarVertical", K::ScrollBar, 5, {1209, 95, 15, 570}, T | R | B},
      {"WaterfallStatusLabel", K::Label, 5, {40, 73, 872, 20}, L | T | R},
      {"WaterfallStatusLabel2", K::Label, 5, {40, 682, 1157, 20}, L | R | B},
      {"PopupMenuWaterfallSecondsPerLine", K::PopupMenu, 5, {913, 77, 80, 20}, T | R},
      {"PopupMenuWaterfallkHzPerPixel", K::PopupMenu, 5, {1061, 77, 80, 20}, T | R},
      {"Label6", K::Label, 5, {997, 76, 52, 20}, T | R},
      {"Label7", K::Label, 5, {1146, 76, 64, 20}, T | R},
      {"PopupMenuMinToDisplayCallsign", K::PopupMenu, 5, {813, 77, 80, 19}, T | R},
      {"Label8", K::Label, 5, {710, 76, 100, 20}, T | R},
      {"ListboxTimeFrequencyStatistics", K::ListBox, 6, {119, 98, 1095, 505}, L | T, false, true},
      {"PopupMenuNetworks", K::PopupMenu, -1, {929, 20, 286, 20}, T | R},
      {"LabelStatus", K::Label, -1, {30, 20, 875, 20}, L | T | R},
      {"CheckBoxAddFrequencyNets", K::CheckBox, -1, {1030, 0, 204, 20}, L | T},
  };
  return controls;
}

const std::vector<std::string>& TabPanelCaptions() {
  // The order matters: a control's page number is an index into this list.
  static const std::vector<std::string> captions = {"Data",       "Lists",     "Diagram",   "Matrix",
                                                    "Associated", "Waterfall", "Statistics"};
  return captions;
}

namespace {
// One axis: stretch when locked at both ends, move when locked at the far end only.
void PlaceAxis(int& position, int& size, bool nearLocked, bool farLocked, int delta) {
  if (nearLocked && farLocked) {
    // A control locked at both ends stretches: Canvas1's width of 1186 with dw = 100 becomes 1286,
    // and a shrink that would go below zero stops at 0.
    size = std::max(0, size + delta);
  } else if (farLocked) {
    // A control locked at the far end only moves: ScrollBarVertical's x of 1219 with dw = 100
    // becomes 1319. A control locked at the near end only, or at neither, keeps its design place.
    position += delta;
  }
}
}  // namespace

LayoutRect PlaceLocked(const LayoutRect& design, unsigned locks, int dw, int dh) {
  LayoutRect r = design;
  // dw and dh are the window's width and height minus its design size; each lock bit becomes a
  // bool for its edge.
  PlaceAxis(r.x, r.width, locks & kLockLeft, locks & kLockRight, dw);
  // ListboxInput (L, T and B) with dh = -50 keeps y = 81, and its height goes from 405 to 355.
  PlaceAxis(r.y, r.height, locks & kLockTop, locks & kLockBottom, dh);
  return r;
}

}  // namespace skein
