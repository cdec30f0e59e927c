#pragma once
// Reads a log file line by line as bytes: a UTF-8 byte-order mark at the start is
// dropped; LF, CR LF and a lone CR each end a line; a last line without an end counts.

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace skein {

// A file that cannot be opened, read or written; the text names the file.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class LineReader {
 public:
  // Throws FileError when the file cannot be opened.
  explicit LineReader(const std::string& path);
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  bool AtEnd();
  // The next line without its line end; false at the end of the file.
  bool ReadLine(std::string& line);
  // The same line as a view into the reader's buffer, valid until the next call.
  bool NextLine(std::string_view& line);
  // The next run of whole lines with their line ends, as a view valid until the next call:
  // it ends at a line end (a CR in it is never the first half of a CR LF cut apart), or at
  // the end of the file. Splitting the runs by the rules above gives the lines ReadLine
  // gives. False at the end of the file.
  bool NextBlock(std::string_view& block);

 private:
  bool Fill();
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> file_;
  std::string path_;
  std::vector<char> buffer_;
  size_t pos_ = 0;
  size_t end_ = 0;
  bool eof_ = false;
};

// The first LF or CR in [from, to), else `to`.
const char* FindLineEnd(const char* from, const char* to);

// Every line of a text held in memory, by the same rules.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace skein
