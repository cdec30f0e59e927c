/*
 * Tests add networks, messages, soundings and lone TOs straight onto the project's lists, then
 * call SetNetworkPopupMenu so the view reads them. CountCallsigns must run after the messages are
 * added if a test reads the per-callsign counts, because those lists are only filled when it runs.
 * Row, Rows and MenuRows turn list contents into strings for whole-table comparisons. project()
 * always dereferences the current theDataSet, so a test that swaps in a new project keeps reaching
 * it.
 */
#pragma once
// A window state with an empty project and the network view connected, and small
// builders for the records the view reads.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/model/Records.h"
#include "core/networkview/NetworkView.h"
#include "core/shell/AppState.h"
#include "core/state/WindowState.h"

namespace skein::test {

class NetworkViewTest : public ::testing::Test {
 protected:
  NetworkViewTest() {
    state.theDataSet = MakeNewDataSet();
    // The view is connected once, here; a test that replaces theDataSet later keeps this
    // connection.
    ConnectNetworkView(state);
  }

  DataSetClass& project() { return *state.theDataSet; }

  std::shared_ptr<NetworkClass> AddNetwork(std::string name, int64_t number, std::vector<std::string> members = {},
                                           std::vector<std::string> frequencyStrings = {}) {
    auto network = std::make_shared<NetworkClass>();
    network->name = std::move(name);
    network->number = number;
    // Members keep the order given and may repeat.
    network->members.assign(members.begin(), members.end());
    // Adds one node for each member, in the same order, so nodes[i] is the node of members[i].
    for (size_t i = 0; i < network->members.size(); ++i)
      network->nodes.push_back(std::make_shared<NetworkDiagramNodeClass>());
    network->frequencyStrings = std::move(frequencyStrings);
    network->didAutoCenter = true;
    // Networks are appended, so their positions in the network menu follow the order they were
    // added, not their numbers.
    project().networks.push_back(network);
    return network;
  }

  void AddMessage(std::string to, std::string from, double frequency, std::string mode) {
    auto message = std::make_shared<MessageClass>();
    message->toCallsign = std::move(to);
    message->fromCallsign = std::move(from);
    message->frequency = frequency;
    message->mode = std::move(mode);
    project().messages.push_back(message);
  }

  void AddSounding(std::string from, double frequency, std::string mode, int64_t count) {
    auto sounding = std::make_shared<SoundingClass>();
    sounding->fromCallsign = std::move(from);
    sounding->frequency = frequency;
    sounding->mode = std::move(mode);
    sounding->count = count;
    // Keeps one zero time stamp for each decode, so the list length matches count.
    sounding->timestamps.assign(static_cast<size_t>(count), 0.0);
    project().soundings.push_back(sounding);
  }

  void AddLoneTo(std::string to, double frequency, std::string mode, int64_t count) {
    auto loneTo = std::make_shared<LoneToClass>();
    loneTo->toCallsign = std::move(to);
    loneTo->frequency = frequency;
    loneTo->mode = std::move(mode);
    loneTo->count = count;
    loneTo->timestamps.assign(static_cast<size_t>(count), 0.0);
    project().loneTos.push_back(loneTo);
  }

  // The message counts per callsign as the table rebuild leaves them: every callsign of
  // the messages once, in order of first appearance (TO before FROM).
  void CountCallsigns() {
    // All three lists are cleared and rebuilt together, so they stay the same length and index k
    // means the same callsign in each.
    auto& p = project();
    p.callsignsInDataSet.clear();
    p.numberSentToCallsign.clear();
    p.numberSentFromCallsign.clear();
    // A linear search; an unseen callsign is appended with both counts at 0.
    auto indexOf = [&](const std::string& callsign) {
      for (size_t k = 0; k < p.callsignsInDataSet.size(); ++k)
        if (p.callsignsInDataSet[k] == callsign) return k;
      p.callsignsInDataSet.push_back(callsign);
      p.numberSentToCallsign.push_back(0);
      p.numberSentFromCallsign.push_back(0);
      return p.callsignsInDataSet.size() - 1;
    };
    // Each message adds 1 to its receiver's To count and 1 to its sender's From count. For a
    // single message to Y from X, the callsigns are [Y, X], To is [1, 0] and From is [0, 1]; a
    // message to itself adds to both counts of one entry.
    for (const auto& m : p.messages) {
      ++p.numberSentToCallsign[indexOf(m->toCallsign)];
      ++p.numberSentFromCallsign[indexOf(m->fromCallsign)];
    }
  }

  // Reads every column of one row as text.
  std::vector<std::string> Row(const ListBox& list, int64_t row) const {
    std::vector<std::string> cells;
    for (int c = 0; c < list.ColumnCount(); ++c) cells.emplace_back(list.Cell(row, c));
    return cells;
  }
  std::vector<std::vector<std::string>> Rows(const ListBox& list) const {
    std::vector<std::vector<std::string>> rows;
    for (int64_t r = 0; r < list.RowCount(); ++r) rows.push_back(Row(list, r));
    return rows;
  }
  std::vector<std::string> MenuRows() const {
    std::vector<std::string> rows;
    // Reads the network menu's rows as text, top to bottom.
    for (int64_t r = 0; r < state.PopupMenuNetworks.RowCount(); ++r) rows.push_back(state.PopupMenuNetworks.RowText(r));
    return rows;
  }

  AppState app;
  // state is built from app, so app must be declared first: members are initialised in declaration
  // order.
  WindowState state{app};
};

}  // namespace skein::test
