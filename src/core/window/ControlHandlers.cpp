#include "core/window/ControlHandlers.h"

#include "core/diagram/DiagramBindings.h"
#include "core/lists/ConnectRecordLists.h"
#include "core/networkview/NetworkView.h"
#include "core/platform/Text.h"
#include "core/tables/AssociatedPage.h"
#include "core/tables/FrequencyCensus.h"
#include "core/waterfall/WaterfallControls.h"

namespace skein {

namespace {

// The three layout sliders share one handler: once the window's bounds are restored,
// any move stores all three (before that, the opening is still setting them).
void StoreSliderPreferences(WindowState& state) {
  if (!state.didSetOurPositionFromSaved) return;
  Preferences& prefs = state.app.prefs;
  prefs.prefsSpringLength = state.SliderL.Value();
  prefs.prefsSpringConstant = state.SliderSpring.Value();
  prefs.prefsRepulsion = state.SliderRepulsive.Value();
}

void BindPreferenceHandlers(WindowState& state) {
  for (Slider* slider : {&state.SliderL, &state.SliderSpring, &state.SliderRepulsive}) {
    slider->onValueChanged = [&state] { StoreSliderPreferences(state); };
  }
}

}  // namespace

// Each subsystem adds its bindings here as its handlers arrive.
void BindControlHandlers(WindowState& state, const WindowEffects& effects) {
  ConnectNetworkView(state, effects.applyMemberMenuEffect);
  ConnectRecordLists(state, effects.lists);
  BindPreferenceHandlers(state);
  BindWaterfallControls(state);
  BindDiagramHandlers(state);
  state.ListboxAllFrequencies.compareRows = ListboxAllFrequencies_CompareRows;
  ConnectAssociatedPage(state);
}

}  // namespace skein
