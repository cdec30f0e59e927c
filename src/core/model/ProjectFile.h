#pragma once
// The project file: a typed byte stream of the project's records in a fixed order,
// with no header or tags. Reading fills a fresh project, which the caller installs
// only when the whole file was read, so a damaged file never costs the open project.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/model/Records.h"

namespace skein {

// The file ends early or holds a count that the bytes left cannot hold.
class ProjectFileError : public std::runtime_error {
 public:
  explicit ProjectFileError(const std::string& fileName)
      : std::runtime_error("The project file \"" + fileName + "\" is damaged and could not be read.") {}
};

// Sections 1 to 10, then the highlights when the project has a highlight dictionary.
std::string WriteProjectBytes(const DataSetClass& project);

// A new project holding everything the bytes store, with out-of-range values corrected and
// a network member repeated (by the cut at 255 bytes) kept once, at its first place.
// Throws ProjectFileError naming `fileName` when the bytes are damaged, which includes
// counts whose records would take far more memory than bytes of this size can sanely ask for.
std::shared_ptr<DataSetClass> ReadProjectBytes(std::string_view bytes, const std::string& fileName);

// Writes the project to `path` through a temporary file; clears `dirty` on success.
// Throws FileError naming the file, leaving `dirty` and any earlier file as they were.
// `ourFolderItem` is left to the caller.
void SaveProject(DataSetClass& project, const std::string& path);

// Reads the project at `path` in pieces, never holding the whole file; its `ourFolderItem`
// is `path`.
// Throws FileError when the file cannot be opened or read, ProjectFileError when damaged.
std::shared_ptr<DataSetClass> LoadProject(const std::string& path);

}  // namespace skein
