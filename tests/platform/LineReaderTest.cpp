/*
 * Tests LineReader against files and SplitLines against the same bytes in memory, and expects both
 * to give the same lines from one table of endings, byte-order marks, empty input and embedded NUL
 * bytes. A second test checks lines longer than the reader's buffer and a CR LF pair split across
 * two chunks. The last tests check that an unopenable path is named in the FileError, and that
 * WriteFileAtomically replaces a file whole and leaves no temporary file behind.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/Files.h"
#include "platform/LineReader.h"

using namespace skein;

namespace {

// Writes the bytes to one fixed temporary file and reads them back line by line.
std::vector<std::string> ReadAll(const std::string& bytes) {
  const auto path = (std::filesystem::temp_directory_path() / "skeinmap_linereader.txt").string();
  {
    // Binary mode keeps CR bytes as written, and closing the scope flushes the file before
    // LineReader opens it.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }
  LineReader reader(path);
  std::vector<std::string> lines;
  std::string line;
  while (reader.ReadLine(line)) lines.push_back(line);
  std::filesystem::remove(path);
  return lines;
}

}  // namespace

// A final line ending gives no empty last line, but two endings in a row do give one; a leading
// UTF-8 byte-order mark is dropped, so a file holding only the mark gives no lines.
TEST(LineReader, EndsLinesAtLfCrLfAndLoneCr) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb\rc", {"a", "b", "c"}},
      {"a\n\nb", {"a", "", "b"}},
      {"\xEF\xBB\xBFhead\nx", {"head", "x"}},
      {"\xEF\xBB\xBF", {}},
      {"", {}},
      {"x", {"x"}},
      {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadAll(c.bytes), c.lines);
    EXPECT_EQ(SplitLines(c.bytes), c.lines);
  }
}

TEST(LineReader, HandlesLinesLongerThanItsBufferAndCrLfAcrossChunks) {
  const std::string longLine(3 << 20, 'q');
  // The CR of a CR LF pair falls on the last byte of the first chunk.
  const std::string head((1 << 20) - 1, 'h');
  // The long line is three times the first chunk's size, and the CR then falls on that chunk's
  // last byte, so the reader must not end a line at a lone CR before it sees the LF in the next
  // chunk.
  const auto lines = ReadAll(longLine + "\n" + head + "\r\nz");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].size(), longLine.size());
  EXPECT_EQ(lines[1], head);
  EXPECT_EQ(lines[2], "z");
}

TEST(LineReader, NamesTheFileItCannotOpen) {
  try {
    LineReader reader("/nonexistent/skeinmap.log");
    // Reached only if opening the file did not throw.
    FAIL();
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/skeinmap.log"), std::string::npos);
  }
}

TEST(Files, AtomicWriteReplacesTheWholeFile) {
  const auto path = (std::filesystem::temp_directory_path() / "skeinmap_atomic.bin").string();
  WriteFileAtomically(path, "a much longer earlier content");
  // The second text is shorter, so any tail of the first left in the file would show in the
  // read-back.
  WriteFileAtomically(path, "short");
  EXPECT_EQ(ReadWholeFile(path), "short");
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp-save"));
  std::filesystem::remove(path);
  // A write into a missing directory throws FileError instead of failing silently.
  EXPECT_THROW(WriteFileAtomically("/nonexistent-dir/x.prj", "x"), FileError);
}
