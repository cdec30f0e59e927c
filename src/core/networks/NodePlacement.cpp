/*
 * Picks a random start point near the middle of the diagram for new nodes, and hands out network
 * numbers that stay above every number in use. Both coordinates come from the window's one shared
 * generator, so MakeRandomNode draws x first and then y. TakeNextNetworkNumber walks every network
 * each time. NetworkNumberSource walks only on its first Take and then counts up from
 * lastNetworkNumber.
 */
#include "core/networks/NodePlacement.h"

#include <algorithm>

#include "core/platform/Text.h"
#include "core/state/WindowState.h"

namespace skein {

namespace {

int64_t RandomNearMiddle(WindowState& state, int64_t size) {
  // Example: a width of 800 gives half 400, lo max(250, 50) = 250 and hi min(550, 750) = 550; a
  // width of 120 gives half 60, lo 50 and hi 70.
  const int64_t half = SaturatingToInt64(static_cast<double>(size) / 2.0);
  const int64_t lo = std::max<int64_t>(half - 150, 50);
  const int64_t hi = std::min<int64_t>(half + 150, 2 * half - 50);
  // The window seeds its generator when it opens; a state made without one still works.
  if (!state.rand) state.rand = std::make_shared<RandomSource>(ClockSeed());
  return state.rand->InRange(lo, hi);
}

}  // namespace

int64_t RandomXForNetwork(WindowState& state, int64_t /*networkNumber*/) {
  return RandomNearMiddle(state, state.theDataSet->width);
}

int64_t RandomYForNetwork(WindowState& state, int64_t /*networkNumber*/) {
  return RandomNearMiddle(state, state.theDataSet->height);
}

std::shared_ptr<NetworkDiagramNodeClass> MakeRandomNode(WindowState& state, int64_t networkNumber) {
  auto node = std::make_shared<NetworkDiagramNodeClass>();
  node->x = static_cast<double>(RandomXForNetwork(state, networkNumber));
  node->y = static_cast<double>(RandomYForNetwork(state, networkNumber));
  return node;
}

int64_t TakeNextNetworkNumber(DataSetClass& project) {
  int64_t highest = project.lastNetworkNumber;
  for (const auto& network : project.networks) {
    if (network) highest = std::max(highest, network->number);
  }
  // At INT64_MAX the number stays put instead of overflowing.
  const int64_t number = highest == INT64_MAX ? highest : highest + 1;
  project.lastNetworkNumber = number;
  return number;
}

int64_t NetworkNumberSource::Take() {
  if (!walked_) {
    walked_ = true;
    return TakeNextNetworkNumber(project_);
  }
  // This is valid only while nothing else has raised lastNetworkNumber or added a network since
  // the walk.
  const int64_t last = project_.lastNetworkNumber;
  project_.lastNetworkNumber = last == INT64_MAX ? last : last + 1;
  return project_.lastNetworkNumber;
}

}  // namespace skein
