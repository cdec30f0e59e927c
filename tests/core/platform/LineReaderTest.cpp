#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/Files.h"
#include "core/platform/LineReader.h"

using namespace skein;

namespace {

// ctest runs each test in a process of its own, side by side: each needs files of its own.
std::string TempFile(const std::string& name) {
  return (std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()) + ".txt")).string();
}

std::vector<std::string> ReadAll(const std::string& bytes) {
  const auto path = TempFile("skeinmap_linereader");
  {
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
  const auto lines = ReadAll(longLine + "\n" + head + "\r\nz");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].size(), longLine.size());
  EXPECT_EQ(lines[1], head);
  EXPECT_EQ(lines[2], "z");
}

// Lines as views, and runs of whole lines split by the same rules, give exactly the lines
// ReadLine gives, also where a chunk of the file ends inside a line or between CR and LF.
TEST(LineReader, ViewsAndRunsOfLinesGiveTheSameLines) {
  const std::string chunkMinusOne((1 << 20) - 1, 'h');
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"every line end", "a\nb\r\nc\rd\n\n\re"},
      {"a CR last of all", "a\r"},
      {"BOM and no line end", "\xEF\xBB\xBFhead"},
      {"CR LF across chunks", chunkMinusOne + "\r\nz\n"},
      {"lone CR at a chunk end", chunkMinusOne + "\rz"},
      {"line longer than the buffer", std::string(3 << 20, 'q') + "\r\n" + "x\ry"},
      {"empty", ""},
  };
  const auto path = TempFile("skeinmap_linereader_views");
  for (const auto& c : cases) {
    {
      std::ofstream out(path, std::ios::binary);
      out << c.bytes;
    }
    const std::vector<std::string> expected = ReadAll(c.bytes);
    std::vector<std::string> views;
    LineReader lines(path);
    std::string_view line;
    while (lines.NextLine(line)) views.emplace_back(line);
    EXPECT_EQ(views, expected) << c.name;

    // Each run is split on its own: its lines must not depend on what the next run holds.
    std::vector<std::string> runTexts;
    LineReader runs(path);
    std::string_view run;
    while (runs.NextBlock(run)) runTexts.emplace_back(run);
    std::vector<std::string> fromRuns;
    for (size_t i = 0; i < runTexts.size(); ++i) {
      const std::string& r = runTexts[i];
      if (i + 1 < runTexts.size()) {
        EXPECT_TRUE(r.ends_with('\n') || r.ends_with('\r')) << c.name << ", run " << i;
      }
      for (std::string& l : SplitLines(r)) fromRuns.push_back(std::move(l));
    }
    EXPECT_EQ(fromRuns, expected) << c.name;
  }
  std::filesystem::remove(path);
}

TEST(LineReader, NamesTheFileItCannotOpen) {
  try {
    LineReader reader("/nonexistent/skeinmap.log");
    FAIL();
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/skeinmap.log"), std::string::npos);
  }
}

TEST(Files, AtomicWriteReplacesTheWholeFile) {
  const auto path = TempFile("skeinmap_atomic");
  WriteFileAtomically(path, "a much longer earlier content");
  WriteFileAtomically(path, "short");
  EXPECT_EQ(ReadWholeFile(path), "short");
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp-save"));
  std::filesystem::remove(path);
  EXPECT_THROW(WriteFileAtomically("/nonexistent-dir/x.prj", "x"), FileError);
}
