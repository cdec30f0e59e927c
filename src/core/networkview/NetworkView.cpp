#include "core/networkview/NetworkView.h"

#include <string_view>
#include <unordered_map>

#include "core/model/FrequencyTexts.h"
#include "core/networkview/NetworkList.h"
#include "core/networkview/NetworkMatrix.h"
#include "core/networkview/NetworkMembers.h"
#include "core/platform/Text.h"
#include "core/state/NetworkViewIndex.h"
#include "core/state/WaterfallRedraw.h"
#include "core/state/WindowState.h"

namespace skein {

namespace {

// One row per member: the callsign, the project's counts of messages to and from it
// (at its first place in callsignsInDataSet), and the member's diagram node as tag.
void FillMembersTable(WindowState& state, const NetworkClass& network) {
  const DataSetClass& project = *state.theDataSet;
  const auto& members = network.members;
  std::unordered_map<std::string_view, int64_t> firstIndex;
  firstIndex.reserve(members.size());
  for (const auto& member : members) firstIndex.emplace(member, -1);
  size_t unresolved = firstIndex.size();
  const auto& callsigns = project.callsignsInDataSet;
  for (size_t k = 0; k < callsigns.size() && unresolved > 0; ++k) {
    const auto it = firstIndex.find(callsigns[k]);
    if (it == firstIndex.end() || it->second >= 0) continue;
    it->second = static_cast<int64_t>(k);
    --unresolved;
  }

  ListBox& table = state.ListboxNetworkInfo;
  table.DeleteAllRows();
  table.Reserve(static_cast<int64_t>(members.size()));
  for (size_t i = 0; i < members.size(); ++i) {
    std::vector<std::string> cells{members[i]};
    const auto k = static_cast<size_t>(firstIndex[members[i]]);
    if (firstIndex[members[i]] >= 0 && k < project.numberSentToCallsign.size() &&
        k < project.numberSentFromCallsign.size()) {
      cells.push_back(IntText(project.numberSentToCallsign[k]));
      cells.push_back(IntText(project.numberSentFromCallsign[k]));
    }
    RowTag node = i < network.nodes.size() ? RowTag(network.nodes[i]) : RowTag();
    table.AddRow(std::move(cells), std::move(node));
  }
}

// The callsigns whose messages the frequency table counts: those whose first network,
// in project order, carries the shown network's number. Only members of networks with
// that number can qualify, so only they are looked up along the network list.
std::vector<int32_t> SenderIds(const DataSetClass& project, const NetworkClass& shown, const NetworkViewIndex& index) {
  enum : uint8_t { kOpen, kSender, kElsewhere };
  std::unordered_map<std::string_view, uint8_t> candidates;
  for (const auto& network : project.networks) {
    if (!network || network->number != shown.number) continue;
    for (const auto& member : network->members) candidates.emplace(member, kOpen);
  }
  size_t open = candidates.size();
  for (const auto& network : project.networks) {
    if (open == 0) break;
    if (!network) continue;
    const bool ours = network->number == shown.number;
    for (const auto& member : network->members) {
      const auto it = candidates.find(member);
      if (it == candidates.end() || it->second != kOpen) continue;
      it->second = ours ? kSender : kElsewhere;
      if (--open == 0) break;
    }
  }
  std::vector<int32_t> ids;
  for (const auto& [callsign, verdict] : candidates) {
    const int32_t id = verdict == kSender ? index.CallsignId(callsign) : -1;
    if (id >= 0) ids.push_back(id);
  }
  return ids;
}

// One row per non-empty frequency string; its count is the number of messages whose
// "#####.0 mode" text is the row's text and whose sender belongs to the shown network.
void FillFrequencyTable(WindowState& state, const NetworkClass& network, const NetworkViewIndex& index) {
  ListBox& table = state.ListboxFrequenciesForNetwork;
  table.DeleteAllRows();
  for (const auto& text : network.frequencyStrings) {
    if (!text.empty()) table.AddRow({text});
  }
  if (table.RowCount() == 0) return;

  std::vector<int64_t> perPair(index.pairs.size(), 0);
  for (int32_t sender : SenderIds(*state.theDataSet, network, index)) {
    for (const auto& entry : index.sentFrom[static_cast<size_t>(sender)]) perPair[static_cast<size_t>(entry.pair)] += entry.count;
  }
  for (int64_t row = 0; row < table.RowCount(); ++row) {
    const auto it = index.pairsByKeyText.find(table.Cell(row, 0));
    if (it == index.pairsByKeyText.end()) continue;
    int64_t count = 0;
    for (int32_t pair : it->second) count += perPair[static_cast<size_t>(pair)];
    if (count > 0) table.SetCell(row, 1, IntText(count));
  }
}

// Columns: "Callsign", then one per frequency string, matched against the records by
// the exact frequency and mode read back from the string. Rows: one per member, each
// cell the member's decodes there, empty when no record matched. A row stores only its
// callsign; the counts come from the row's tag through the list's cell source, one text
// per distinct count, since a text per cell of a network of tens of thousands of members
// over as many frequencies would take gigabytes.
void FillMatrixTable(WindowState& state, const NetworkClass& network, const NetworkViewIndex& index) {
  ListBox& table = state.ListboxNetworkMatrix;
  const auto& frequencies = network.frequencyStrings;
  table.DeleteAllRows();
  table.SetColumnCount(static_cast<int>(frequencies.size()) + 1);
  table.SetHeading(0, "Callsign");
  std::string widths = "150,";
  // Per pair, the matrix columns that show it (a frequency string may occur twice).
  std::unordered_map<int32_t, std::vector<int>> columnsOfPair;
  std::string mode;
  for (size_t i = 0; i < frequencies.size(); ++i) {
    table.SetHeading(static_cast<int>(i) + 1, frequencies[i]);
    const double frequency = FreqAndModeFromString(frequencies[i], mode);
    const int32_t pair = index.PairId(frequency, mode);
    if (pair >= 0) columnsOfPair[pair].push_back(static_cast<int>(i) + 1);
    widths += "100,";
  }
  widths.pop_back();
  table.SetColumnWidths(widths);

  auto texts = std::make_shared<std::vector<std::string>>();
  std::unordered_map<int64_t, uint32_t> textOfCount;
  auto textIndex = [&](int64_t count) {
    const auto [it, added] = textOfCount.emplace(count, static_cast<uint32_t>(texts->size()));
    if (added) texts->push_back(IntText(count));
    return it->second;
  };
  table.Reserve(static_cast<int64_t>(network.members.size()));
  std::vector<MatrixCell> cells;
  for (const auto& member : network.members) {
    cells.clear();
    const int32_t id = columnsOfPair.empty() ? -1 : index.CallsignId(member);
    if (id >= 0) {
      for (const auto& entry : index.decodes[static_cast<size_t>(id)]) {
        const auto it = columnsOfPair.find(entry.pair);
        if (it == columnsOfPair.end()) continue;
        for (int column : it->second) cells.push_back({column, textIndex(entry.count)});
      }
    }
    table.AddRow({std::string_view(member)}, MatrixRowTag(std::move(cells)));
  }
  table.SetCellSource(MatrixCellSource(std::move(texts)));
}

}  // namespace

std::string NetworkStatusText(const std::vector<std::string>& frequencyStrings) {
  std::string text = "Frequencies: ";
  bool any = false;
  for (const auto& s : frequencyStrings) {
    text += s;
    text += " kHz  / ";
    any = any || !s.empty();
  }
  if (!any) return {};
  text.resize(text.size() - 3);
  return text;
}

void PopupMenuNetworks_Change(WindowState& state) {
  const int64_t p = state.PopupMenuNetworks.ListIndex();
  if (p < 0 || !state.theDataSet) return;
  const auto& networks = state.theDataSet->networks;
  // The menu and the network list are kept in step; should they ever disagree, show nothing.
  if (p >= static_cast<int64_t>(networks.size()) || !networks[static_cast<size_t>(p)]) return;
  const std::shared_ptr<NetworkClass> network = networks[static_cast<size_t>(p)];

  FillMembersTable(state, *network);
  state.LabelNetworkSummary.SetText(IntText(state.ListboxNetworkInfo.RowCount()));
  state.ScrollBarHorizontal.SetValue(network->translateX);
  state.ScrollBarVertical.SetValue(network->translateY);
  state.Canvas1.Refresh();

  const NetworkViewIndex& index = CurrentNetworkViewIndex(state);
  FillFrequencyTable(state, *network, index);
  state.LabelStatus.SetText(NetworkStatusText(network->frequencyStrings));
  FillMatrixTable(state, *network, index);

  // While the waterfall is showing, it follows the chosen network.
  constexpr int64_t kWaterfallPage = 5;
  if (state.tabPanelValue == kWaterfallPage && state.theDataSet->waterfallEntries) {
    state.theDataSet->waterfallEntries->callsignToShow.clear();
    state.theDataSet->waterfallEntries->networkToShow = network->number;
    RequestWaterfallRedraw(state);
  }
}

void ConnectNetworkView(WindowState& state, std::function<void(const MemberMenuEffect&)> applyMemberMenuEffect) {
  ListboxNetworkInfo_Open(state);
  ListboxFrequenciesForNetwork_Open(state);
  ListboxNetworks_Open(state);
  state.ListboxNetworkInfo.compareRows = ListboxNetworkInfo_CompareRows;
  state.ListboxNetworks.compareRows = ListboxNetworks_CompareRows;
  // A frequency or a member stands once in each; the matrix tags its rows anew at each fill.
  state.ListboxFrequenciesForNetwork.IdentifyRowsBy(0);
  state.ListboxNetworkMatrix.IdentifyRowsBy(0);
  state.ListboxNetworkMatrix.compareRows = ListboxNetworkMatrix_CompareRows;
  state.ListboxNetworkMatrix.sortKeys = ListboxNetworkMatrix_SortKeys;
  state.ListboxNetworks.onCellAction = [&state](int64_t row, int column) {
    ListboxNetworks_CellAction(state, row, column);
  };
  state.ListboxNetworks.onDoubleClick = [&state] { ListboxNetworks_DoubleClick(state); };
  state.ListboxNetworks.keepsSelectionThroughRefill = true;
  state.PopupMenuNetworks.onChange = [&state] { PopupMenuNetworks_Change(state); };

  // The list's menu items carry the row number as tag and the copied callsign as reference.
  state.ListboxNetworkInfo.onConstructContextualMenu = [&state](std::vector<ContextMenuItem>& menu, int64_t row, int,
                                                                int) {
    for (const MemberMenuItem& item : ListboxNetworkInfo_ConstructContextualMenu(state, row)) {
      ContextMenuItem entry;
      entry.text = item.text;
      entry.tag = item.rowTag;
      if (item.index == 4) entry.ref = std::make_shared<std::string>(item.textTag);
      menu.push_back(std::move(entry));
    }
    return !menu.empty();
  };
  state.ListboxNetworkInfo.onContextualMenuAction = [&state, apply = std::move(applyMemberMenuEffect)](
                                                        const ContextMenuItem& chosen) {
    MemberMenuItem item;
    item.text = chosen.text;
    item.rowTag = chosen.tag;
    for (const auto& [index, text] : kMemberMenuTexts) {
      if (chosen.text == text) item.index = index;
    }
    if (auto callsign = std::static_pointer_cast<std::string>(chosen.ref)) item.textTag = *callsign;
    const MemberMenuEffect effect = ListboxNetworkInfo_ContextualMenuAction(state, item);
    if (apply) apply(effect);
    return true;
  };
}

}  // namespace skein
