/*
 * Checks the log importer end to end on fixture files, one for each recognised format and one that
 * is not a log. Each FixtureCase ties a file to the code GuessFileFormat must return and to the
 * records that importing it alone into a new data set must give, in Dump form. The other tests
 * import several files in one call. They check the ChangesLog text, that importing again adds no
 * records, and that unreadable or unrecognised files are logged and skipped while the others are
 * still read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/import/ImportTestSupport.h"
#include "core/import/LogImporter.h"

using namespace skein;
using namespace skein::test;

namespace {

// Joins the fixture root given by SKEINMAP_FIXTURES with the import subfolder, so the cases can
// name files briefly.
std::string Fixture(const std::string& name) { return std::string(SKEINMAP_FIXTURES) + "/import/" + name; }

// code is the expected GuessFileFormat result, -1 for a file no format claims; records lists
// messages, then soundings, then lone TOs, as Dump orders them.
struct FixtureCase {
  const char* file;
  int64_t code;
  std::vector<std::string> records;
};

// The trailing notes give each fixture's line ends and BOM, so CR, LF, CR LF, a BOM and a missing
// final line end all reach the readers.
std::vector<FixtureCase> FixtureCases() {
  return {
      {"ale-space.txt", 0,  // CR LF
       {Msg(14109, "ALE", T("2024-03-05 13:45:10"), "ABC", "XYZ"), Msg(14109, "ALE", T("2024-03-05 13:47:00"), "ABC", "XYZ"),
        Snd(14109, "ALE", "XYZ", {T("2024-03-05 13:46:02")}), Lone(7.5, "USB", "QRS", {T("2024-03-05 13:48:00")})}},
      {"ale-tab1.txt", 1,  // CR
       {Msg(14109, "ALE", T("2021-03-14 18:22:05"), "ABC123", "XYZ9"), Snd(14109, "ALE", "XYZ9", {T("2021-03-14 18:23:00")}),
        Lone(14109, "ALE", "DEF", {T("2021-03-14 18:23:10")})}},
      {"ale-tab2.txt", 2,  // BOM, LF
       {Msg(14109, "ALE", T("2021-03-14 18:22:05"), "ABC123", "XYZ9"), Snd(14109, "ALE", "XYZ9", {T("2021-03-14 18:23:00")})}},
      {"ale-tab3.txt", 3,
       {Msg(14109, "ALE", T("2021-03-14 18:22:05"), "ABC123", "XYZ9"),
        Lone(14109, "ALE", "ABC123", {T("2021-03-14 18:22:50")})}},
      {"gmdss.csv", 10,  // BOM, CR LF
       {Msg(8414.5, "", T("2021-03-14 18:22:05"), "211000001", "244000002"),
        Msg(8414.5, "", T("2021-03-14 18:30:00"), "211000001", "244000002")}},
      {"kiwisdr.txt", 11,  // no line end after the last line
       {Msg(7850, "", T("2024-03-01 14:05:09"), "STN2", "STN1"), Snd(7850, "", "STN1", {T("2024-03-01 14:06:10")}),
        Lone(7850, "", "STN3", {T("2024-03-01 14:06:20")})}},
      {"plain.txt", 12,  // CR
       {Msg(7850, "USB", T("2024-03-01 14:05:09"), "STN2", "STN1"), Snd(7850, "USB", "STN1", {T("2024-03-01 14:05:30")})}},
      {"not-a-log.txt", -1, {}},
  };
}

}  // namespace

TEST(ImportFixtures, EachFormatIsRecognisedAndRead) {
  for (const FixtureCase& c : FixtureCases()) {
    // The file name streamed after each check shows which fixture failed, since all cases run in
    // one loop.
    EXPECT_EQ(GuessFileFormat(Fixture(c.file)), c.code) << c.file;
    auto data = MakeNewDataSet();
    ChangesLog log;
    ImportLogFiles(*data, {Fixture(c.file)}, log);
    EXPECT_EQ(Dump(*data), c.records) << c.file;
  }
}

TEST(ImportFixtures, AddDataLogsEveryFileInOrderBeforeItsRecords) {
  std::vector<std::string> files;
  std::string expectedLog;
  for (const FixtureCase& c : FixtureCases()) {
    files.push_back(Fixture(c.file));
    // FindLogFormat gives null for -1, so not-a-log.txt is expected as an invalid-format line
    // naming the bare file, not the full path that was passed.
    const LogFormat* format = FindLogFormat(c.code);
    expectedLog += format ? "Adding log file of format: " + std::string(format->name) + "\n\n"
                          : "Invalid log file format: " + std::string(c.file) + "\n\n";
  }
  auto data = MakeNewDataSet();
  ChangesLog log;
  ImportLogFiles(*data, files, log);
  // One log line per file, in the order given, however many records each file adds.
  EXPECT_EQ(log.Text(), expectedLog);
  // The three tab layouts hold one message alike: the later files repeat the first.
  EXPECT_EQ(data->messages.size(), 9u - 2u);

  // The same logs again add nothing: every line repeats a stored record.
  const std::vector<std::string> before = Dump(*data);
  // The log grows by the same text again because each file is logged every time it is imported,
  // even when all its lines are duplicates.
  ImportLogFiles(*data, files, log);
  EXPECT_EQ(Dump(*data), before);
  EXPECT_EQ(log.Text(), expectedLog + expectedLog);
}

TEST(ImportFixtures, FilesThatCannotBeReadAreLoggedAndSkippedAndTheOthersRead) {
  TempDir dir;
  const std::string missing = dir.Path("gone.txt");
  const std::string folder = dir.Path("folder.txt");  // opens, but gives no bytes
  std::filesystem::create_directories(folder);
  auto data = MakeNewDataSet();
  ChangesLog log;
  const std::vector<std::string> failures =
      ImportLogFiles(*data, {Fixture("kiwisdr.txt"), missing, folder, Fixture("plain.txt")}, log);
  // The returned list holds one entry per unreadable file in input order, each containing the full
  // path, while the log shows only the bare name.
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_NE(failures[0].find(missing), std::string::npos);
  EXPECT_NE(failures[1].find(folder), std::string::npos);
  EXPECT_EQ(log.Text(),
            "Adding log file of format: KiwiSDR\n\nCould not read log file: gone.txt\n\n"
            "Could not read log file: folder.txt\n\nAdding log file of format: Plain Text\n\n");

  // Exactly what the readable files give on their own.
  auto readable = MakeNewDataSet();
  ChangesLog readableLog;
  EXPECT_TRUE(ImportLogFiles(*readable, {Fixture("kiwisdr.txt"), Fixture("plain.txt")}, readableLog).empty());
  EXPECT_EQ(Dump(*data), Dump(*readable));
  EXPECT_GT(data->messages.size(), 1u);
}

TEST(ImportFixtures, LineBreaksInAFileNameShowInTheLogAsMarks) {
  TempDir dir;
  const std::string empty = dir.Write("empty\nline.txt", "");
  auto data = MakeNewDataSet();
  ChangesLog log;
  ImportLogFiles(*data, {empty, dir.Path("gone\r\nline.txt")}, log);
  EXPECT_EQ(log.Text(),
            "Invalid log file format: empty\xE2\x90\x8Aline.txt\n\n"
            "Could not read log file: gone\xE2\x90\x8D\xE2\x90\x8Aline.txt\n\n");
}

TEST(ImportFixtures, OnlyFilesOfUnknownFormatStillLogOneLineEach) {
  TempDir dir;
  const std::string empty = dir.Write("empty.txt", "");
  auto data = MakeNewDataSet();
  ChangesLog log;
  ImportLogFiles(*data, {Fixture("not-a-log.txt"), empty}, log);
  EXPECT_EQ(log.Text(), "Invalid log file format: not-a-log.txt\n\nInvalid log file format: empty.txt\n\n");
  EXPECT_TRUE(Dump(*data).empty());
}
