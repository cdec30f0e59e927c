/*
 * Looks up the main window's headless controls by name, one function per control kind, each
 * searching a fixed list of that kind's members in WindowState. ByName walks its list in order and
 * returns the first control whose Name() equals the asked name. The text field is a plain string
 * with no name of its own, so it is matched against its one known name.
 */
#include "core/window/ControlRegistry.h"

#include <initializer_list>

namespace skein {

namespace {
// Controls carry their own names; a text field is matched by the name it is known by.
template <class Control>
Control* ByName(std::string_view name, std::initializer_list<Control*> controls) {
  for (Control* c : controls) {
    // A linear search; a name in no list gives null, and so does a name of another kind, such as
    // FindLabel with "ListboxInput".
    if (c->Name() == name) return c;
  }
  return nullptr;
}
}  // namespace

ListBox* FindListBox(WindowState& s, std::string_view name) {
  // Seventeen list boxes; a list box left out of this list cannot be bound to a view by name.
  return ByName<ListBox>(name, {&s.ListboxInput, &s.ListboxSoundings, &s.ListboxCallsignPairsToMerge, &s.ListboxLoneTo,
                                &s.ListboxNetworkInfo, &s.ListboxToCallsigns, &s.ListboxFrequenciesForNetwork,
                                &s.ListboxFromCallsigns, &s.ListboxNetworks, &s.ListboxCallsigns,
                                &s.ListboxCallsignsNetworks, &s.ListboxNetworkMatrix, &s.ListboxAllFrequencies,
                                &s.ListboxAssociatedFreqs, &s.ListboxAssociatedCallsigns,
                                &s.ListboxAssociatedOtherFreqsForCall, &s.ListboxTimeFrequencyStatistics});
}

PopupMenu* FindPopupMenu(WindowState& s, std::string_view name) {
  return ByName<PopupMenu>(name, {&s.PopupMenuNetworks, &s.PopupMenuMinNumReqAssociated,
                                  &s.PopupMenuWaterfallSecondsPerLine, &s.PopupMenuWaterfallkHzPerPixel,
                                  &s.PopupMenuMinToDisplayCallsign});
}

Label* FindLabel(WindowState& s, std::string_view name) {
  return ByName<Label>(name, {&s.LabelStatus, &s.LabelInputSummary, &s.Label5, &s.LabelSoundingsSummary,
                              &s.LabelLoneToSummary, &s.LabelNetworkSummary, &s.LabelToSummary, &s.LabelFromSummary,
                              &s.LabelCallsignsSummary, &s.Label2, &s.Label1, &s.Label3, &s.Label4,
                              &s.WaterfallStatusLabel, &s.WaterfallStatusLabel2, &s.Label6, &s.Label7, &s.Label8});
}

CheckBox* FindCheckBox(WindowState& s, std::string_view name) {
  return ByName<CheckBox>(name, {&s.CheckBoxAddFrequencyNets, &s.CheckBoxAutoArrange});
}

RangeControl* FindRangeControl(WindowState& s, std::string_view name) {
  // Sliders and scroll bars are both RangeControls, so both are found here.
  return ByName<RangeControl>(name, {&s.SliderSpring, &s.SliderL, &s.SliderRepulsive, &s.ScrollBarVertical,
                                     &s.ScrollBarHorizontal, &s.WaterfallScrollBarHorizontal,
                                     &s.WaterfallScrollBarVertical});
}

PushButton* FindPushButton(WindowState& s, std::string_view name) {
  return ByName<PushButton>(name, {&s.PushButton1, &s.PushButton2, &s.PushButton3, &s.PushButton4});
}

Timer* FindTimer(WindowState& s, std::string_view name) { return ByName<Timer>(name, {&s.TimerComputeForces}); }

std::string* FindTextField(WindowState& s, std::string_view name) {
  // TextField1 is the only text field; any other name gives null.
  return name == "TextField1" ? &s.TextField1 : nullptr;
}

}  // namespace skein
