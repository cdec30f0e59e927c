#include "core/diagram/DiagramLayout.h"

#include <optional>

#include "core/networks/NodePlacement.h"
#include "core/state/BackgroundLayout.h"
#include "core/state/DiagramMapping.h"
#include "core/state/ForceLayout.h"
#include "core/state/WindowState.h"

namespace skein {

namespace {

LayoutConstants SliderConstants(const WindowState& state) {
  return LayoutConstants::FromSliders(state.SliderL.Value(), state.SliderSpring.Value(), state.SliderRepulsive.Value());
}

// The sliders cannot move inside one command, so the constants and Label2's text of
// every step of a run are those of its first.
void RunSteps(WindowState& state, const std::vector<std::shared_ptr<NetworkDiagramNodeClass>>& nodes, int steps) {
  const LayoutConstants constants = SliderConstants(state);
  state.Label2.SetText(LayoutStatusText(constants, static_cast<int64_t>(nodes.size())));
  LayoutArrays arrays;
  arrays.Gather(nodes);
  const int threads = LayoutThreadsFor(arrays.Size());
  for (int s = 0; s < steps; ++s) LayoutStep(arrays, constants, threads);
  arrays.Scatter(nodes);
}

// The box is unticked as the user would, but the project is as it was: the changed flag
// stays.
void StopAutoArrange(WindowState& state) {
  const bool dirty = state.theDataSet && state.theDataSet->dirty;
  state.CheckBoxAutoArrange.SetValue(false);
  if (state.theDataSet) state.theDataSet->dirty = dirty;
}

void StepSelectedNetwork(WindowState& state) {
  const std::shared_ptr<NetworkClass> network = SelectedNetwork(state);
  if (network && network->nodes.size() > kLayoutInlineNodes) {
    const std::optional<LayoutConstants> shown =
        BackgroundLayoutOf(state).Tick(network, SliderConstants(state), kLayoutStepsPerTick);
    if (!shown) return;
    state.Label2.SetText(LayoutStatusText(*shown, static_cast<int64_t>(network->nodes.size())));
    state.Canvas1.Refresh();
    return;
  }
  // The steps of a large network shown before are of no use now.
  if (state.backgroundLayout) state.backgroundLayout->Stop();
  if (!network) return;
  const std::vector<std::shared_ptr<NetworkDiagramNodeClass>> nodes = network->nodes;
  RunSteps(state, nodes, kLayoutStepsPerTick);
  state.Canvas1.Refresh();
}

}  // namespace

void ComputeNetworkDiagramForces(WindowState& state, const std::vector<std::shared_ptr<NetworkDiagramNodeClass>>& nodes) {
  RunSteps(state, nodes, 1);
}

// A failed tick stops "Auto Arrange" before its failure is shown: every later tick would
// most likely fail the same way, a message each period. Ticking the box again starts afresh.
void TimerComputeForces_Action(WindowState& state) {
  try {
    StepSelectedNetwork(state);
  } catch (...) {
    StopAutoArrange(state);
    throw;
  }
}

void CheckBoxAutoArrange_Action(WindowState& state) {
  const bool ticked = state.CheckBoxAutoArrange.Value();
  state.TimerComputeForces.SetMode(ticked ? Timer::kMultiple : Timer::kOff);
  if (!ticked && state.backgroundLayout) state.backgroundLayout->Stop();
  if (state.theDataSet) state.theDataSet->dirty = true;
}

bool _EditReplotCallsigns_Action(WindowState& state) {
  const std::shared_ptr<NetworkClass> network = SelectedNetwork(state);
  if (!network) return true;
  const int64_t index = state.PopupMenuNetworks.ListIndex();
  for (const auto& node : network->nodes) {
    if (!node) continue;
    node->x = static_cast<double>(RandomXForNetwork(state, index));
    node->y = static_cast<double>(RandomYForNetwork(state, index));
  }
  state.Canvas1.Refresh();
  return true;
}

}  // namespace skein
