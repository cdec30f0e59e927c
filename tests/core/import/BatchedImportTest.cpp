// Reading queues lines and adds them in chunks, a long file read on a second thread; format
// recognition counts whole blocks on several threads. Neither may change a result: each is
// checked against the plain form (one line at a time, every line counted in order).

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/import/FormatRecognition.h"
#include "core/import/ImportTestSupport.h"
#include "core/import/LiteralWalk.h"
#include "core/import/LogFormat.h"
#include "core/import/LogImporter.h"
#include "core/import/RecordAdder.h"
#include "core/platform/LineReader.h"
#include "core/shell/ChangesLog.h"
#include "core/shell/Timestamp.h"

using namespace skein;
using namespace skein::test;

namespace {

int Roll(std::mt19937_64& rng) { return std::uniform_int_distribution<int>(0, 99)(rng); }

// Few keys and clustered times: repeats within and just outside 30 s, times out of order,
// NaN frequencies and odd times, callsigns that make a line unusable.
Line RandomLine(std::mt19937_64& rng, double& clock) {
  static const std::vector<std::string> callsigns = {"", "", "A1", "B2", "C3", "D?4", "E5"};
  static const std::vector<std::string> modes = {"ALE", "USB", ""};
  static const std::vector<double> frequencies = {7000.0, 7000.5, 14109.0, 0.0, -0.0};
  Line line;
  line.to = Pick(rng, callsigns);
  line.from = Pick(rng, callsigns);
  line.mode = Pick(rng, modes);
  const int roll = Roll(rng);
  line.f = roll == 0 ? std::numeric_limits<double>::quiet_NaN() : Pick(rng, frequencies);
  clock += std::uniform_int_distribution<int>(0, 3)(rng);
  if (roll < 5) {
    line.t = 0;
  } else if (roll == 5) {
    line.t = std::numeric_limits<double>::infinity();
  } else if (roll < 20) {
    line.t = clock - std::uniform_int_distribution<int>(25, 200)(rng);  // out of order
  } else {
    line.t = clock + Pick(rng, std::vector<double>{0, 29.5, 30, 30.5});
  }
  return line;
}

// Lines queued (mostly) or added at once, or queued on a reading thread, against the
// literal walk; a line longer than the queue's room now and then.
TEST(BatchedImport, QueuedLinesGiveTheRecordsOfTheLiteralWalk) {
  const struct {
    const char* name;
    bool readingThread;
    int lines;
    bool longLines;
  } cases[] = {
      {"few lines on a reading thread", true, 300, false},
      {"several chunks on a reading thread", true, 7000, false},
      {"several chunks, some lines added at once", false, 7000, false},
      {"long lines between chunks", true, 5000, true},
  };
  for (const auto& c : cases) {
    std::mt19937_64 rng(std::hash<std::string>{}(c.name));
    auto literal = MakeNewDataSet();
    auto queued = MakeNewDataSet();
    RecordAdder adder(*queued);
    auto feed = [&] {
      double clock = 1e6;
      for (int i = 0; i < c.lines; ++i) {
        Line l = RandomLine(rng, clock);
        if (c.longLines && Roll(rng) == 0) l.from = std::string(300000, 'L') + std::to_string(i % 3);
        const bool expected = LiteralAddIfNecessary(*literal, l.f, l.mode, l.t, l.to, l.from);
        if (!c.readingThread && Roll(rng) < 3) {
          // Adds everything queued before answering.
          ASSERT_EQ(adder.AddIfNecessary(l.f, l.mode, l.t, l.to, l.from), expected) << c.name << ", line " << i;
        } else {
          adder.Queue(l.f, l.mode, l.t, l.to, l.from);
        }
      }
    };
    if (c.readingThread) {
      adder.AddWhileReading(feed);
    } else {
      feed();
      adder.Flush();
    }
    EXPECT_EQ(Dump(*queued), Dump(*literal)) << c.name;
  }
}

// A read that fails part way: every line queued before the failure is added, in order, and
// the failure is passed on; the adder goes on as usual afterwards.
TEST(BatchedImport, AReadThatFailsPartWayKeepsEveryLineBeforeIt) {
  for (const int lines : {10, 2048, 5000}) {
    std::mt19937_64 rng(static_cast<uint64_t>(lines));
    auto literal = MakeNewDataSet();
    auto queued = MakeNewDataSet();
    RecordAdder adder(*queued);
    EXPECT_THROW(adder.AddWhileReading([&] {
      double clock = 1e6;
      for (int i = 0; i < lines; ++i) {
        const Line l = RandomLine(rng, clock);
        LiteralAddIfNecessary(*literal, l.f, l.mode, l.t, l.to, l.from);
        adder.Queue(l.f, l.mode, l.t, l.to, l.from);
      }
      throw FileError("The file \"x\" could not be read.");
    }), FileError) << lines;
    EXPECT_EQ(Dump(*queued), Dump(*literal)) << lines;
    EXPECT_EQ(adder.AddIfNecessary(7000, "ALE", 5e9, "A1", "B2"),
              LiteralAddIfNecessary(*literal, 7000, "ALE", 5e9, "A1", "B2"));
    EXPECT_EQ(Dump(*queued), Dump(*literal)) << lines;
  }
}

std::string Frequency(double f) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", f);
  return buf;
}

