#include "core/import/LogImporter.h"

#include <filesystem>

#include "core/platform/Files.h"
#include "core/platform/LineReader.h"
#include "core/platform/Text.h"

namespace skein {

namespace {
// Below this a file is read faster than a second thread starts.
constexpr uintmax_t kReadAheadBytes = 1 << 20;
}  // namespace

LogImporter::LogImporter(DataSetClass& data) : own_(std::make_unique<RecordAdder>(data)), adder_(own_.get()) {}

LogImporter::LogImporter(RecordAdder& adder) : adder_(&adder) {}

void LogImporter::Read(int64_t format, const std::string& path) {
  if (path.empty()) return;
  const LogFormat* reader = FindLogFormat(format);
  if (!reader) return;
  LineReader in(path);
  // A long file is read on a second thread while its lines are added here.
  std::error_code error;
  const uintmax_t bytes = std::filesystem::file_size(path, error);
  if (!error && bytes >= kReadAheadBytes) {
    adder_->AddWhileReading([&] { reader->read(in, *adder_); });
    return;
  }
  try {
    reader->read(in, *adder_);
  } catch (...) {
    // The lines read before a failure count, as they would have one by one.
    adder_->Flush();
    throw;
  }
  adder_->Flush();
}

void LogImporter::AddLogFile(const std::string& path, ChangesLog& log) {
  const int64_t code = skein::GuessFileFormat(path);
  const LogFormat* format = FindLogFormat(code);
  // Each line carries a line end of its own, so an empty line follows it in the log.
  if (!format) {
    log.Add("Invalid log file format: " + NeutralText(FileNameOf(path)) + "\n");
    return;
  }
  log.Add("Adding log file of format: " + std::string(format->name) + "\n");
  Read(code, path);
}

namespace {
std::vector<std::string> ImportEach(LogImporter& importer, const std::vector<std::string>& paths, ChangesLog& log) {
  std::vector<std::string> failures;
  for (const std::string& path : paths) {
    try {
      importer.AddLogFile(path, log);
    } catch (const FileError& e) {
      log.Add("Could not read log file: " + NeutralText(FileNameOf(path)) + "\n");
      failures.emplace_back(e.what());
    }
  }
  // Doubling growth leaves up to half of each list's room unused, and the project keeps the
  // lists: with a million lines that room outlives every later step.
  DataSetClass& data = importer.Data();
  data.messages.shrink_to_fit();
  data.soundings.shrink_to_fit();
  data.loneTos.shrink_to_fit();
  // So do a record's time stamps: a station heard all year holds hundreds of thousands.
  auto shrinkTimes = [](auto& records) {
    for (const auto& record : records) {
      auto& times = record->timestamps;
      if (times.capacity() - times.size() > 64) times.shrink_to_fit();
    }
  };
  shrinkTimes(data.soundings);
  shrinkTimes(data.loneTos);
  return failures;
}
}  // namespace

std::vector<std::string> ImportLogFiles(DataSetClass& data, const std::vector<std::string>& paths,
                                        ChangesLog& log) {
  LogImporter importer(data);
  return ImportEach(importer, paths, log);
}

std::vector<std::string> ImportLogFiles(RecordAdder& adder, const std::vector<std::string>& paths,
                                        ChangesLog& log) {
  LogImporter importer(adder);
  return ImportEach(importer, paths, log);
}

}  // namespace skein
