#include "core/maintenance/MergeNetworks.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/maintenance/NetworkMenu.h"
#include "core/model/TextTable.h"
#include "core/networks/NetworkMatrices.h"
#include "core/platform/Text.h"
#include "core/state/WindowState.h"
#include "core/tables/FinalizeTables.h"

namespace skein {

namespace {

// Answers "which network holds this callsign first" and "which network has this number
// first" while networks merge, without scanning the network list. Networks are kept by
// their position at the start of the pass: a merge never reorders the survivors, so the
// first network in the shrinking list is the one with the lowest starting position.
// The list itself is compacted once, at the end.
class Merger {
 public:
  explicit Merger(DataSetClass& project) : project_(project), nets_(project.networks) {
    const size_t count = nets_.size();
    live_.assign(count, true);
    dirty_.assign(count, false);
    ids_.Reserve(project.callsignsInDataSet.size());
    holders_.reserve(project.callsignsInDataSet.size());
    for (size_t i = 0; i < count; ++i) {
      auto& sameNumber = byNumber_[nets_[i]->number];
      sameNumber.push_back(Position(i));
      numbersUnique_ = numbersUnique_ && sameNumber.size() == 1;
      for (const auto& member : nets_[i]->members) AddHolder(Intern(member), Position(i));
    }
  }

  // -1 for a callsign that no network held at the start (merging adds none).
  int32_t IdOf(const std::string& callsign) const { return static_cast<int32_t>(ids_.Find(callsign)); }

  // The callsigns of every message, looked up once for the pass and the recount.
  void IndexMessages() {
    if (messagesIndexed_) return;
    messagesIndexed_ = true;
    const auto& messages = project_.messages;
    messageTo_.resize(messages.size());
    messageFrom_.resize(messages.size());
    for (size_t m = 0; m < messages.size(); ++m) {
      messageTo_[m] = IdOf(messages[m]->toCallsign);
      messageFrom_[m] = IdOf(messages[m]->fromCallsign);
    }
  }
  size_t MessageCount() const { return messageTo_.size(); }
  int32_t MessageFrom(size_t m) const { return messageFrom_[m]; }
  int32_t MessageTo(size_t m) const { return messageTo_[m]; }

  // The merge step of one message or pair, given the interned callsigns (-1: in no network).
  void Join(int32_t from, int32_t to, std::string& mergeText) {
    const int32_t xf = FirstNetworkOf(from);
    const int32_t xt = FirstNetworkOf(to);
    if (xf < 0 || xt < 0) return;
    const int64_t nf = nets_[xf]->number;
    const int64_t nt = nets_[xt]->number;
    if (nf == nt || nf < 0 || nt < 0) return;
    const bool fromSurvives = nf < nt;
    const int32_t keep = fromSurvives ? xf : xt;
    const int32_t gone = fromSurvives ? xt : xf;
    AppendNeutral(mergeText, nets_[gone]->name);
    mergeText += " merged with ";
    AppendNeutral(mergeText, nets_[keep]->name);
    mergeText += '\n';
    Merge(keep, gone);
  }

  // Both positions refer to live networks.
  void Merge(int32_t keep, int32_t gone) {
    NetworkClass& kept = *nets_[keep];
    NetworkClass& removed = *nets_[gone];
    if (!removed.frequencyStrings.empty()) {
      // A survivor keeps its set of texts from merge to merge: one network that swallows
      // thousands in turn would otherwise build its growing set anew for each.
      auto& have = frequencySets_[keep];
      if (!have) have = std::make_unique<std::unordered_set<std::string>>(kept.frequencyStrings.begin(),
                                                                           kept.frequencyStrings.end());
      for (const auto& text : removed.frequencyStrings)
        if (have->insert(text).second) kept.frequencyStrings.push_back(text);
    }
    frequencySets_.erase(gone);
    for (size_t k = 0; k < removed.members.size(); ++k) {
      const int32_t id = IdOf(removed.members[k]);
      if (Holds(id, keep)) continue;  // the survivor's own node stays
      kept.members.push_back(removed.members[k]);
      kept.nodes.push_back(k < removed.nodes.size() ? removed.nodes[k] : std::make_shared<NetworkDiagramNodeClass>());
      AddHolder(id, keep);
    }
    for (const auto& member : removed.members) DropHolder(IdOf(member), gone);
    auto& sameNumber = byNumber_[removed.number];
    std::erase(sameNumber, gone);
    live_[gone] = false;
    dirty_[keep] = true;
  }

