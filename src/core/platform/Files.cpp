#include "core/platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#include "core/platform/Text.h"

namespace skein {

namespace {

namespace fs = std::filesystem;

// Links lead to links at most this deep, as the system allows, so a loop ends.
constexpr int kMaxLinkDepth = 40;

std::string WriteFailureText(const std::string& path, const std::string& reason) {
  return "The file \"" + path + "\" could not be written: " + reason + ".";
}

FileError WriteFailure(const std::string& path, int error) {
  return FileError(WriteFailureText(path, std::strerror(error)));
}

// Tries this many names before giving up: each is random, so a taken one is a planted
// file, and the next is as unlikely to be taken.
constexpr int kTempNameAttempts = 16;

// From the system's entropy, not the program's clock-seeded generator: a name that no
// one can work out before the save.
std::string RandomSuffix() {
  std::random_device device;
  const uint64_t value = (uint64_t{device()} << 32) ^ device();
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

// A name beside `target`, ending in `suffix`; the target's name is cut so that a long
// one still leaves a legal name.
std::string TempNameFor(const fs::path& target, const std::string& suffix) {
  const std::string name = target.filename().string();
  return (target.parent_path() / (std::string(CutAtCharBoundary(name, 200)) + ".tmp-save-" + suffix)).string();
}

// Every byte, then the disk: the rename must never put a file in place whose bytes are
// still on their way (a device has no disk to wait for). The errno of the first failure.
int WriteAll(int fd, std::string_view bytes, bool sync) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    done += static_cast<size_t>(n);
  }
  return sync && ::fsync(fd) != 0 ? errno : 0;
}

// Makes a new file of our own beside `target`, named in `temp`, holding `bytes`; 0, or the
// errno of the failure with no file of ours left. Creation is exclusive and follows no
// link, so a file or link planted under a name is never opened: the next name is tried.
int WriteNewFile(const std::string& target, const TempSuffixSource& nextSuffix, std::string_view bytes,
                 mode_t mode, bool keepMode, std::string& temp) {
  int fd = -1;
  for (int attempt = 0; attempt < kTempNameAttempts && fd < 0; ++attempt) {
    temp = TempNameFor(target, nextSuffix());
    // Replacing a file, ours starts readable by us alone and gets that file's mode before
    // any byte is in it, so a private file never shows its content to others.
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, keepMode ? 0600 : 0666);
    if (fd < 0 && errno != EEXIST) return errno;
  }
  if (fd < 0) return EEXIST;
  int error = keepMode && ::fchmod(fd, mode) != 0 ? errno : 0;
  if (error == 0) error = WriteAll(fd, bytes, true);
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) ::unlink(temp.c_str());
  return error;
}

// What a save finds under the target's name, links followed.
enum class Existing { Nothing, File, CharacterDevice, Folder, Other };

// Looked at through a descriptor that opens nothing (no device's open, no wait for a
// pipe's reader); a name that cannot be looked at is written as a new file, whose creation
// or rename then reports why.
Existing Inspect(const std::string& target, struct stat& info) {
  const int fd = ::open(target.c_str(), O_PATH | O_CLOEXEC);
  if (fd < 0) return Existing::Nothing;
  const bool seen = ::fstat(fd, &info) == 0;
  ::close(fd);
  if (!seen) return Existing::Nothing;
  if (S_ISREG(info.st_mode)) return Existing::File;
  if (S_ISCHR(info.st_mode)) return Existing::CharacterDevice;
  return S_ISDIR(info.st_mode) ? Existing::Folder : Existing::Other;
}

// A character device (settings sent to /dev/null) is written into, never replaced. The
// opening neither waits nor takes a terminal, and a device that would make the write wait
// fails it instead; what was opened must be the device looked at, or nothing is written.
int WriteIntoDevice(const std::string& target, const struct stat& seen, std::string_view bytes) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat opened {};
  int error = ::fstat(fd, &opened) != 0 ? errno : 0;
  if (error == 0 && !(S_ISCHR(opened.st_mode) && opened.st_rdev == seen.st_rdev)) error = EAGAIN;
  if (error == 0) error = WriteAll(fd, bytes, false);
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
  WriteFileAtomically(path, bytes, RandomSuffix);
}

void WriteFileAtomically(const std::string& path, std::string_view bytes, const TempSuffixSource& nextSuffix) {
  // A link stays a link: the file it leads to is the one replaced, in its own folder,
  // where the rename cannot cross file systems.
  const std::string target = FollowLinks(path);
  struct stat old {};
  const Existing existing = Inspect(target, old);
  if (existing == Existing::CharacterDevice) {
    const int error = WriteIntoDevice(target, old, bytes);
    if (error != 0) throw WriteFailure(path, error);
    return;
  }
  if (existing == Existing::Folder) throw WriteFailure(path, EISDIR);
  if (existing == Existing::Other) throw FileError(WriteFailureText(path, "Not a regular file"));
  std::string temp;
  const int error = WriteNewFile(target, nextSuffix, bytes, old.st_mode & 07777, existing == Existing::File, temp);
  if (error != 0) throw WriteFailure(path, error);
  if (std::rename(temp.c_str(), target.c_str()) != 0) {
    const int renameError = errno;
    ::unlink(temp.c_str());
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