// One line of a log in each format. Some lines are malformed.
struct LogFormatCase {
  const char* name;
  std::string header;  // the first line, read apart by the formats that have one
  std::string (*write)(const Line& l, const std::string& date, const std::string& time);
  void (LogImporter::*import)(const std::string& path);
  int64_t code;
};

const std::vector<LogFormatCase>& FormatCases() {
  static const std::vector<LogFormatCase> cases = {
      {"KiwiSDR", "[2024-03-01 00:00:00 7000.0] [From: A1]",
       [](const Line& l, const std::string& d, const std::string& t) {
         std::string s = "[" + d + " " + t + " " + Frequency(l.f) + "]";
         if (!l.from.empty()) s += " [From: " + l.from + "]";
         if (!l.to.empty()) s += " [To: " + l.to + "]";
         return s;
       },
       &LogImporter::ImportKiwiSDRDelimiter, kFormatKiwiSDR},
      {"tab layout (2)", "Channel\tFrequency",
       [](const Line& l, const std::string& d, const std::string& t) {
         std::string s = "3\t" + Frequency(l.f) + " " + l.mode + "\t" + d + "\t" + t + "\t27";
         if (!l.to.empty()) s += "\tTO " + l.to;
         if (!l.from.empty()) s += "\tTIS {" + l.from + "}";
         return s;
       },
       &LogImporter::ImportTKALETab2Delimiter, kFormatTKALETab2},
      {"tab layout (3)", "Channel\tFrequency",
       [](const Line& l, const std::string& d, const std::string& t) {
         std::string s = Frequency(l.f) + "\t" + l.mode + "\t" + d + "\t" + t + "\t27";
         if (!l.to.empty()) s += "\tTO\t" + l.to;
         if (!l.from.empty()) s += "\tTWAS\t" + l.from;
         return s + "\tx";
       },
       &LogImporter::ImportTKALETab3Delimiter, kFormatTKALETab3},
      {"tab layout (1)", "Channel | Frequency",
       [](const Line& l, const std::string& d, const std::string& t) {
         std::string s = "3 | " + Frequency(l.f) + " " + l.mode + " | " + d + " | " + t + " | 27";
         if (!l.to.empty()) s += " | TO " + l.to;
         if (!l.from.empty()) s += " | TIS " + l.from;
         return s;
       },
       &LogImporter::ImportTKALETab1Delimiter, kFormatTKALETab1},
      {"space layout", "header",
       [](const Line& l, const std::string& d, const std::string& t) {
         std::string s = "[" + Frequency(l.f) + " " + (l.mode.empty() ? "ALE" : l.mode) + " " + d + " " + t + " A1] ";
         if (!l.to.empty()) s += "TO " + l.to + (l.from.empty() ? "" : " | ");
         if (!l.from.empty()) s += "TIS " + l.from + " Ambiguous - multiple entries";
         return s;
       },
       &LogImporter::ImportTKALESpaceDelimiter, kFormatTKALESpace},
      {"plain text", "PLAIN TEXT FORMAT",
       [](const Line& l, const std::string& d, const std::string& t) {
         return l.from + "\t" + l.to + "\t" + Frequency(l.f) + " " + l.mode + "\t" + d + " " + t;
       },
       &LogImporter::ImportPlainTextFile, kFormatPlainText},
      {"GMDSS", "\"MMSI Country\",\"Address Country\",\"FirstTelecom\",\"SecondTelecom\"",
       [](const Line& l, const std::string& d, const std::string& t) {
         return "\"x\",\"" + d + " " + t + "\",\"" + Frequency(l.f) + "\",\"a\",\"" + l.to + "\",\"" + l.from + "\"";
       },
       &LogImporter::ImportTKGMDSSDelimiter, kFormatTKGMDSS},
  };
  return cases;
}

