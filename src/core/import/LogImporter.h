#pragma once
// Log import: what File > Add Data does with each chosen file, and the operations the
// main window exposes under the same names. An importer holds (or borrows) the duplicate
// index of one project for the length of one command. The index is not kept between
// commands: remade, it costs a tenth of a second per million records, and kept, it held
// 30 to 90 MB through every later step of a large project.
//
// A file is given by its path; an empty path stands for an absent file (nothing is
// read). A file that cannot be opened or read raises FileError naming it; the records
// added before it stay in the project.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/import/FormatRecognition.h"
#include "core/import/ImportText.h"
#include "core/import/LogFormat.h"
#include "core/import/RecordAdder.h"
#include "core/model/Records.h"
#include "core/shell/ChangesLog.h"

namespace skein {

class LogImporter {
 public:
  // Indexes the project's messages, soundings and lone TOs.
  explicit LogImporter(DataSetClass& data);
  // Adds through an index made earlier, which must follow the project's lists.
  explicit LogImporter(RecordAdder& adder);

  static int64_t GuessFileFormat(const std::string& path) { return skein::GuessFileFormat(path); }
  static std::string TrimCallsign(std::string_view callsign) { return skein::TrimCallsign(callsign); }

  bool AddIfNecessary(Frequency frequency, std::string_view mode, Timestamp timestamp, std::string_view toCallsign,
                      std::string_view fromCallsign) {
    return adder_->AddIfNecessary(frequency, mode, timestamp, toCallsign, fromCallsign);
  }

  void ImportTKALESpaceDelimiter(const std::string& path) { Read(kFormatTKALESpace, path); }
  void ImportTKALETab1Delimiter(const std::string& path) { Read(kFormatTKALETab1, path); }
  void ImportTKALETab2Delimiter(const std::string& path) { Read(kFormatTKALETab2, path); }
  void ImportTKALETab3Delimiter(const std::string& path) { Read(kFormatTKALETab3, path); }
  void ImportTKGMDSSDelimiter(const std::string& path) { Read(kFormatTKGMDSS, path); }
  void ImportKiwiSDRDelimiter(const std::string& path) { Read(kFormatKiwiSDR, path); }
  void ImportPlainTextFile(const std::string& path) { Read(kFormatPlainText, path); }

  // One file of Add Data: recognise its format, log "Adding log file of format: <name>"
  // or "Invalid log file format: <file name>", then read it with its reader.
  void AddLogFile(const std::string& path, ChangesLog& log);

  DataSetClass& Data() { return adder_->Data(); }

 private:
  void Read(int64_t format, const std::string& path);

  std::unique_ptr<RecordAdder> own_;
  RecordAdder* adder_;
};

// The per-file part of Add Data over the whole selection, in order, with one index for
// all files. The analysis chain, the changed flag and the re-selection are the caller's.
// A file that cannot be opened or read is logged as "Could not read log file: <file name>"
// and skipped, keeping what it added before the failure; the others are still read. Gives
// the FileError texts of the files that failed, in order.
std::vector<std::string> ImportLogFiles(DataSetClass& data, const std::vector<std::string>& paths,
                                        ChangesLog& log);
// The same through an index made earlier for the same project.
std::vector<std::string> ImportLogFiles(RecordAdder& adder, const std::vector<std::string>& paths,
                                        ChangesLog& log);

}  // namespace skein
