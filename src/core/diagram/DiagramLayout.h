#pragma once
// The layout as the window drives it: the step on a node list, the timer's tick of 75
// steps on the selected network, the "Auto Arrange" box that runs the timer, and
// Edit > "Replot Callsigns". The layout and Replot leave the changed flag alone.

#include <memory>
#include <vector>

#include "core/model/Records.h"

namespace skein {

struct WindowState;

inline constexpr int kLayoutStepsPerTick = 75;

// One step on the listed nodes with the sliders' constants; writes Label2.
void ComputeNetworkDiagramForces(WindowState& state, const std::vector<std::shared_ptr<NetworkDiagramNodeClass>>& nodes);

// 75 steps on the selected network, then a repaint; nothing without a selected network.
void TimerComputeForces_Action(WindowState& state);

// Ticked: the timer fires every period; unticked: it stops. Marks the project changed.
void CheckBoxAutoArrange_Action(WindowState& state);

// Every node of the selected network to a new random start point; a repaint. True always.
bool _EditReplotCallsigns_Action(WindowState& state);

}  // namespace skein
