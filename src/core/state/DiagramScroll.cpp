/*
 * Keeps each network's view offsets and the scroll bars in step. A bar's change handler writes its
 * value into the selected network's offset and repaints. Centring writes offsets into networks and
 * then pushes the selected network's offsets back into the bars. The bars' maxima are the
 * project's diagram size less the canvas size.
 */
#include "core/state/DiagramScroll.h"

#include "core/platform/Text.h"
#include "core/state/DiagramMapping.h"
#include "core/state/WindowState.h"

namespace skein {

namespace {

// The bars take the selected network's offsets; their change handlers repaint.
void ShowOffsets(WindowState& state) {
  const std::shared_ptr<NetworkClass> network = SelectedNetwork(state);
  if (!network) return;
  state.ScrollBarHorizontal.SetValue(network->translateX);
  state.ScrollBarVertical.SetValue(network->translateY);
}

}  // namespace

void SetScrollBars(WindowState& state) {
  if (!state.theDataSet) return;
  // Example: a 2000-pixel-wide diagram on a 600-pixel canvas gives a maximum of 1400; a diagram
  // narrower than the canvas gives a negative maximum, passed on as is.
  state.ScrollBarHorizontal.SetMaximum(state.theDataSet->width - state.Canvas1.Width());
  state.ScrollBarVertical.SetMaximum(state.theDataSet->height - state.Canvas1.Height());
}

void AutoCenterNetwork(WindowState& state, NetworkClass& network) {
  if (!state.theDataSet) return;
  const int64_t W = state.Canvas1.Width(), H = state.Canvas1.Height();
  const int64_t A = state.theDataSet->width, B = state.theDataSet->height;
  // When the diagram fits both ways, nothing moves and didAutoCenter keeps its old value.
  if (A < W && B < H) return;
  // The sums are cut to whole numbers at every addition, as the view always has been.
  int64_t sx = 0, sy = 0, n = 0;
  for (const auto& node : network.nodes) {
    if (!node) continue;
    sx = SaturatingToInt64(static_cast<double>(sx) + node->x);
    sy = SaturatingToInt64(static_cast<double>(sy) + node->y);
    ++n;
  }
  // With no non-null node there is no mean, so the offsets and didAutoCenter are left alone.
  if (n < 1) return;
  const int64_t mx = SaturatingToInt64(static_cast<double>(sx) / static_cast<double>(n));
  const int64_t my = SaturatingToInt64(static_cast<double>(sy) / static_cast<double>(n));
  // Example: a mean x of 700 on a 600-wide canvas gives translateX 400, which puts the mean at
  // canvas x 300.
  if (W < A) network.translateX = SaturatingToInt64(static_cast<double>(mx) - static_cast<double>(W) / 2.0);
  if (H < B) network.translateY = SaturatingToInt64(static_cast<double>(my) - static_cast<double>(H) / 2.0);
  network.didAutoCenter = true;
}

void ScrollBarHorizontal_ValueChanged(WindowState& state) {
  const std::shared_ptr<NetworkClass> network = SelectedNetwork(state);
  if (!network) return;
  network->translateX = state.ScrollBarHorizontal.Value();
  state.Canvas1.Refresh();
}

void ScrollBarVertical_ValueChanged(WindowState& state) {
  const std::shared_ptr<NetworkClass> network = SelectedNetwork(state);
  if (!network) return;
  network->translateY = state.ScrollBarVertical.Value();
  state.Canvas1.Refresh();
}

bool _EditAutoCenterNetwork_Action(WindowState& state) {
  const std::shared_ptr<NetworkClass> network = SelectedNetwork(state);
  if (!network) return true;
  AutoCenterNetwork(state, *network);
  ShowOffsets(state);
  return true;
}

bool _EditAutoCenterAllNetworks_Action(WindowState& state) {
  if (!state.theDataSet) return true;
  for (const auto& network : state.theDataSet->networks) {
    if (network) AutoCenterNetwork(state, *network);
  }
  // Only the selected network's offsets are shown in the bars, even when every network was
  // centred.
  ShowOffsets(state);
  return true;
}

}  // namespace skein
