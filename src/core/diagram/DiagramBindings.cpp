/*
 * Points the diagram controls' callbacks at their handlers. Each lambda holds the state by
 * reference, so the state must outlive the controls. Binding again replaces the earlier callbacks.
 */
#include "core/diagram/DiagramBindings.h"

#include "core/diagram/DiagramLayout.h"
#include "core/state/DiagramScroll.h"
#include "core/state/WindowState.h"

namespace skein {

void BindDiagramHandlers(WindowState& state) {
  state.ScrollBarHorizontal.onValueChanged = [&state] { ScrollBarHorizontal_ValueChanged(state); };
  state.ScrollBarVertical.onValueChanged = [&state] { ScrollBarVertical_ValueChanged(state); };
  state.CheckBoxAutoArrange.onAction = [&state] { CheckBoxAutoArrange_Action(state); };
  state.TimerComputeForces.onAction = [&state] { TimerComputeForces_Action(state); };
}

}  // namespace skein
