#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace skein {

namespace {

namespace fs = std::filesystem;

// Links lead to links at most this deep, as the system allows, so a loop ends.
constexpr int kMaxLinkDepth = 40;

FileError WriteFailure(const std::string& path, int error) {
  return FileError("The file \"" + path + "\" could not be written: " + std::strerror(error) + ".");
}

// Writes every byte to a new file at `temp` with `mode`; the errno of the first failure.
int WriteNewFile(const std::string& temp, std::string_view bytes, mode_t mode, bool keepMode) {
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  int error = 0;
  // The mode is set before any byte is in the file, so a private file never shows its
  // content to others, not even for a moment.
  if (keepMode && ::fchmod(fd, mode) != 0) error = errno;
  size_t done = 0;
  while (error == 0 && done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    else done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

}  // namespace

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FileError("The file \"" + path + "\" could not be opened.");
  std::string bytes;
  in.seekg(0, std::ios::end);
  const auto size = in.tellg();
  if (size > 0) {
    bytes.resize(static_cast<size_t>(size));
    in.seekg(0);
    in.read(bytes.data(), size);
  }
  if (in.bad()) throw FileError("The file \"" + path + "\" could not be read.");
  return bytes;
}

std::string ReadFileStart(const std::string& path, size_t maxBytes) {
  FileInput in(path);
  std::string bytes(static_cast<size_t>(std::min<uint64_t>(in.Size(), maxBytes)), '\0');
  bytes.resize(in.Read(bytes.data(), bytes.size()));
  return bytes;
}

std::string FollowLinks(const std::string& path) {
  fs::path p = path;
  for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(p, ec))) break;
    const fs::path target = fs::read_symlink(p, ec);
    if (ec) break;
    p = target.is_absolute() ? target : p.parent_path() / target;
  }
  return p.string();
}

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  // A link stays a link: the file it leads to is the one replaced, in its own folder,
  // where the rename cannot cross file systems.
  const std::string target = FollowLinks(path);
  struct stat old {};
  const bool replacing = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  const std::string temp = target + ".tmp-save";
  const int error = WriteNewFile(temp, bytes, old.st_mode & 07777, replacing);
  if (error != 0) {
    std::remove(temp.c_str());
    throw WriteFailure(path, error);
  }
  if (std::rename(temp.c_str(), target.c_str()) != 0) {
    const int renameError = errno;
    std::remove(temp.c_str());
    throw WriteFailure(path, renameError);
  }
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

std::string FileNameOf(const std::string& path) { return fs::path(path).filename().string(); }

FileInput::FileInput(const std::string& path) : path_(path) {
  file_.reset(std::fopen(path.c_str(), "rb"));
  struct stat info {};
  if (!file_ || ::fstat(::fileno(file_.get()), &info) != 0) {
    throw FileError("The file \"" + path + "\" could not be opened.");
  }
  size_ = S_ISREG(info.st_mode) && info.st_size > 0 ? static_cast<uint64_t>(info.st_size) : 0;
}

size_t FileInput::Read(char* out, size_t n) {
  const size_t got = std::fread(out, 1, n, file_.get());
  if (got < n && std::ferror(file_.get())) throw FileError("The file \"" + path_ + "\" could not be read.");
  return got;
}

}  // namespace skein
