#pragma once
// A window state bound as the window binds it, with a project whose tables the real
// analysis chain fills, and openers that record what the tables' commands open.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/lists/RecordLists.h"
#include "core/maintenance/RecomputeChains.h"
#include "core/model/Records.h"
#include "core/shell/AppState.h"
#include "core/state/WindowState.h"
#include "core/window/ControlHandlers.h"
#include "core/window/ControlOpen.h"

namespace skein::test {

using Texts = std::vector<std::string>;
using Stamps = std::vector<double>;

class ListsTest : public ::testing::Test {
 protected:
  ListsTest() : state(app) {
    state.theDataSet = MakeNewDataSet();
    RunControlOpenHandlers(state);
    WindowEffects effects;
    effects.lists.changeManyCallsigns = [this](const RenameRequest& r) { renames.push_back(r); };
    effects.lists.soundingTimestamps = [this](const SoundingClass& s) { opened.push_back("sounding " + s.fromCallsign); };
    effects.lists.loneToTimestamps = [this](const LoneToClass& l) { opened.push_back("lone TO " + l.toCallsign); };
    effects.lists.redrawDiagram = [this] { ++diagramRedraws; };
    BindControlHandlers(state, effects);
  }

  DataSetClass& project() { return *state.theDataSet; }

  std::shared_ptr<MessageClass> AddMessage(std::string to, std::string from, double frequency = 7000,
                                           std::string mode = "USB") {
    auto m = std::make_shared<MessageClass>();
    m->toCallsign = std::move(to);
    m->fromCallsign = std::move(from);
    m->frequency = frequency;
    m->mode = std::move(mode);
    project().messages.push_back(m);
    return m;
  }

  template <class Record>
  static std::shared_ptr<Record> Make(std::string callsign, double frequency, std::string mode, Stamps stamps) {
    auto r = std::make_shared<Record>();
    if constexpr (std::is_same_v<Record, SoundingClass>) {
      r->fromCallsign = std::move(callsign);
    } else {
      r->toCallsign = std::move(callsign);
    }
    r->frequency = frequency;
    r->mode = std::move(mode);
    r->timestamps = std::move(stamps);
    r->count = static_cast<int64_t>(r->timestamps.size());
    r->lastTimestamp = r->timestamps.empty() ? 0 : r->timestamps.back();
    return r;
  }

  std::shared_ptr<SoundingClass> AddSounding(std::string from, double frequency, std::string mode, Stamps stamps) {
    project().soundings.push_back(Make<SoundingClass>(std::move(from), frequency, std::move(mode), std::move(stamps)));
    return project().soundings.back();
  }

  std::shared_ptr<LoneToClass> AddLoneTo(std::string to, double frequency, std::string mode, Stamps stamps) {
    project().loneTos.push_back(Make<LoneToClass>(std::move(to), frequency, std::move(mode), std::move(stamps)));
    return project().loneTos.back();
  }

  // The analysis run that fills every table from the project; the project counts as unchanged.
  void Analyse() {
    RunProjectChain(state);
    project().dirty = false;
  }

  static Texts Column(const ListBox& list, int column) {
    Texts texts;
    for (int64_t r = 0; r < list.RowCount(); ++r) texts.emplace_back(list.Cell(r, column));
    return texts;
  }

  static void SortBy(ListBox& list, int column, bool ascending = true) {
    list.SetSortedColumn(column, ascending);
    list.Sort();
  }

  static void Select(ListBox& list, std::initializer_list<int64_t> rows) {
    list.SetListIndex(-1);
    for (int64_t r : rows) list.SetSelected(r, true);
  }

  // Builds the table's context menu over `row` as the view does; empty when none shows.
  static std::vector<ContextMenuItem> MenuAt(ListBox& list, int64_t row) {
    std::vector<ContextMenuItem> menu;
    if (!list.onConstructContextualMenu(menu, row, 0, 0)) menu.clear();
    return menu;
  }

  static Texts MenuTexts(ListBox& list, int64_t row) {
    Texts texts;
    for (const auto& item : MenuAt(list, row)) texts.push_back(item.text);
    return texts;
  }

  // Chooses the item with this text from the menu built over `row`.
  static void Choose(ListBox& list, int64_t row, const std::string& text) {
    for (const auto& item : MenuAt(list, row)) {
      if (item.text == text) {
        list.onContextualMenuAction(item);
        return;
      }
    }
    ADD_FAILURE() << "no menu item " << text << " over row " << row << " of " << list.Name();
  }

  // An in-place edit as the view finishes it: unless the table refuses the text, it goes
  // into the cell, then the handler runs.
  static void Edit(ListBox& list, int64_t row, int column, const std::string& text) {
    list.ApplyEdit(list.CaptureEdit(row, column, text));
  }

  AppState app;
  WindowState state;
  std::vector<RenameRequest> renames;
  Texts opened;
  int diagramRedraws = 0;
};

}  // namespace skein::test
