#pragma once
// The first-line tests and readers behind the format list; one file per format.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/import/RecordAdder.h"
#include "core/platform/LineReader.h"

namespace skein {

void ReadTKALESpace(LineReader& in, RecordAdder& adder);
void ReadTKALETab1(LineReader& in, RecordAdder& adder);
void ReadTKALETab2(LineReader& in, RecordAdder& adder);
void ReadTKALETab3(LineReader& in, RecordAdder& adder);

bool IsTKGMDSSFirstLine(std::string_view line);
void ReadTKGMDSS(LineReader& in, RecordAdder& adder);

bool IsKiwiSDRFirstLine(std::string_view line);
void ReadKiwiSDR(LineReader& in, RecordAdder& adder);

bool IsPlainTextFirstLine(std::string_view line);
void ReadPlainText(LineReader& in, RecordAdder& adder);

// Buffers that a tab-delimited reader keeps from line to line.
struct TabLineBuffers {
  std::vector<std::string_view> fields;
  std::vector<std::string_view> parts;
  std::string timeText;
  std::string toStorage, fromStorage;  // callsigns that TrimCallsignView had to change
};

// Drops a leading channel field: a first field whose number, cut toward zero, lies
// in 0..99. Gives the fields that follow it otherwise the fields as they are.
std::span<const std::string_view> WithoutChannelField(const std::vector<std::string_view>& fields);

// Layout (2) of one line; layout (1) hands its lines here once its separators are TABs.
void AddTKALETab2Line(std::string_view line, TabLineBuffers& buffers, RecordAdder& adder);

}  // namespace skein
