#pragma once
// Small helpers for the table tests: records made in one line, tables read back whole.

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/model/Records.h"
#include "core/platform/Controls.h"

namespace skein::testing {

using Rows = std::vector<std::vector<std::string>>;

inline Rows RowsOf(const ListBox& list, int columns) {
  Rows rows;
  for (int64_t r = 0; r < list.RowCount(); ++r) {
    std::vector<std::string> cells;
    for (int c = 0; c < columns; ++c) cells.emplace_back(list.Cell(r, c));
    rows.push_back(cells);
  }
  return rows;
}

inline std::shared_ptr<MessageClass> Message(double frequency, std::string mode, double timestamp, std::string to,
                                             std::string from) {
  auto m = std::make_shared<MessageClass>();
  m->frequency = frequency;
  m->mode = std::move(mode);
  m->timestamp = timestamp;
  m->toCallsign = std::move(to);
  m->fromCallsign = std::move(from);
  return m;
}

inline std::shared_ptr<SoundingClass> Sounding(double frequency, std::string mode, std::string from, int64_t count) {
  auto s = std::make_shared<SoundingClass>();
  s->frequency = frequency;
  s->mode = std::move(mode);
  s->fromCallsign = std::move(from);
  s->count = count;
  s->timestamps.assign(static_cast<size_t>(count), 1000.0);
  s->lastTimestamp = count > 0 ? 1000.0 : 0.0;
  return s;
}

inline std::shared_ptr<LoneToClass> LoneTo(double frequency, std::string mode, std::string to, int64_t count) {
  auto l = std::make_shared<LoneToClass>();
  l->frequency = frequency;
  l->mode = std::move(mode);
  l->toCallsign = std::move(to);
  l->count = count;
  l->timestamps.assign(static_cast<size_t>(count), 1000.0);
  l->lastTimestamp = count > 0 ? 1000.0 : 0.0;
  return l;
}

// Values for generated projects: frequencies whose keys print alike (7000 and 7000.04, 0.0
// and -0.0), modes apart only by case or a blank, an empty callsign and one with a blank.
inline constexpr double kGeneratedFrequencies[] = {7000, 7000.04, 7040.25, 0.0, -0.0, 14000, 99999.96, 3000.5};
inline constexpr const char* kGeneratedModes[] = {"USB", "LSB", "", "USB X", "usb"};
inline constexpr const char* kGeneratedCallsigns[] = {"A1", "a1", "B2", "C3", "", "D 4", "E5", "F6"};

// Appends 200 messages, 30 soundings and 30 lone TOs drawn by `random` from those values.
inline void AddGeneratedRecords(DataSetClass& project, std::mt19937_64& random) {
  const auto& frequencies = kGeneratedFrequencies;
  const auto& modes = kGeneratedModes;
  const auto& names = kGeneratedCallsigns;
  auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
  for (int i = 0; i < 200; ++i)
    project.messages.push_back(Message(frequencies[pick(8)], modes[pick(5)], 1, names[pick(8)], names[pick(8)]));
  for (int i = 0; i < 30; ++i)
    project.soundings.push_back(Sounding(frequencies[pick(8)], modes[pick(5)], names[pick(8)], int64_t(pick(4))));
  for (int i = 0; i < 30; ++i)
    project.loneTos.push_back(LoneTo(frequencies[pick(8)], modes[pick(5)], names[pick(8)], int64_t(pick(4))));
}

}  // namespace skein::testing
