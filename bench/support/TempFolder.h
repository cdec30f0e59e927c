#pragma once
// A fresh folder under the system's temporary one for a benchmark's logs and program data,
// removed with everything in it when the benchmark ends.

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace skein::bench {

class TempFolder {
 public:
  explicit TempFolder(std::string_view tag) {
    std::string pattern = (std::filesystem::temp_directory_path() / ("skeinmap-" + std::string(tag) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string File(std::string_view name) const { return (path_ / name).string(); }
  // The program's own data folder (preferences), inside this one.
  std::string Data() const { return File("data"); }

 private:
  std::filesystem::path path_;
};

inline double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace skein::bench
