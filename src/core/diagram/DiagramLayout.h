#pragma once
// The layout as the window drives it: the step on a node list, the timer's tick of 75
// steps on the selected network, the "Auto Arrange" box that runs the timer, and
// Edit > "Replot Callsigns". The layout and Replot leave the changed flag alone.
//
// A tick of a small network runs its steps at once, as they take a few milliseconds. A
// larger network's steps cost the square of its size (seconds, or minutes, a tick), so
// they run on the state's BackgroundLayout, and each tick shows the latest finished step.

#include <memory>
#include <vector>

#include "core/model/Records.h"

namespace skein {

struct WindowState;

inline constexpr int kLayoutStepsPerTick = 75;

// The largest network whose tick runs its steps on the window's thread (75 steps of 512
// nodes take about 15 ms on one thread).
inline constexpr size_t kLayoutInlineNodes = 512;

// One step on the listed nodes with the sliders' constants; writes Label2.
void ComputeNetworkDiagramForces(WindowState& state, const std::vector<std::shared_ptr<NetworkDiagramNodeClass>>& nodes);

// 75 steps on the selected network, then a repaint; nothing without a selected network.
// A larger network gets the latest step its background layout finished, and a repaint
// when there was one. A tick that fails unticks "Auto Arrange" (the changed flag stays as
// it was) and lets the failure go on to be shown.
void TimerComputeForces_Action(WindowState& state);

// Ticked: the timer fires every period; unticked: it stops, and so does the background
// layout. Marks the project changed.
void CheckBoxAutoArrange_Action(WindowState& state);

// Every node of the selected network to a new random start point; a repaint. True always.
bool _EditReplotCallsigns_Action(WindowState& state);

}  // namespace skein
