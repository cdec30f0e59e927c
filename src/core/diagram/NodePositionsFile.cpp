/*
 * Writes every network's node positions to a text file and reads such a file back into a
 * dictionary of raw fields. Saving builds the whole text in memory before one atomic write;
 * loading empties the dictionary before filling it, so entries from an earlier load do not
 * survive.
 */
#include "core/diagram/NodePositionsFile.h"

#include <filesystem>
#include <system_error>

#include "core/platform/Files.h"
#include "core/platform/NumberText.h"
#include "core/platform/Text.h"
#include "core/state/WindowState.h"

namespace skein {

void SaveNodePositions(WindowState& state, const std::optional<std::string>& file) {
  if (!file || !state.theDataSet) return;
  std::string text;
  for (const auto& network : state.theDataSet->networks) {
    if (!network) continue;
    // Only indices present in both lists are written, and null nodes are skipped.
    const size_t count = std::min(network->members.size(), network->nodes.size());
    for (size_t j = 0; j < count; ++j) {
      const auto& node = network->nodes[j];
      if (!node) continue;
      text += network->members[j];
      text += '\t';
      text += DefaultRealText(node->x);
      text += '\t';
      text += DefaultRealText(node->y);
      text += '\t';
      text += IntText(node->anchored);
      text += '\n';
    }
  }
  WriteFileAtomically(*file, text);
}

void LoadNodePositions(WindowState& state, const std::optional<std::string>& file) {
  if (!file || !state.theDataSet) return;
  std::error_code error;
  // Only a plain file: a folder, a device or a pipe is no positions file.
  if (!std::filesystem::is_regular_file(*file, error)) return;
  LineReader reader(*file);
  auto& dictionary = state.theDataSet->initialNodePositionDictionary;
  dictionary.emplace();
  std::string line;
  while (reader.ReadLine(line)) {
    std::vector<std::string> fields = Split(line, "\t");
    if (fields.size() != 4) continue;
    // The key is copied before the fields are moved into the map, as the move would leave
    // fields[0] unspecified.
    const std::string key = fields[0];
    (*dictionary)[key] = std::move(fields);
  }
}

}  // namespace skein
