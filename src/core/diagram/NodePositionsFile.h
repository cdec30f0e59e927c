#pragma once
// The node positions file: one line per member of every network, in network and member
// order, "callsign TAB x TAB y TAB anchored", each line ended by "\n". Written through a
// temporary file and a rename; read into the project's initialNodePositionDictionary,
// which nothing reads: reading moves no node.

#include <optional>
#include <string>

namespace skein {

struct WindowState;

// Nothing when no file is given. Throws FileError when the file cannot be written (the
// earlier file then stays). Marks nothing changed.
void SaveNodePositions(WindowState& state, const std::optional<std::string>& file);

// Nothing when no file is given or no regular file is there. Otherwise the dictionary is
// replaced by the lines of exactly four fields, keyed by their first (a later line wins);
// other lines are skipped. Converts no text and marks nothing changed.
void LoadNodePositions(WindowState& state, const std::optional<std::string>& file);

}  // namespace skein
