#pragma once
// The main window's state without Qt: the open project, the analysis state around it
// and the headless controls of the seven pages, reached by name as the analysis
// operations expect. Window1 (Qt) owns one and shows its controls.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/model/Records.h"
#include "core/platform/CanvasControl.h"
#include "core/platform/Controls.h"
#include "core/platform/Random.h"
#include "core/shell/AppState.h"
#include "core/state/DiagramGeometry.h"

namespace skein {

class BackgroundLayout;
struct NetworkViewIndex;
class CallsignKeyIndex;
class MessagePairIndex;

struct Rgb8 {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  bool operator==(const Rgb8&) const = default;
};

struct WindowState {
  explicit WindowState(AppState& app);
  WindowState(const WindowState&) = delete;
  WindowState& operator=(const WindowState&) = delete;

  AppState& app;

  // ---- fields of the window ----
  std::shared_ptr<NetworkDiagramNodeClass> clickedNode;
  std::shared_ptr<RandomSource> rand;
  DiagramEdgeRecords lineCoordinates;
  std::shared_ptr<DataSetClass> theDataSet;
  // Bumped by every operation that changes messages, soundings or lone TOs in place
  // (callsign, frequency, mode, count) or adds or removes them; caches keyed on it
  // (the network view's record index) rebuild when it moves.
  uint64_t projectGeneration = 0;
  // The network view's per-callsign counts of the records; rebuilt when stale.
  std::shared_ptr<NetworkViewIndex> networkViewIndex;
  // While a chain computes the index beside its steps: hands it over (null when the
  // records changed meanwhile). Taken by the index's first use.
  std::function<std::shared_ptr<NetworkViewIndex>()> networkViewIndexAhead;
  // Each callsign's frequency keys, for the "Associated" page; rebuilt when stale.
  std::shared_ptr<CallsignKeyIndex> callsignKeyIndex;
  // The diagram read-out's message counts per callsign pair; rebuilt when stale.
  std::shared_ptr<MessagePairIndex> messagePairIndex;
  bool didSetOurPositionFromSaved = false;
  // Nodes of callsigns removed from their networks; absent until the opening makes it.
  std::shared_ptr<std::unordered_map<std::string, std::shared_ptr<NetworkDiagramNodeClass>>> removeUnusedNodesDict;
  int64_t waterfallXOffset = 0;
  int64_t waterfallYOffset = 0;
  bool waterfallHideMessages = false;
  bool waterfallHideFroms = false;
  bool waterfallHideTos = false;
  std::vector<std::string> waterfallCallsignsToShow;
  std::vector<double> waterfallFrequenciesToShow;
  // Bumped to ask the waterfall canvas for a redraw once the command has finished.
  uint64_t waterfallRedrawRequests = 0;
  std::array<Rgb8, 1025> colorTable{};
  std::string title = "Untitled";

  // ---- window-level controls ----
  Timer TimerComputeForces{"TimerComputeForces", 50};
  // The steps of a large network's layout, between the timer's ticks: made on first use
  // (BackgroundLayoutOf).
  std::shared_ptr<BackgroundLayout> backgroundLayout;
  int64_t tabPanelValue = 0;  // TabPanel1: the page shown, 0..6
  PopupMenu PopupMenuNetworks{"PopupMenuNetworks"};
  Label LabelStatus{"LabelStatus"};
  CheckBox CheckBoxAddFrequencyNets{"CheckBoxAddFrequencyNets", "Form Nets By Frequency", true};

  // ---- page 0, "Data" ----
  Label LabelInputSummary{"LabelInputSummary"};
  ListBox ListboxInput{"ListboxInput", 5, "2*,4*,3*,3*,2*", true};
  ListBox ListboxSoundings{"ListboxSoundings", 4, "3*,5*,2*,4*", true};
  ListBox ListboxCallsignPairsToMerge{"ListboxCallsignPairsToMerge", 2};
  Label Label5{"Label5", "Callsign pairs to merge into a network:"};
  Label LabelSoundingsSummary{"LabelSoundingsSummary"};
  ListBox ListboxLoneTo{"ListboxLoneTo", 4, "3*,5*,2*,4*", true};
  Label LabelLoneToSummary{"LabelLoneToSummary"};