// From 1,000 lines on, a long line of no record now and then makes the file large enough to
// be read on a second thread.
std::vector<std::string> LogLines(const LogFormatCase& format, int count, uint64_t seed) {
  std::mt19937_64 rng(seed);
  static const std::vector<std::string> junk = {"", "]", "[x] [y", "\t\t\t\t\t", "\"\",\"", "TO \tTIS "};
  std::vector<std::string> lines;
  double clock = StringToTimestamp("2024-03-01 00:00:00");
  for (int i = 0; i < count; ++i) {
    if (count >= 1000 && i % 250 == 0) lines.push_back(std::string(60000, 'j'));
    if (Roll(rng) < 4) {
      lines.push_back(Pick(rng, junk));
      continue;
    }
    Line l = RandomLine(rng, clock);
    if (!std::isfinite(l.f)) l.f = 7000;  // a log's text has no NaN
    if (!std::isfinite(l.t) || l.t <= 0) l.t = clock;
    const std::string when = StringFromTimestamp(l.t);
    lines.push_back(format.write(l, when.substr(0, 10), when.substr(11)));
  }
  return lines;
}

// The plain form: each line read from a file of its own (after the header), into one project.
std::vector<std::string> LineByLine(const LogFormatCase& format, const std::vector<std::string>& lines,
                                    const TempDir& dir) {
  auto data = MakeNewDataSet();
  LogImporter importer(*data);
  for (const std::string& line : lines) (importer.*format.import)(dir.Write("one.txt", format.header + "\n" + line));
  return Dump(*data);
}

TEST(BatchedImport, EveryFormatGivesTheRecordsOfReadingLineByLine) {
  TempDir dir;
  for (const LogFormatCase& format : FormatCases()) {
    // The tab layout (2) log is long enough to be read on a second thread, in several chunks.
    const int count = format.code == kFormatTKALETab2 ? 5000 : 400;
    const std::vector<std::string> lines = LogLines(format, count, static_cast<uint64_t>(format.code) + 7);
    std::string text = format.header + "\n";
    for (size_t i = 0; i < lines.size(); ++i) text += lines[i] + (i % 3 == 0 ? "\r\n" : "\n");
    const std::string path = dir.Write("whole.txt", text);

    auto data = MakeNewDataSet();
    ChangesLog log;
    EXPECT_TRUE(ImportLogFiles(*data, {path}, log).empty()) << format.name;
    EXPECT_EQ(log.Text(), "Adding log file of format: " + std::string(FindLogFormat(format.code)->name) + "\n\n")
        << format.name;
    EXPECT_GT(Dump(*data).size(), 20u) << format.name;
    EXPECT_EQ(Dump(*data), LineByLine(format, lines, dir)) << format.name;
  }
}

