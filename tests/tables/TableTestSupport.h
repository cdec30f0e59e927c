/*
 * RowsOf copies a list's cells into plain strings, so a whole table can be compared with one
 * EXPECT_EQ. Message, Sounding and LoneTo each build a shared record with only the fields the
 * table tests read. Sounding and LoneTo also give every counted arrival the timestamp 1000.0, so
 * the timestamp list is as long as count and lastTimestamp is 1000.0, or 0.0 when count is zero.
 */
#pragma once
// Small helpers for the table tests: records made in one line, tables read back whole.

#include <memory>
#include <string>
#include <vector>

#include "model/Records.h"
#include "platform/Controls.h"

namespace skein::testing {

using Rows = std::vector<std::vector<std::string>>;

// Reads the first `columns` cells of every row; a cell past the end of a row reads as an empty
// string.
inline Rows RowsOf(const ListBox& list, int columns) {
  Rows rows;
  for (int64_t r = 0; r < list.RowCount(); ++r) {
    std::vector<std::string> cells;
    for (int c = 0; c < columns; ++c) cells.push_back(list.Cell(r, c));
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
  // One timestamp per counted sounding keeps the list's length equal to count.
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
  // Filled the same way as in Sounding, so lone-to records and soundings read alike in tables.
  l->timestamps.assign(static_cast<size_t>(count), 1000.0);
  l->lastTimestamp = count > 0 ? 1000.0 : 0.0;
  return l;
}

}  // namespace skein::testing
