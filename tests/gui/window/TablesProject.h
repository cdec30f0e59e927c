#pragma once
// A small project for the tables of the "Data" and "Lists" pages: two networks of messages
// (7000 kHz: BOB1, WFTC, AB12, CD34; 9000 kHz: ZZ1, ZZ2), four soundings and four lone TOs,
// each four on one channel, so one edit can fold two of them. And what a table selected.

#include <memory>
#include <string>
#include <vector>

#include "core/model/Records.h"
#include "core/platform/Controls.h"
#include "core/shell/Timestamp.h"

namespace skein::test {

// The texts of `column` in the rows of `list` that are selected, in their order.
inline std::vector<std::string> SelectedTexts(const ListBox& list, int column) {
  std::vector<std::string> texts;
  for (int64_t r = 0; r < list.RowCount(); ++r) {
    if (list.Selected(r)) texts.emplace_back(list.Cell(r, column));
  }
  return texts;
}

// Replaces the project's messages, soundings and lone TOs; the networks follow from them.
inline void FillTablesProject(DataSetClass& project) {
  project.messages.clear();
  project.soundings.clear();
  project.loneTos.clear();
  const double t = TimestampFromParts(2024, 5, 6, 7, 0, 0);
  const char* messages[][2] = {{"BOB1", "WFTC"}, {"WFTC", "AB12"}, {"AB12", "CD34"}, {"ZZ1", "ZZ2"}};
  for (int i = 0; i < 4; ++i) {
    auto m = std::make_shared<MessageClass>();
    m->toCallsign = messages[i][0];
    m->fromCallsign = messages[i][1];
    m->frequency = i < 3 ? 7000 : 9000;
    m->mode = "USB";
    m->timestamp = t + 60 * i;
    project.messages.push_back(m);
  }
  for (int i = 0; i < 4; ++i) {
    auto s = std::make_shared<SoundingClass>();
    s->fromCallsign = std::string("SN") + char('A' + i);
    s->frequency = 7102.5;
    s->mode = "USB";
    s->timestamps = {t + 60 * i};
    s->count = 1;
    project.soundings.push_back(s);
    auto l = std::make_shared<LoneToClass>();
    l->toCallsign = std::string("LT") + char('A' + i);
    l->frequency = 5000;
    l->mode = "AM";
    l->timestamps = {t + 60 * i};
    l->count = 1;
    project.loneTos.push_back(l);
  }
}

}  // namespace skein::test