// A file that cannot be read between two that can: the lines of the first are all in,
// whatever was still queued, and the third meets every one of them.
TEST(BatchedImport, AFileThatFailsBetweenOthersKeepsEveryLineReadBeforeIt) {
  TempDir dir;
  const LogFormatCase& tab2 = FormatCases()[1];
  const std::vector<std::string> first = LogLines(tab2, 4500, 11);
  const std::vector<std::string> third = LogLines(tab2, 300, 12);
  auto join = [&](const std::vector<std::string>& lines) {
    std::string text = tab2.header + "\n";
    for (const std::string& l : lines) text += l + "\n";
    return text;
  };
  const std::string folder = dir.Path("folder.txt");
  std::filesystem::create_directories(folder);
  const std::string a = dir.Write("a.txt", join(first));
  const std::string c = dir.Write("c.txt", join(third));
  auto data = MakeNewDataSet();
  ChangesLog log;
  const std::vector<std::string> failures = ImportLogFiles(*data, {a, folder, c}, log);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(log.Text().find("Could not read log file: folder.txt"), std::string::npos);

  std::vector<std::string> all = first;
  all.insert(all.end(), third.begin(), third.end());
  EXPECT_EQ(Dump(*data), LineByLine(tab2, all, dir));
}

// The features of lines as the plain form counts them: split one by one, each counted in
// order by the first rules.
FormatCounts PlainCounts(const std::vector<std::string>& lines, size_t from) {
  FormatCounts c;
  for (size_t i = from; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (line.substr(0, 1) == "[") {
      ++c.space;
      continue;
    }
    if (line.find(" | ") != std::string_view::npos) {
      ++c.tab1;
      continue;
    }
    size_t at = 0;
    while (at <= line.size()) {
      size_t tab = line.find('\t', at);
      if (tab == std::string_view::npos) tab = line.size();
      const std::string_view field = line.substr(at, tab - at);
      if (field == "TO" || field == "TIS" || field == "TWAS") {
        ++c.tab3;
      } else if (field.starts_with("TO ") || field.starts_with("TIS ") || field.starts_with("TWAS ")) {
        ++c.tab2;
      }
      at = tab + 1;
    }
  }
  return c;
}

// Recognition as the plain form does it: the first line tested by each format, then the
// later lines counted.
int64_t PlainGuess(const std::string& bytes) {
  const std::vector<std::string> lines = SplitLines(bytes);
  const std::string first = lines.empty() ? "" : lines[0];
  for (const LogFormat& format : LogFormats()) {
    if (format.isFirstLine && format.isFirstLine(first)) return format.code;
  }
  return FormatFromCounts(PlainCounts(lines, 1));
}

// Runs of lines large enough to be cut into parts for several threads: every count equals
// the plain one, whatever line a cut falls into and whatever ends the lines.
TEST(BatchedImport, CountsOfARunOfLinesEqualThePlainCountsOfItsLines) {
  const std::vector<std::string> featureLines = {
      "[14109 ALE 2024-03-01 12:00:00 A] TO ABCDEF | TIS BCDEFG", "x | TO\tA", "3\t14109 ALE\td\tt\t27\tTO ABC\tTIS X",
      "3\t14109\tALE\td\tt\t27\tTO\tA\tTIS\tB", "TWAS\tTO Y", "", "x |y"};
  const std::vector<std::string> ends = {"\n", "\r\n", "\r"};
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    std::mt19937_64 rng(seed);
    std::string text;
    const size_t lines = 5000 + std::uniform_int_distribution<size_t>(0, 30000)(rng);
    for (size_t i = 0; i < lines; ++i) {
      text += Pick(rng, featureLines);
      if (i + 1 < lines || seed % 2 == 0) text += seed % 3 == 0 ? Pick(rng, ends) : ends[seed % 3];
    }
    FormatCounts counts;
    CountFormatFeaturesOfLines(text, counts);
    const FormatCounts plain = PlainCounts(SplitLines(text), 0);
    EXPECT_EQ(counts.space, plain.space) << "seed " << seed;
    EXPECT_EQ(counts.tab1, plain.tab1) << "seed " << seed;
    EXPECT_EQ(counts.tab2, plain.tab2) << "seed " << seed;
    EXPECT_EQ(counts.tab3, plain.tab3) << "seed " << seed;
  }
}