  // Drops the merged networks from the project and gives the networks that gained
  // members their matrices and neighbours afresh.
  void Finish() {
    auto& networks = project_.networks;
    networks.clear();
    bool anyChanged = false;
    for (size_t i = 0; i < nets_.size(); ++i) {
      if (!live_[i]) continue;
      networks.push_back(nets_[i]);
      anyChanged = anyChanged || dirty_[i];
    }
    if (!anyChanged) return;
    // One walk over the messages hands each changed network the messages between two of
    // its members; counting those alone gives the counts of all messages.
    IndexMessages();
    std::vector<std::vector<std::shared_ptr<MessageClass>>> between(nets_.size());
    for (size_t m = 0; m < messageTo_.size(); ++m) {
      const int32_t to = messageTo_[m];
      const int32_t from = messageFrom_[m];
      if (to < 0 || from < 0) continue;
      for (int32_t net : holders_[to])
        if (dirty_[net] && Holds(from, net)) between[net].push_back(project_.messages[m]);
    }
    for (size_t i = 0; i < nets_.size(); ++i) {
      if (live_[i] && dirty_[i]) RecountNetworkMatrix(*nets_[i], between[i]);
    }
  }

  int32_t FirstWithNumber(int64_t number) const {
    auto it = byNumber_.find(number);
    if (it == byNumber_.end() || it->second.empty()) return -1;
    return it->second.front();
  }

 private:
  static int32_t Position(size_t i) { return static_cast<int32_t>(i); }

  int32_t Intern(const std::string& callsign) {
    const uint32_t id = ids_.Intern(callsign);
    if (id == holders_.size()) holders_.emplace_back();
    return static_cast<int32_t>(id);
  }

  // The first network holding the callsign, then the first network with that one's
  // number (the same network while numbers are unique).
  int32_t FirstNetworkOf(int32_t id) const {
    if (id < 0 || holders_[id].empty()) return -1;
    const int32_t first = holders_[id].front();
    return numbersUnique_ ? first : FirstWithNumber(nets_[first]->number);
  }

  bool Holds(int32_t id, int32_t net) const {
    const auto& h = holders_[id];
    return std::binary_search(h.begin(), h.end(), net);
  }
  void AddHolder(int32_t id, int32_t net) {
    auto& h = holders_[id];
    auto at = std::lower_bound(h.begin(), h.end(), net);
    if (at == h.end() || *at != net) h.insert(at, net);
  }
  void DropHolder(int32_t id, int32_t net) {
    auto& h = holders_[id];
    auto at = std::lower_bound(h.begin(), h.end(), net);
    if (at != h.end() && *at == net) h.erase(at);
  }

  DataSetClass& project_;
  std::vector<std::shared_ptr<NetworkClass>> nets_;
  std::vector<bool> live_;
  std::vector<bool> dirty_;
  TextTable ids_;  // numbers the callsigns as holders_ does
  // Per callsign: starting positions of the live networks holding it, ascending.
  std::vector<std::vector<int32_t>> holders_;
  // Per number: starting positions of the live networks with it, ascending.
  std::unordered_map<int64_t, std::vector<int32_t>> byNumber_;
  // As the program keeps them; a merge never makes numbers shared.
  bool numbersUnique_ = true;
  bool messagesIndexed_ = false;
  // Per survivor of a merge (by starting position): its frequency texts, as a set.
  std::unordered_map<int32_t, std::unique_ptr<std::unordered_set<std::string>>> frequencySets_;
  std::vector<int32_t> messageTo_;
  std::vector<int32_t> messageFrom_;
};

}  // namespace

namespace {

void CombineJoinedNetworks(WindowState& state, bool tablesFinalized) {
  DataSetClass& project = state.Project();
  std::string mergeText;
  if (project.networks.size() > 1) {
    Merger merger(project);
    merger.IndexMessages();
    for (size_t m = 0; m < merger.MessageCount(); ++m) merger.Join(merger.MessageFrom(m), merger.MessageTo(m), mergeText);
    for (const auto& pair : project.callsignPairsToMerge)
      merger.Join(merger.IdOf(pair->callsign1), merger.IdOf(pair->callsign2), mergeText);
    merger.Finish();
  }
  // Every merge writes its line, so an empty text means the networks are as they were.
  if (!tablesFinalized || !mergeText.empty()) FinalizeTables(state);
  SetNetworkPopupMenu(state);
  if (mergeText.empty()) return;
  state.app.changes.Add("The following networks were merged into other networks, and removed: \n" + mergeText + "\n");
}

}  // namespace

void LookForNetworksToCombine(WindowState& state) { CombineJoinedNetworks(state, false); }

void LookForNetworksToCombineAfterFinalizing(WindowState& state) { CombineJoinedNetworks(state, true); }

void CombineNetworks(WindowState& state, int64_t keepNumber, int64_t removeNumber) {
  if (keepNumber == -1 || removeNumber == -1 || keepNumber == removeNumber) return;
  DataSetClass& project = state.Project();
  Merger merger(project);
  const int32_t keep = merger.FirstWithNumber(keepNumber);
  const int32_t gone = merger.FirstWithNumber(removeNumber);
  if (keep < 0 || gone < 0) return;
  merger.Merge(keep, gone);
  merger.Finish();
}

}  // namespace skein
