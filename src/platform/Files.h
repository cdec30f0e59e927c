#pragma once
// Whole-file reading and safe writing: every file we write goes to a temporary file
// beside the target and is renamed over it, so a failed write keeps the earlier file.

#include <string>
#include <string_view>

#include "platform/LineReader.h"

namespace skein {

// Throws FileError naming the file.
std::string ReadWholeFile(const std::string& path);
void WriteFileAtomically(const std::string& path, std::string_view bytes);

bool FileExists(const std::string& path);
// The last component of a path ("Untitled.prj").
std::string FileNameOf(const std::string& path);

}  // namespace skein
