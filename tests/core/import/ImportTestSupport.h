#pragma once
// Helpers of the import tests: temporary log files and a readable dump of the three
// record lists, so that a case states the records it expects as text.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/Records.h"
#include "core/shell/Timestamp.h"

namespace skein::test {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "skeinmap-import-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string Write(const std::string& name, std::string_view bytes) const {
    const std::string file = (path_ / name).string();
    // A fresh file: truncating one that holds data makes some file systems flush it.
    std::remove(file.c_str());
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
  }
  std::string Path(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

inline std::string Num(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

inline std::string TimesText(const std::vector<Timestamp>& times) {
  std::string text = "[";
  for (size_t i = 0; i < times.size(); ++i) text += (i ? "," : "") + Num(times[i]);
  return text + "]";
}

// A log's time text as its time stamp.
inline Timestamp T(std::string_view text) { return StringToTimestamp(text); }

// Expected records, in the form Dump() writes them.
inline std::string Msg(double f, std::string_view mode, Timestamp t, std::string_view to, std::string_view from) {
  return "M f=" + Num(f) + " mode=<" + std::string(mode) + "> t=" + Num(t) + " to=<" + std::string(to) +
         "> from=<" + std::string(from) + ">";
}
inline std::string Snd(double f, std::string_view mode, std::string_view from, std::vector<Timestamp> times,
                       int64_t count = -1, std::optional<double> last = {}) {
  if (count < 0) count = static_cast<int64_t>(times.size());
  if (!last) last = times.empty() ? 0 : times.back();
  return "S f=" + Num(f) + " mode=<" + std::string(mode) + "> from=<" + std::string(from) +
         "> count=" + std::to_string(count) + " last=" + Num(*last) + " ts=" + TimesText(times);
}
inline std::string Lone(double f, std::string_view mode, std::string_view to, std::vector<Timestamp> times,
                        int64_t count = -1, std::optional<double> last = {}) {
  if (count < 0) count = static_cast<int64_t>(times.size());
  if (!last) last = times.empty() ? 0 : times.back();
  return "L f=" + Num(f) + " mode=<" + std::string(mode) + "> to=<" + std::string(to) +
         "> count=" + std::to_string(count) + " last=" + Num(*last) + " ts=" + TimesText(times);
}

// Every record of the three lists, messages first, each list in order.
inline std::vector<std::string> Dump(const DataSetClass& data) {
  std::vector<std::string> lines;
  for (const auto& m : data.messages) lines.push_back(Msg(m->frequency, m->mode, m->timestamp, m->toCallsign, m->fromCallsign));
  for (const auto& s : data.soundings)
    lines.push_back(Snd(s->frequency, s->mode, s->fromCallsign, s->timestamps, s->count, s->lastTimestamp));
  for (const auto& l : data.loneTos)
    lines.push_back(Lone(l->frequency, l->mode, l->toCallsign, l->timestamps, l->count, l->lastTimestamp));
  return lines;
}

// One log line's parts as the duplicate index takes them, for the randomised cases.
struct Line {
  double f;
  std::string mode;
  double t;
  std::string to;
  std::string from;
};

template <typename T>
const T& Pick(std::mt19937_64& rng, const std::vector<T>& values) {
  return values[std::uniform_int_distribution<size_t>(0, values.size() - 1)(rng)];
}

}  // namespace skein::test
