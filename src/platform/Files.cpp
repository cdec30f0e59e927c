#include "platform/Files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace skein {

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

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  const std::string temp = path + ".tmp-save";
  {
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) throw FileError("The file \"" + path + "\" could not be written.");
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    const bool flushed = std::fflush(f) == 0;
    const bool closed = std::fclose(f) == 0;
    if (!written || !flushed || !closed) {
      std::remove(temp.c_str());
      throw FileError("The file \"" + path + "\" could not be written.");
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::remove(temp.c_str());
    throw FileError("The file \"" + path + "\" could not be written.");
  }
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::string FileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace skein
