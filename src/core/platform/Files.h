#pragma once
// Whole-file reading and safe writing: every file we write goes to a temporary file
// beside the target and is renamed over it, so a failed write keeps the earlier file.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/platform/LineReader.h"

namespace skein {

// Throws FileError naming the file.
std::string ReadWholeFile(const std::string& path);
// At most `maxBytes` from the start of the file; the rest is never read.
std::string ReadFileStart(const std::string& path, size_t maxBytes);

// Writes through symbolic links to the file they lead to, and keeps the permissions of
// the file it replaces. The temporary file gets a random name and is created only if no
// file or link has that name. What is not a regular file is never replaced: a character
// device (/dev/null) is written into, anything else refused. Throws FileError naming the
// file and the system's reason.
void WriteFileAtomically(const std::string& path, std::string_view bytes);
// The same with the temporary names' endings from `nextSuffix`, one per name tried.
using TempSuffixSource = std::function<std::string()>;
void WriteFileAtomically(const std::string& path, std::string_view bytes, const TempSuffixSource& nextSuffix);

// The file a path names once every symbolic link on its last component is followed
// (the path itself when it is no link).
std::string FollowLinks(const std::string& path);

bool FileExists(const std::string& path);
// The last component of a path ("Untitled.prj").
std::string FileNameOf(const std::string& path);

// A file read in pieces, for readers that must not hold a whole file in memory.
class FileInput {
 public:
  // Throws FileError when the file cannot be opened.
  explicit FileInput(const std::string& path);
  // Its size when opened.
  uint64_t Size() const { return size_; }
  // Up to `n` bytes into `out`; fewer only at the end. Throws FileError on a read error.
  size_t Read(char* out, size_t n);

 private:
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> file_;
  std::string path_;
  uint64_t size_ = 0;
};

}  // namespace skein