  // ---- page 1, "Lists" ----
  ListBox ListboxNetworkInfo{"ListboxNetworkInfo", 3, "3*,1*,1*"};
  ListBox ListboxToCallsigns{"ListboxToCallsigns", 2, "3*,1*"};
  Label LabelNetworkSummary{"LabelNetworkSummary"};
  Label LabelToSummary{"LabelToSummary"};
  ListBox ListboxFrequenciesForNetwork{"ListboxFrequenciesForNetwork", 2};
  ListBox ListboxFromCallsigns{"ListboxFromCallsigns", 2, "3*,1*"};
  Label LabelFromSummary{"LabelFromSummary"};
  ListBox ListboxNetworks{"ListboxNetworks", 2, "*,65"};
  ListBox ListboxCallsigns{"ListboxCallsigns", 3, "3*,1*,1*"};
  Label LabelCallsignsSummary{"LabelCallsignsSummary"};
  ListBox ListboxCallsignsNetworks{"ListboxCallsignsNetworks", 2};

  // ---- page 2, "Diagram" ----
  Label Label2{"Label2"};
  Slider SliderSpring{"SliderSpring", 0, 2000, 100, 1, 20};
  Slider SliderL{"SliderL", 1, 350, 50, 1, 20};
  Slider SliderRepulsive{"SliderRepulsive", 0, 300, 150, 1, 20};
  CheckBox CheckBoxAutoArrange{"CheckBoxAutoArrange", "Auto Arrange", false};
  Label Label1{"Label1", "Spring Length"};
  Label Label3{"Label3", "Spring Constant"};
  Label Label4{"Label4", "Electrostatic Repulsion"};
  ScrollBar ScrollBarVertical{"ScrollBarVertical", 0, 100, 0, 1, 256};
  ScrollBar ScrollBarHorizontal{"ScrollBarHorizontal", 0, 100, 0, 1, 256};
  CanvasControl Canvas1{"Canvas1", 1186, 552};

  // ---- page 3, "Matrix" ----
  ListBox ListboxNetworkMatrix{"ListboxNetworkMatrix", 1};

  // ---- page 4, "Associated" ----
  ListBox ListboxAllFrequencies{"ListboxAllFrequencies", 2, "5*,2*"};
  ListBox ListboxAssociatedFreqs{"ListboxAssociatedFreqs", 1};
  PopupMenu PopupMenuMinNumReqAssociated{"PopupMenuMinNumReqAssociated",
                                         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}};
  ListBox ListboxAssociatedCallsigns{"ListboxAssociatedCallsigns", 101, "120"};
  ListBox ListboxAssociatedOtherFreqsForCall{"ListboxAssociatedOtherFreqsForCall", 2, "5*,2*"};
  std::string TextField1;
  PushButton PushButton1{"PushButton1", "Clear"};
  PushButton PushButton2{"PushButton2", "Add All"};
  PushButton PushButton3{"PushButton3", "Add All"};
  PushButton PushButton4{"PushButton4", "Add Callsign"};

  // ---- page 5, "Waterfall" ----
  ScrollBar WaterfallScrollBarHorizontal{"WaterfallScrollBarHorizontal", 0, 100000, 0, 100, 20000};
  ScrollBar WaterfallScrollBarVertical{"WaterfallScrollBarVertical", 0, 1000, 0, 100, 400};
  Label WaterfallStatusLabel{"WaterfallStatusLabel"};
  Label WaterfallStatusLabel2{"WaterfallStatusLabel2"};
  PopupMenu PopupMenuWaterfallSecondsPerLine{"PopupMenuWaterfallSecondsPerLine",
                                             {"1", "2", "5", "10", "20", "30", "60", "120"}};
  PopupMenu PopupMenuWaterfallkHzPerPixel{"PopupMenuWaterfallkHzPerPixel",
                                          {"0.1", "0.2", "0.5", "1.0", "2.0", "5.0", "10.0"}};
  Label Label6{"Label6", "sec/line"};
  Label Label7{"Label7", "kHz/pixel"};
  PopupMenu PopupMenuMinToDisplayCallsign{"PopupMenuMinToDisplayCallsign", MinimumMenuRows()};
  Label Label8{"Label8", "Min To Display:"};

  // ---- page 6, "Statistics" ----
  ListBox ListboxTimeFrequencyStatistics{"ListboxTimeFrequencyStatistics", 25, "100"};

  // The project as a reference, for operations that need one.
  DataSetClass& Project() { return *theDataSet; }

 private:
  static std::vector<std::string> MinimumMenuRows();
};

}  // namespace skein
