#include "ui/mainwindow/ControlHandlers.h"

#include "platform/Text.h"
#include "tables/AssociatedPage.h"
#include "tables/FrequencyCensus.h"
#include "ui/diagram/DiagramBindings.h"
#include "ui/lists/ConnectRecordLists.h"
#include "ui/networkview/NetworkView.h"
#include "ui/waterfall/WaterfallControls.h"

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
