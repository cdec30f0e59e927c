/*
 * Wires the waterfall's two scroll bars and three menus to redraw requests, and records each menu
 * choice in the preferences. The handlers capture the window state by reference, so the state must
 * outlive these controls.
 */
#include "core/waterfall/WaterfallControls.h"

#include "core/platform/Text.h"
#include "core/state/WaterfallRedraw.h"

namespace skein {

void BindWaterfallControls(WindowState& state) {
  state.WaterfallScrollBarHorizontal.onValueChanged = [&state] { RequestWaterfallRedraw(state); };
  state.WaterfallScrollBarVertical.onValueChanged = [&state] { RequestWaterfallRedraw(state); };
  state.PopupMenuWaterfallSecondsPerLine.onChange = [&state] {
    RequestWaterfallRedraw(state);
    state.app.prefs.prefsWaterfallSecsPerLineIndex = state.PopupMenuWaterfallSecondsPerLine.ListIndex();
  };
  state.PopupMenuWaterfallkHzPerPixel.onChange = [&state] {
    RequestWaterfallRedraw(state);
    state.app.prefs.prefsWaterfallkHzPerPixelIndex = state.PopupMenuWaterfallkHzPerPixel.ListIndex();
  };
  // The minimum menu stores the number read from its text, clamped to int64, before asking for a
  // redraw. A paint that runs at once therefore already reads the new minimum.
  state.PopupMenuMinToDisplayCallsign.onChange = [&state] {
    state.app.prefs.prefsWaterFallMinDecodesToDisplayCallsign =
        SaturatingToInt64(ToNumber(state.PopupMenuMinToDisplayCallsign.Text()));
    RequestWaterfallRedraw(state);
  };
}

}  // namespace skein
