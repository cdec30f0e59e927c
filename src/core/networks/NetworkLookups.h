#pragma once
// Which network holds a callsign. The two plain lookups read the networks as they stand
// at the call; NetworkWorkspace gives the same answers from an index for the long loops
// of network building.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/model/Records.h"
#include "core/model/TextTable.h"

namespace skein {

struct WindowState;

// The number of the first network (in list order) whose members hold the callsign; -1 when none.
int64_t NetworkOfCallsign(const DataSetClass& project, std::string_view callsign);
int64_t NetworkOfCallsign(const WindowState& state, std::string_view callsign);
// The position of the first network numbered NetworkOfCallsign(callsign); -1 when none.
int64_t NetworkIndexOfCallsign(const DataSetClass& project, std::string_view callsign);
int64_t NetworkIndexOfCallsign(const WindowState& state, std::string_view callsign);

// The two lookups for many callsigns against networks that do not change meanwhile: one
// walk over the members up front, then one hash look-up per question. It points into the
// member lists, so it must not outlive a change to the networks.
class CallsignNetworkIndex {
 public:
  explicit CallsignNetworkIndex(const DataSetClass& project);
  // As NetworkOfCallsign / NetworkIndexOfCallsign.
  int64_t NetworkOf(std::string_view callsign) const;
  int64_t IndexOf(std::string_view callsign) const;

 private:
  const DataSetClass& project_;
  // Each member callsign once, by first appearance, and the position of the network
  // where it first appeared.
  TextTable firstHolder_;
  std::vector<int32_t> holderPosition_;
  // Per callsign: the first position with its holder's number (IndexOf).
  std::vector<int32_t> holderIndex_;
  std::unordered_map<int64_t, int32_t> firstPositionOfNumber_;
};

// Callsigns as small whole numbers, so the builders compare integers instead of texts.
// Ids go by first appearance, whichever way a text comes in.
class CallsignTable {
 public:
  // -1 when the text was never interned.
  int32_t Find(const InternedText& text) const {
    const uint32_t number = text.Number();
    return number < idOfNumber_.size() ? idOfNumber_[number] : -1;
  }
  template <class Plain>
    requires InternedTextOperand<Plain>
  int32_t Find(const Plain& text) const {
    return static_cast<int32_t>(ids_.Find(std::string_view(text)));
  }
  // A record's or a member's callsign: found by its pool number, with no hashing.
  int32_t Intern(const InternedText& text) {
    const int32_t id = Find(text);
    return id >= 0 ? id : Add(text);
  }
  // Any other text: it goes to the pool only when the table meets it first.
  template <class Plain>
    requires InternedTextOperand<Plain>
  int32_t Intern(const Plain& text) {
    const int32_t id = Find(text);
    return id >= 0 ? id : Add(InternedText(std::string_view(text)));
  }
  InternedText Text(int32_t id) const { return texts_[static_cast<size_t>(id)]; }
  int32_t Size() const { return static_cast<int32_t>(texts_.size()); }

 private:
  int32_t Add(const InternedText& text);

  std::vector<InternedText> texts_;
  TextTable ids_;                    // the texts by their bytes, numbered as texts_
  std::vector<int32_t> idOfNumber_;  // by pool number; -1 for none
};

// The project's messages and networks indexed by callsign. Every change to the networks
// made while it is in use must go through AddMember / AddNetwork, so that its answers
// stay those of the plain lookups.
class NetworkWorkspace {
 public:
  struct Holding {
    int32_t network;  // position in project.networks
    int32_t member;   // first position of the callsign in that network's members
  };

  explicit NetworkWorkspace(DataSetClass& project);

  DataSetClass& project;
  CallsignTable callsigns;
  // Per message, the interned TO and FROM callsigns.
  std::vector<int32_t> messageTo;
  std::vector<int32_t> messageFrom;

  // The networks holding a callsign, by ascending position.
  const std::vector<Holding>& HoldingsOf(int32_t id) const;
  bool HasNetwork(int32_t id) const { return !HoldingsOf(id).empty(); }
  // As NetworkOfCallsign / NetworkIndexOfCallsign.
  int64_t NetworkOf(int32_t id) const;
  int64_t IndexOf(int32_t id) const;
  // First member position of the callsign in the network at `position`; -1 when not a member.
  int32_t MemberPosition(int32_t id, int32_t position) const;

  // Messages naming the callsign as TO or FROM, in list order (a message to itself once).
  std::span<const int32_t> MessagesOf(int32_t id);

  // Appends the callsign and its node to the network at `position`.
  void AddMember(int32_t position, int32_t id, std::shared_ptr<NetworkDiagramNodeClass> node);
  // AddMember unless MemberPosition(id, position) >= 0, with one search instead of two;
  // makeNode() is called only when the callsign is added. Returns whether it was.
  template <class MakeNode>
  bool AddMemberIfAbsent(int32_t position, int32_t id, MakeNode&& makeNode);
  // Appends a network (members and all) at the end of the list; returns its position.
  int32_t AddNetwork(std::shared_ptr<NetworkClass> network);

 private:
  void IndexNetwork(int32_t position);
  void Hold(int32_t id, int32_t position, int32_t member);
  std::vector<Holding>& HoldingsFor(int32_t id);
  static std::vector<Holding>::iterator FindHolding(std::vector<Holding>& holdings, int32_t position);
  void FirstPositionOfNumber(int64_t number, int32_t position);

  std::vector<std::vector<Holding>> holdings_;
  std::unordered_map<int64_t, int32_t> firstPositionOfNumber_;
  // Messages per callsign, built on first use.
  std::vector<int32_t> messageStart_;
  std::vector<int32_t> messageList_;
};

template <class MakeNode>
bool NetworkWorkspace::AddMemberIfAbsent(int32_t position, int32_t id, MakeNode&& makeNode) {
  auto& holdings = HoldingsFor(id);
  const auto it = FindHolding(holdings, position);
  if (it != holdings.end() && it->network == position) return false;
  auto node = makeNode();
  NetworkClass& network = *project.networks[static_cast<size_t>(position)];
  network.members.push_back(callsigns.Text(id));
  network.nodes.push_back(std::move(node));
  holdings.insert(it, Holding{position, static_cast<int32_t>(network.members.size() - 1)});
  return true;
}

}  // namespace skein