// Large mixed files whose counts lie close together, so that one line counted twice or
// missed at a block or part boundary changes the answer; line ends of every kind.
TEST(BatchedImport, RecognitionOfLargeMixedFilesMatchesThePlainCount) {
  const std::vector<std::string> featureLines = {
      "[14109 ALE d t A] TO A | TIS B", "x | TO\tA", "3\t14109 ALE\td\tt\t27\tTO ABC\tTIS X",
      "3\t14109\tALE\td\tt\t27\tTO\tA\tTIS\tB", "TWAS\tTO Y", "plain", "", "x |y"};
  const std::vector<std::string> ends = {"\n", "\r\n", "\r"};
  TempDir dir;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    std::mt19937_64 rng(seed);
    std::string text = seed % 4 == 0 ? "\xEF\xBB\xBFheader" : "header";
    if (seed % 5 == 0) text += std::string(3 << 20, 'h');  // a first line longer than the reader's buffer
    const std::string end = ends[seed % 3];
    text += end;
    const size_t lines = 60000 + std::uniform_int_distribution<size_t>(0, 90000)(rng);
    for (size_t i = 0; i < lines; ++i) {
      // Two features far more common than the rest, and nearly level.
      const int roll = Roll(rng);
      const std::string& line = roll < 40 ? featureLines[seed % 4] : roll < 80 ? featureLines[(seed + 1) % 4]
                                                                                 : Pick(rng, featureLines);
      text += line + (seed % 6 == 0 ? Pick(rng, ends) : end);
      if (seed % 7 == 0 && i == lines / 2) text += std::string(2 << 20, 'q') + " | " + end;  // a long line
    }
    if (seed % 2 == 0) text += featureLines[seed % 4];  // a last line without its end
    const int64_t expected = PlainGuess(text);
    EXPECT_EQ(GuessFileFormat(dir.Write("mixed.txt", text)), expected) << "seed " << seed;
  }
}

// Where two features are level, adding one line of either anywhere must tip the answer.
TEST(BatchedImport, RecognitionCountsEveryLineOnceAcrossBlocks) {
  const std::string tab2 = "3\t14109 ALE\td\tt\t27\tTO ABC";
  const std::string tab3 = "3\t14109\tALE\td\tt\t27\tTO\tA";
  TempDir dir;
  const struct {
    const char* name;
    size_t extraAt;  // where the one extra tab (2) line goes, as a share of the lines in 1/8
    int64_t code;
  } cases[] = {
      {"level", SIZE_MAX, -1}, {"one more at the start", 0, 2}, {"one more in the middle", 4, 2},
      {"one more at the end", 8, 2},
  };
  constexpr size_t kPairs = 40000;  // about 2 MB: several blocks, each cut into parts
  for (const auto& c : cases) {
    std::string text = "header\n";
    for (size_t i = 0; i <= kPairs; ++i) {
      if (c.extraAt != SIZE_MAX && i == kPairs * c.extraAt / 8) text += tab2 + "\n";
      if (i == kPairs) break;
      text += (i % 2 ? tab2 : tab3) + "\n" + (i % 2 ? tab3 : tab2) + "\n";
    }
    EXPECT_EQ(PlainGuess(text), c.code) << c.name;
    EXPECT_EQ(GuessFileFormat(dir.Write("level.txt", text)), c.code) << c.name;
  }
}

}  // namespace
